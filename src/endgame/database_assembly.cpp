// The two files of a plan written class by class from the class files,
// a block at a time, so that assembling needs little memory whatever the
// size of the files.
#include "endgame/database_assembly.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <optional>
#include <system_error>
#include <vector>

#include "endgame/class_checksums.h"
#include "endgame/class_files.h"
#include "endgame/distance_bytes.h"
#include "endgame/file_writing.h"
#include "endgame/flat_base.h"
#include "endgame/generation_area.h"
#include "endgame/open_end_db.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// A file written from the front to the end through one buffer.
class SequentialFile {
 public:
  explicit SequentialFile(const fs::path& path) : file_(std::fopen(path.c_str(), "wb")) {}
  ~SequentialFile() {
    if (file_ != nullptr) std::fclose(file_);
  }
  SequentialFile(const SequentialFile&) = delete;
  SequentialFile& operator=(const SequentialFile&) = delete;

  bool Write(const void* bytes, std::size_t length) {
    good_ = good_ && file_ != nullptr && std::fwrite(bytes, 1, length, file_) == length;
    return good_;
  }
  // Flushes to the disk and closes; false when any write failed.
  bool Close() {
    if (file_ == nullptr) return false;
    good_ = good_ && std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
    good_ = std::fclose(file_) == 0 && good_;
    file_ = nullptr;
    return good_;
  }

 private:
  std::FILE* file_;
  bool good_ = true;
};

// The value byte of five positions from their distance bytes.
std::uint8_t ValueByte(const std::int8_t* distance) {
  int byte = 0;
  for (int t = 4; t >= 0; --t) byte = byte * 3 + OutcomeOfDistanceByte(distance[t]);
  return static_cast<std::uint8_t>(static_cast<std::int8_t>(byte));
}

std::vector<std::uint8_t> ValueBlock(const std::int8_t* distance_block) {
  std::vector<std::uint8_t> block(kLogicalBlockBytes, 0);
  for (int j = 1; j <= kValueBytesPerBlock; ++j)
    block[static_cast<std::size_t>(j - 1)] = ValueByte(distance_block + DistanceOffset(BlockAddress{0, j, 1}, kFirstDistanceVersionWithBlocks));
  return block;
}

// Both files in one pass over the classes.
bool WriteFiles(const GenerationPlan& plan, const std::vector<DatabaseFile>& classes, int distance_version,
                const fs::path& flat_part, const fs::path& distance_part) {
  SequentialFile flat(flat_part);
  SequentialFile distance(distance_part);
  const std::vector<std::uint8_t> table = ClassTableBytes(WithFlatVersion(plan.layout.table, kGeneratedFlatVersion));
  flat.Write(table.data(), table.size());
  for (std::size_t i = 0; i < classes.size(); ++i) {
    const auto* bytes = reinterpret_cast<const std::int8_t*>(classes[i].mapped());
    const std::int64_t blocks = ClassBlocks(plan.classes[i].counts);
    for (std::int64_t k = 0; k < blocks; ++k) {
      const std::int8_t* block = bytes + k * kDistanceBlockBytes;
      if (i == 0 && k == 0) {
        // The version word takes the first bytes of the file, which no
        // position uses.
        std::vector<std::uint8_t> first(reinterpret_cast<const std::uint8_t*>(block),
                                        reinterpret_cast<const std::uint8_t*>(block) + kDistanceBlockBytes);
        PutInt32(first, 0, distance_version);
        distance.Write(first.data(), first.size());
      } else {
        distance.Write(block, static_cast<std::size_t>(kDistanceBlockBytes));
      }
      const std::vector<std::uint8_t> values = ValueBlock(block);
      flat.Write(values.data(), values.size());
    }
  }
  const bool flat_closed = flat.Close();
  return distance.Close() && flat_closed;
}

// The checksums are taken from the files as written, the way the opening
// will read them.
bool WriteChecksums(const fs::path& path, const ClassTable& table, const fs::path& flat, const fs::path& distance) {
  std::optional<DatabaseFile> values = DatabaseFile::Open(flat);
  std::optional<DatabaseFile> distances = DatabaseFile::Open(distance);
  if (!values || !distances) return false;
  values->Map();
  distances->Map();
  return WriteClassChecksums(path, table, *values, *distances);
}

AssemblyResult Failure(std::string message) {
  AssemblyResult result;
  result.error = std::move(message);
  return result;
}

}  // namespace

int GeneratedDistanceVersion(int max_pieces) { return max_pieces <= 6 ? 4 : 7; }

AssemblyResult AssembleDatabase(const GenerationPlan& plan, bool giveaway, const fs::path& class_folder,
                                const fs::path& folder) {
  int max_pieces = 0;
  std::vector<DatabaseFile> classes;
  classes.reserve(plan.classes.size());
  for (const PlannedClass& c : plan.classes) {
    std::optional<DatabaseFile> file = OpenClassFile(class_folder, c.counts, true);
    if (!file) return Failure("class " + ClassName(c.counts) + " is not computed (or its file is damaged) in " + class_folder.string());
    file->WillReadThrough(0, file->size());
    classes.push_back(std::move(*file));
    max_pieces = std::max(max_pieces, c.counts.total());
  }

  const fs::path flat = folder / (giveaway ? kFlatGiveawayFileName : kFlatFileName);
  const fs::path distance = folder / (giveaway ? kDistanceGiveawayFileName : kDistanceFileName);
  const fs::path sums = ChecksumPathOf(flat);
  const fs::path flat_part = flat.string() + ".part";
  const fs::path distance_part = distance.string() + ".part";
  const fs::path sums_part = sums.string() + ".part";
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  auto remove_parts = [&] {
    for (const fs::path& part : {flat_part, distance_part, sums_part}) fs::remove(part, ignored);
  };
  remove_parts();
  if (!WriteFiles(plan, classes, GeneratedDistanceVersion(max_pieces), flat_part, distance_part) ||
      !WriteChecksums(sums_part, plan.layout.table, flat_part, distance_part)) {
    remove_parts();
    return Failure("cannot write the database files in " + folder.string());
  }
  // Old checksums must not outlive the files they describe; a finished
  // file replaces the old one in one step.
  fs::remove(sums, ignored);
  const std::array<std::pair<fs::path, fs::path>, 3> installs{{{distance_part, distance}, {flat_part, flat}, {sums_part, sums}}};
  for (const auto& [part, final_path] : installs) {
    fs::rename(part, final_path, ignored);
    if (ignored) return Failure("cannot rename " + part.string());
  }
  AssemblyResult result;
  result.ok = true;
  result.flat_file = flat;
  result.distance_file = distance;
  return result;
}

}  // namespace velmora
