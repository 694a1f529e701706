// The generation run: the classes and their layout, the workers, and the
// two files written from the solved distance bytes.
#include "endgame/egdb_generation.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <system_error>

#include "endgame/class_checksums.h"
#include "endgame/class_table.h"
#include "endgame/digit_tables.h"
#include "endgame/distance_bytes.h"
#include "endgame/file_writing.h"
#include "endgame/flat_base.h"
#include "endgame/generation_schedule.h"
#include "endgame/memory_budget.h"
#include "endgame/open_end_db.h"
#include "endgame/placements.h"
#include "endgame/retrograde_class.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Workers beyond the first each keep their own tables.
constexpr std::uint64_t kWorkerTablesBytes = sizeof(WorkerTables);
// The largest class a worker holds at once: three bytes and a queue entry
// or two per position.
constexpr std::uint64_t kWorkingBytesPerPosition = 12;

std::int64_t PositionsOf(const std::vector<PieceCounts>& classes) {
  std::int64_t total = 0;
  for (const PieceCounts& c : classes) total += ClassPositionCount8(c);
  return total;
}

std::uint64_t MemoryNeeded(const std::vector<PieceCounts>& classes, std::int64_t blocks, int threads) {
  std::int64_t largest = 0;
  for (const PieceCounts& c : classes) largest = std::max(largest, ClassPositionCount8(c));
  return static_cast<std::uint64_t>(blocks) * kDistanceBlockBytes +
         static_cast<std::uint64_t>(threads) *
             (kWorkerTablesBytes + static_cast<std::uint64_t>(largest) * kWorkingBytesPerPosition);
}

// The value byte of five positions from their distance bytes.
std::int8_t ValueByte(const std::int8_t* distance) {
  int byte = 0;
  for (int t = 4; t >= 0; --t) byte = byte * 3 + OutcomeOfDistanceByte(distance[t]);
  return static_cast<std::int8_t>(byte);
}

bool WriteFlatFile(const fs::path& path, const GenerationArea& area) {
  if (!WriteAt(path, 0, ClassTableBytes(WithFlatVersion(area.layout.table, kGeneratedFlatVersion)))) return false;
  std::vector<std::uint8_t> block(kLogicalBlockBytes, 0);
  for (std::int64_t k = 0; k < area.layout.blocks; ++k) {
    for (int j = 1; j <= kValueBytesPerBlock; ++j)
      block[static_cast<std::size_t>(j - 1)] =
          static_cast<std::uint8_t>(ValueByte(&area.distance[static_cast<std::size_t>(
              DistanceOffset(BlockAddress{k, j, 1}, kFirstDistanceVersionWithBlocks))]));
    if (!WriteAt(path, kClassTableBytes + k * kLogicalBlockBytes, block)) return false;
  }
  return true;
}

bool WriteDistanceFile(const fs::path& path, GenerationArea& area, int version) {
  std::vector<std::uint8_t> word(4);
  PutInt32(word, 0, version);
  for (int i = 0; i < 4; ++i) area.distance[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(word[static_cast<std::size_t>(i)]);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(area.distance.data());
  return WriteAt(path, 0, std::span<const std::uint8_t>(bytes, area.distance.size()));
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

// A finished file replaces the old one in one step, so that an
// interrupted run never leaves a file the program would take as whole.
bool Install(const fs::path& part, const fs::path& final_path) {
  std::error_code error;
  fs::rename(part, final_path, error);
  return !error;
}

GenerationResult Failure(std::string message) {
  GenerationResult result;
  result.error = std::move(message);
  return result;
}

}  // namespace

int GeneratedDistanceVersion(int max_pieces) { return max_pieces <= 6 ? 4 : 7; }

std::string ProgressLine(const GenerationProgress& p) {
  const double rate = p.seconds > 0 ? static_cast<double>(p.positions_done) / p.seconds : 0;
  const double left = rate > 0 ? static_cast<double>(p.positions_total - p.positions_done) / rate : 0;
  char line[200];
  std::snprintf(line, sizeof line, "class %d/%d (%d %d %d %d) %lld/%lld positions, %.0f positions/s, %.0f s left",
                p.classes_done, p.classes_total, p.last.wm, p.last.wk, p.last.bk, p.last.bm,
                static_cast<long long>(p.positions_done), static_cast<long long>(p.positions_total), rate, left);
  return line;
}

GenerationEstimate EstimateGeneration(const GenerationOptions& options) {
  GenerationEstimate estimate;
  if (options.max_pieces < 2 || options.max_pieces > kMaxPieces8) return estimate;
  const std::vector<PieceCounts> classes = options.classes.empty()
                                               ? ClassesWithTheirSources(StoredClassesUpTo(options.max_pieces))
                                               : ClassesWithTheirSources(options.classes);
  const ClassLayout layout = LayOutClasses(classes);
  estimate.classes = static_cast<int>(classes.size());
  estimate.positions = PositionsOf(classes);
  estimate.file_bytes = static_cast<std::uint64_t>(kClassTableBytes + layout.blocks * kLogicalBlockBytes) +
                        static_cast<std::uint64_t>(layout.blocks * kDistanceBlockBytes);
  return estimate;
}

GenerationResult GenerateEndgameDatabase(const GenerationOptions& options,
                                         const std::function<void(const GenerationProgress&)>& progress) {
  const auto start = std::chrono::steady_clock::now();
  if (options.max_pieces < 2 || options.max_pieces > kMaxPieces8)
    return Failure("the number of pieces must be from 2 to " + std::to_string(kMaxPieces8));
  const std::vector<PieceCounts> classes = options.classes.empty()
                                               ? ClassesWithTheirSources(StoredClassesUpTo(options.max_pieces))
                                               : ClassesWithTheirSources(options.classes);
  for (const PieceCounts& c : classes)
    if (!IsStoredClass8(c)) return Failure("not a stored class");
  int max_pieces = 0;
  for (const PieceCounts& c : classes) max_pieces = std::max(max_pieces, c.total());

  // Step 1: the layout, and whether the machine can hold the run.
  auto area = std::make_unique<GenerationArea>();
  area->giveaway = options.giveaway;
  area->layout = LayOutClasses(classes);
  const int threads = std::max(1, options.threads);
  const std::uint64_t limit = options.memory_limit_bytes > 0
                                  ? options.memory_limit_bytes
                                  : static_cast<std::uint64_t>(ReadPhysicalMemoryMib()) << 20;
  const std::uint64_t needed = MemoryNeeded(classes, area->layout.blocks, threads);
  if (needed > limit)
    return Failure("the generation needs about " + std::to_string(needed >> 20) + " MiB, the machine has " +
                   std::to_string(limit >> 20) + " MiB");
  try {
    area->distance.assign(static_cast<std::size_t>(area->layout.blocks * kDistanceBlockBytes), 0);
  } catch (const std::bad_alloc&) {
    return Failure("not enough memory for " + std::to_string(area->layout.blocks) + " blocks");
  }

  // Step 2: the classes, on the workers.
  std::vector<std::unique_ptr<WorkerTables>> tables;
  for (int w = 0; w < threads; ++w) tables.push_back(WorkerTables::Create());
  GenerationProgress report;
  report.classes_total = static_cast<int>(classes.size());
  report.positions_total = PositionsOf(classes);
  auto stopped = [&options] { return options.stop != nullptr && options.stop->load(); };
  const ScheduleReport schedule = RunSchedule(
      classes, threads,
      [&](int worker, const PieceCounts& c) {
        // A stopped run lets the classes already started end and skips the rest.
        if (!stopped()) SolveClass(*area, c, *tables[static_cast<std::size_t>(worker)]);
      },
      [&](const PieceCounts& c) {
        ++report.classes_done;
        report.last = c;
        report.positions_done += ClassPositionCount8(c);
        report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (progress) progress(report);
      });
  if (!schedule.ok) return Failure("generation failed: " + schedule.error);
  if (stopped()) {
    GenerationResult result = Failure("stopped");
    result.stopped = true;
    return result;
  }

  // Step 3: the files, under temporary names until both are whole.
  const fs::path flat = options.folder / (options.giveaway ? kFlatGiveawayFileName : kFlatFileName);
  const fs::path distance = options.folder / (options.giveaway ? kDistanceGiveawayFileName : kDistanceFileName);
  const fs::path sums = ChecksumPathOf(flat);
  const fs::path flat_part = flat.string() + ".part";
  const fs::path distance_part = distance.string() + ".part";
  const fs::path sums_part = sums.string() + ".part";
  std::error_code ignored;
  fs::create_directories(options.folder, ignored);
  auto remove_parts = [&] {
    for (const fs::path& part : {flat_part, distance_part, sums_part}) fs::remove(part, ignored);
  };
  remove_parts();
  if (!WriteFlatFile(flat_part, *area) ||
      !WriteDistanceFile(distance_part, *area, GeneratedDistanceVersion(max_pieces)) ||
      !WriteChecksums(sums_part, area->layout.table, flat_part, distance_part)) {
    remove_parts();
    return Failure("cannot write the database files in " + options.folder.string());
  }
  // Old checksums must not outlive the files they describe.
  fs::remove(sums, ignored);
  if (!Install(distance_part, distance) || !Install(flat_part, flat) || !Install(sums_part, sums))
    return Failure("cannot rename the database files");

  GenerationResult result;
  result.ok = true;
  result.positions = report.positions_total;
  result.milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  result.flat_file = flat;
  result.distance_file = distance;
  return result;
}

}  // namespace velmora
