// The opening sequence of the endgame databases.
#include "endgame/open_end_db.h"

#include <array>
#include <functional>
#include <new>
#include <system_error>

namespace velmora {
namespace {

namespace fs = std::filesystem;

std::string ShortForClassTable(std::int64_t size) {
  return (size == 0 ? std::string("empty") : std::string("truncated: too short for its class table")) + " (size " +
         std::to_string(size) + ")";
}

std::string ClassBeyondTheEnd(std::int64_t size) {
  return "truncated or damaged class table: a class lies beyond its end (size " + std::to_string(size) + ")";
}

class Opening {
 public:
  Opening(const EndgameOpenOptions& options, ProtocolSink& protocol)
      : options_(options), log_(protocol), db_(std::make_unique<EndgameFiles>(protocol, options.giveaway)) {}

  EndgameOpening Run();

 private:
  fs::path PathOf(const char* name) const { return options_.folder / name; }
  void ShowCaption(const std::string& suffix);
  void OpenDatabase16();
  void OpenFlat();
  bool ClassesFit(const DatabaseFile& file, const ClassTable& classes);
  void ReadChecksums(const fs::path& flat_path);
  bool OpenPacked();
  CacheNeed CachesNeeded() const;
  bool CreateCaches();
  bool AllocateRawSlots(const std::function<void(int)>& create);
  bool OpenPlain();
  void OpenDistance();
  void ReadClassInfo();
  EndgameOpening ShutDown(std::string message);
  // Notes a file present that will not be used, with why.
  void Unusable(const std::string& name, const std::string& reason);
  // For a file that exists but could not be opened for reading.
  void UnusableIfPresent(const char* name);

  // Both references must outlive the object; open_end_db ensures this by using a temporary inside
  // its own call.
  const EndgameOpenOptions& options_;
  ProtocolSink& log_;
  std::unique_ptr<EndgameFiles> db_;
  EndgameOpening result_;
  std::string caption_suffix_;
};

// Suffixes accumulate, so each call shows the whole text so far after the base caption. They are
// collected even without a window.
void Opening::ShowCaption(const std::string& suffix) {
  caption_suffix_ += suffix;
  if (options_.window != nullptr) options_.window->SetCaption(options_.caption + caption_suffix_);
}

void Opening::Unusable(const std::string& name, const std::string& reason) {
  log_.WriteLine(" ERROR open_end_db not used file=" + name + " reason=" + reason);
  result_.unusable.push_back({name, reason});
}

void Opening::UnusableIfPresent(const char* name) {
  std::error_code error;
  if (fs::exists(PathOf(name), error)) Unusable(name, "cannot be read");
}

// The message is taken by value because Run passes result_.shut_down_message itself, which is
// assigned to here. Budget and plan stay in the result for the caller, but no databases do; db_ is
// released with the Opening.
EndgameOpening Opening::ShutDown(std::string message) {
  result_.shut_down = true;
  result_.shut_down_message = std::move(message);
  result_.databases.reset();
  return std::move(result_);
}

void Opening::OpenDatabase16() {
  std::error_code error;
  if (!fs::exists(PathOf(kDatabase16FileName), error) && !fs::exists(PathOf(kDatabase16GiveawayFileName), error))
    return;
  const char* name = options_.giveaway ? kDatabase16GiveawayFileName : kDatabase16FileName;
  std::optional<DatabaseFile> file = DatabaseFile::Open(PathOf(name));
  if (!file) return UnusableIfPresent(name);
  const std::int64_t size = file->size();
  db_->database16 = Database16::Open(std::move(*file), log_);
  if (!db_->database16) Unusable(name, "truncated or damaged header (size " + std::to_string(size) + ")");
}

// Flat files hold every class as it is; the block after the class table
// is read at start-up and not used.
void Opening::OpenFlat() {
  const char* name = options_.giveaway ? kFlatGiveawayFileName : kFlatFileName;
  const fs::path path = PathOf(name);
  std::optional<DatabaseFile> file = DatabaseFile::Open(path);
  if (!file) return UnusableIfPresent(name);
  std::optional<ClassTable> classes = ReadClassTable(*file);
  std::array<std::uint8_t, 4096> ignored{};
  if (!classes) {
    log_.WriteLine(" ERROR EGG1003 file=" + file->name() + " size=" + std::to_string(file->size()));
    Unusable(name, ShortForClassTable(file->size()));
    return;
  }
  file->ReadPadded(kClassTableBytes, ignored.data(), ignored.size());
  if (!ClassesFit(*file, *classes)) return;
  const int version = static_cast<std::uint8_t>((*classes)[4] & 0xFF);
  db_->form = Base8Form::Flat;
  db_->db_end_version = version;
  db_->total_positions =
      (*classes)[kFourAgainstFourKey] > 0 ? kPositionsWithFourAgainstFour : kPositionsWithoutFourAgainstFour;
  db_->flat = std::make_unique<FlatBase>(std::move(*file), *classes, version);
  ReadChecksums(path);
}

// Every class of a flat or plain file lies inside the file, on blocks of
// its own.
bool Opening::ClassesFit(const DatabaseFile& file, const ClassTable& classes) {
  const std::int64_t size = file.size();
  if (const auto outside =
          FindClassOutside(classes, [&](const BlockAddress& last) { return BlockByteOffset(last) < size; })) {
    log_.WriteLine(" ERROR EGG1004 file=" + file.name() + " " + *outside + " size=" + std::to_string(size));
    Unusable(file.name(), ClassBeyondTheEnd(size));
    return false;
  }
  if (const auto overlap = FindOverlappingClasses(classes)) {
    log_.WriteLine(" ERROR EGG1012 file=" + file.name() + " " + *overlap);
    Unusable(file.name(), "damaged class table: classes overlap");
    return false;
  }
  return true;
}

// The companion file of class checksums, when there is one.
void Opening::ReadChecksums(const fs::path& flat_path) {
  const ChecksumReading reading = ReadClassChecksums(ChecksumPathOf(flat_path));
  if (!reading.present) return;
  if (!reading.error.empty()) {
    const std::string name = ChecksumPathOf(flat_path).filename().string();
    log_.WriteLine(" ERROR EGG1014 file=" + name + " " + reading.error);
    Unusable(name, "damaged at " + reading.error + "; the classes are used unchecked");
    return;
  }
  db_->verification = std::make_unique<ClassVerification>();
  db_->verification->sums = reading.sums;
}

bool Opening::OpenPacked() {
  std::optional<DatabaseFile> file = DatabaseFile::Open(PathOf(kPackedFileName));
  if (!file) {
    UnusableIfPresent(kPackedFileName);
    return true;
  }
  const std::int64_t size = file->size();
  ShowCaption("  " + options_.memory_text);
  ShowCaption(".");
  PackedOpening packed = OpenPackedBase(std::move(*file), result_.budget, log_);
  if (packed.shut_down) return false;
  ShowCaption("  Open Endgames Database");
  ShowCaption("..");
  if (!packed.base) {
    Unusable(kPackedFileName, "truncated or damaged tables (size " + std::to_string(size) + ")");
    return true;
  }
  db_->form = Base8Form::Packed;
  db_->db_end_version = packed.base->parameters().version;
  db_->total_positions = packed.base->parameters().total_positions;
  db_->packed = std::move(packed.base);
  return true;
}

// The plain file is opened only after the sizing, but its cache needs
// count already: its presence is what matters.
CacheNeed Opening::CachesNeeded() const {
  if (db_->form == Base8Form::Flat) return CacheNeed::FlatBase;
  if (db_->form == Base8Form::Packed) return CacheNeed::BlockBase;
  std::error_code error;
  // Only the presence of the file is tested, so a plain file that OpenPlain later refuses has
  // still influenced the sizes.
  if (!options_.giveaway && fs::exists(PathOf(kPlainFileName), error)) return CacheNeed::BlockBase;
  return CacheNeed::NoBase;
}

// Only a packed base gets its caches here. A plain base receives its raw slots in OpenPlain, and a
// flat base has none to create.
bool Opening::CreateCaches() {
  MemoryPlan& plan = result_.plan;
  if (!db_->packed) return true;
  try {
    db_->packed->CreateDecodedCache(plan.decoded_rows);
  } catch (const std::bad_alloc&) {
    log_.WriteLine(" ERROR 1424 memory allocated  max_count_hofman_blockh=" + std::to_string(plan.decoded_rows));
    // The text waits in result_ until Run passes it to ShutDown; the same path serves the raw
    // slots.
    result_.shut_down_message = "ERROR 1424 No enjugh memory!!!";
    return false;
  }
  if (plan.decoded_rows < 9) log_.WriteLine(" error AM1007");
  return AllocateRawSlots([&](int slots) { db_->packed->CreateRawCache(slots); });
}

// The raw block cache gets a second try with half the slots.
bool Opening::AllocateRawSlots(const std::function<void(int)>& create) {
  // A plan of 1000 slots is tried as 1000 and then as 500. The plan is updated to the count that
  // succeeded, and only std::bad_alloc leads to the second try; other exceptions leave the
  // function.
  int slots = result_.plan.raw_slots;
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      create(slots);
      result_.plan.raw_slots = slots;
      return true;
    } catch (const std::bad_alloc&) {
      log_.WriteLine(" ERROR 1428 memory allocated  n8r=" + std::to_string(slots) +
                     " mem_all=" + std::to_string(result_.budget.total_memory));
      slots = slots * 5 / 10;
    }
  }
  result_.shut_down_message = "ERROR 1428 Not enough memory!!!";
  return false;
}

bool Opening::OpenPlain() {
  if (db_->form != Base8Form::None || options_.giveaway) return true;
  std::optional<DatabaseFile> file = DatabaseFile::Open(PathOf(kPlainFileName));
  if (!file) {
    UnusableIfPresent(kPlainFileName);
    return true;
  }
  std::optional<ClassTable> classes = ReadClassTable(*file);
  if (!classes) {
    log_.WriteLine(" ERROR EGG1003 file=" + file->name() + " size=" + std::to_string(file->size()));
    Unusable(kPlainFileName, ShortForClassTable(file->size()));
    return true;
  }
  if (!ClassesFit(*file, *classes)) return true;
  if (!AllocateRawSlots([&](int slots) { db_->plain = std::make_unique<PlainBase>(std::move(*file), *classes, slots); }))
    return false;
  db_->form = Base8Form::Plain;
  db_->db_end_version = 0;
  return true;
}

void Opening::OpenDistance() {
  const char* name = options_.giveaway ? kDistanceGiveawayFileName : kDistanceFileName;
  std::optional<DatabaseFile> file = DatabaseFile::Open(PathOf(name));
  if (!file) return UnusableIfPresent(name);
  std::array<std::uint8_t, 4> word{};
  const bool read = file->ReadExact(0, word.data(), word.size());
  const int version = read ? DistanceVersionOf(ReadInt32(word.data())) : 0;
  const int main_version = db_->db_end_version;
  if (version <= 0) {
    log_.WriteLine(" ERROR EGG1010 file=" + file->name() + " version=" + std::to_string(version));
    Unusable(name, read ? "no valid version word (size " + std::to_string(file->size()) + ")"
                        : "truncated: too short for its version word (size " + std::to_string(file->size()) + ")");
    return;
  }
  if (main_version + 1 < version) {
    log_.WriteLine(" Error2007 - END_DB_i1 version > Main_END_DB version db_end5_version=" + std::to_string(version) +
                   " db_end_version=" + std::to_string(main_version));
    Unusable(name, "version " + std::to_string(version) + " is newer than the value file's " +
                       std::to_string(main_version));
    return;
  }
  if (main_version > 1 && version < 3) {
    log_.WriteLine(" Error2008 - END_DB_i1 version very old - please update!");
    log_.WriteLine(" Error2008 - END_DB_i1 version=" + std::to_string(version) +
                   " Main DB version=" + std::to_string(main_version));
    Unusable(name, "version " + std::to_string(version) + " is too old for the value file's " +
                       std::to_string(main_version));
    return;
  }
  // The distance bytes are addressed by the value file's classes.
  if (!db_->base8_present()) {
    log_.WriteLine(" ERROR EGG1010 file=" + file->name() + " no_value_file=1");
    Unusable(name, "no 8-piece value file to go with it");
    return;
  }
  auto distance = std::make_unique<DistanceFile>(std::move(*file), version);
  if (const auto outside = distance->FindClassOutside(db_->classes())) {
    log_.WriteLine(" ERROR EGG1010 file=" + distance->file().name() + " " + *outside +
                   " size=" + std::to_string(distance->file().size()));
    Unusable(name, ClassBeyondTheEnd(distance->file().size()));
    return;
  }
  db_->distance = std::move(distance);
}

void Opening::ReadClassInfo() {
  if (db_->form != Base8Form::Plain) return;
  ClassInfoTable info{};
  std::optional<DatabaseFile> file = DatabaseFile::Open(PathOf(kClassInfoFileName));
  if (!file || !file->ReadExact(kClassInfoOffset, info.data(), info.size())) {
    log_.WriteLine(std::string(" ERROR EGG1011 file=") + kClassInfoFileName +
                   " size=" + std::to_string(file ? file->size() : -1));
    if (file)
      Unusable(kClassInfoFileName, "truncated: too short for its class information (size " +
                                       std::to_string(file->size()) + ")");
    Unusable(kPlainFileName, std::string("unusable without ") + kClassInfoFileName);
    db_->form = Base8Form::None;
    db_->plain.reset();
    db_->distance.reset();
    return;
  }
  db_->plain->SetInfo(info);
}

EndgameOpening Opening::Run() {
  // Step 1: the folder of flying positions.
  std::error_code error;
  result_.flying_folder = fs::is_directory(PathOf(kFlyingFolderName), error);

  // Step 2: the memory budget.
  const long long physical =
      options_.physical_memory_mib >= 0 ? options_.physical_memory_mib : ReadPhysicalMemoryMib();
  // A negative option asks for the machine's own figure, whereas 0 is taken as given and then
  // raised to the small-machine size.
  result_.budget = BudgetForPhysicalMemory(physical);

  // Steps 3-5: the files that decide the sizes.
  OpenDatabase16();
  OpenFlat();
  // The packed file is considered only for the normal game and only when no flat file was
  // accepted.
  if (!options_.giveaway && db_->form == Base8Form::None && !OpenPacked()) return ShutDown("");

  // Steps 6-9: what is left for the transposition table and the caches.
  result_.plan = PlanMemory(result_.budget, db_->total_positions, db_->db_end_version, options_.giveaway,
                            CachesNeeded(), log_);
  if (result_.plan.shut_down) return ShutDown("No enough memory!");

  // Step 10: the table itself, through the search.
  if (options_.allocate_table) {
    // The callback reports success with an empty string. It runs before the block caches exist, so
    // a failure here stops the opening before memory is spent on them.
    std::string failure = options_.allocate_table(result_.plan.transposition_entries, result_.budget);
    if (!failure.empty()) return ShutDown(std::move(failure));
  }

  // Steps 11-12: the final check and the block caches.
  FinishMemoryPlan(result_.plan, result_.budget, log_);
  if (result_.plan.shut_down) return ShutDown("No enough memory!");
  if (!CreateCaches()) return ShutDown(result_.shut_down_message);

  // Step 13.
  if (options_.window != nullptr) options_.window->SetCaption(options_.caption);
  if (options_.write_protocol_header) options_.write_protocol_header();
  // Written after CreateCaches, but before a plain base allocates its slots.
  log_.WriteLine(MemoryPlanLine(result_.plan, result_.budget));

  // Steps 14-16: the plain file, the distance file, the info table.
  if (!OpenPlain()) return ShutDown(result_.shut_down_message);
  // The order matters: the distance file needs the classes of the base opened just before, and
  // ReadClassInfo may withdraw both.
  OpenDistance();
  ReadClassInfo();

  // Ownership passes to the result only after the last step that could still shut down or drop a
  // base.
  result_.databases = std::move(db_);
  return std::move(result_);
}

}  // namespace

std::string UnusableFileText(const UnusableEndgameFile& file) { return file.name + " not used: " + file.reason; }

EndgameOpening open_end_db(const EndgameOpenOptions& options, ProtocolSink& protocol) {
  return Opening(options, protocol).Run();
}

}  // namespace velmora
