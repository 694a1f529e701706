// The generation run on one machine: the plan, its classes on local
// workers within the memory bound, then the assembled files.
#include "endgame/egdb_generation.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <system_error>

#include "endgame/class_files.h"
#include "endgame/class_generation.h"
#include "endgame/generation_plan.h"
#include "endgame/generation_schedule.h"
#include "endgame/index_end8.h"
#include "endgame/material_class.h"
#include "endgame/memory_budget.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

std::string Mib(std::uint64_t bytes) { return std::to_string((bytes + (1u << 20) - 1) >> 20); }

GenerationResult Failure(std::string message) {
  GenerationResult result;
  result.error = std::move(message);
  return result;
}

// The memory of the classes being computed: a worker waits until its
// class fits beside the others. A class larger than the bound alone is
// refused before the run starts, so a waiting worker always gets its turn.
class MemoryGate {
 public:
  explicit MemoryGate(std::uint64_t limit) : limit_(limit) {}
  void Take(std::uint64_t bytes) {
    std::unique_lock lock(mutex_);
    freed_.wait(lock, [&] { return used_ == 0 || used_ + bytes <= limit_; });
    used_ += bytes;
  }
  void Give(std::uint64_t bytes) {
    {
      std::lock_guard lock(mutex_);
      used_ -= bytes;
    }
    freed_.notify_all();
  }

 private:
  std::uint64_t limit_;
  std::uint64_t used_ = 0;
  std::mutex mutex_;
  std::condition_variable freed_;
};

std::uint64_t MemoryLimit(const GenerationOptions& options) {
  return options.memory_limit_bytes > 0 ? options.memory_limit_bytes
                                        : static_cast<std::uint64_t>(ReadPhysicalMemoryMib()) << 20;
}

// The first class too large for the bound, as the message that refuses the run.
std::string ClassTooLarge(const GenerationPlan& plan, std::uint64_t limit) {
  for (const PlannedClass& c : plan.classes)
    if (c.memory_bytes > limit)
      return "class " + ClassName(c.counts) + " needs about " + Mib(c.memory_bytes) + " MiB, the limit is " +
             Mib(limit) + " MiB";
  return {};
}

}  // namespace

std::string ProgressLine(const GenerationProgress& p) {
  // Both divisions are guarded, so a report at 0 seconds or with nothing done shows 0 instead of
  // infinity. For 5000 of 20000 positions after 10 seconds the rate is 500 and 30 seconds are
  // left.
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
  const GenerationPlan plan = options.classes.empty() ? PlanGeneration(options.max_pieces) : PlanGeneration(options.classes);
  estimate.classes = static_cast<int>(plan.classes.size());
  estimate.positions = plan.positions;
  estimate.file_bytes = static_cast<std::uint64_t>(kClassTableBytes + plan.layout.blocks * kLogicalBlockBytes) +
                        plan.distance_bytes();
  return estimate;
}

GenerationResult GenerateEndgameDatabase(const GenerationOptions& options,
                                         const std::function<void(const GenerationProgress&)>& progress) {
  const auto start = std::chrono::steady_clock::now();
  if (options.max_pieces < 2 || options.max_pieces > kMaxPieces8)
    return Failure("the number of pieces must be from 2 to " + std::to_string(kMaxPieces8));
  for (const PieceCounts& c : options.classes)
    if (!IsStoredClass8(c)) return Failure("not a stored class");
  const GenerationPlan plan = options.classes.empty() ? PlanGeneration(options.max_pieces) : PlanGeneration(options.classes);

  // Step 1: every class must fit the bound on its own.
  const std::uint64_t limit = MemoryLimit(options);
  if (const std::string refusal = ClassTooLarge(plan, limit); !refusal.empty()) return Failure(refusal);

  // Step 2: what an earlier run left whole is kept.
  const fs::path class_folder = ClassFolderOf(options.folder, options.giveaway);
  std::vector<PieceCounts> remaining;
  GenerationProgress report;
  report.classes_total = static_cast<int>(plan.classes.size());
  report.positions_total = plan.positions;
  for (const PlannedClass& c : plan.classes) {
    if (ClassFileIsWhole(class_folder, c.counts)) {
      ++report.classes_found;
      ++report.classes_done;
      report.positions_done += c.positions;
    } else {
      remaining.push_back(c.counts);
    }
  }

  // Step 3: the other classes on the workers, each once its needs are done.
  const int threads = std::max(1, options.threads);
  std::vector<std::unique_ptr<WorkerTables>> tables;
  for (int w = 0; w < threads; ++w) tables.push_back(WorkerTables::Create());
  MemoryGate gate(limit);
  auto stopped = [&options] { return options.stop != nullptr && options.stop->load(); };
  const ScheduleReport schedule = RunSchedule(
      remaining, threads,
      [&](int worker, const PieceCounts& counts) {
        // A stopped run lets the classes already started end and skips the rest.
        if (stopped()) return;
        const PlannedClass& c = *plan.find(counts);
        gate.Take(c.memory_bytes);
        const ClassGenerationResult solved =
            GenerateClass(plan, c, options.giveaway, class_folder, *tables[static_cast<std::size_t>(worker)]);
        gate.Give(c.memory_bytes);
        if (!solved.ok) throw std::runtime_error(solved.error);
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

  // Step 4: the files, from the class files.
  const AssemblyResult assembled = AssembleDatabase(plan, options.giveaway, class_folder, options.folder);
  if (!assembled.ok) return Failure(assembled.error);
  if (!options.keep_classes) {
    std::error_code ignored;
    fs::remove_all(class_folder, ignored);
  }

  GenerationResult result;
  result.ok = true;
  result.positions = plan.positions;
  result.milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  result.flat_file = assembled.flat_file;
  result.distance_file = assembled.distance_file;
  return result;
}

}  // namespace velmora
