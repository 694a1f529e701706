// Endgame databases computed by the program itself, while it plays: the
// offer at the first start (up to five pieces, both variants) and the
// larger run of the options menu (six pieces). The work runs on threads
// of its own; progress and the end are reported through callbacks that
// the window carries over to its own thread. Each variant's files appear
// only once complete (the generator writes them under temporary names).
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "endgame/egdb_generation.h"
#include "shell/interface_texts.h"

namespace velmora {

struct ControllerFlags;

// The pieces of the first-start offer and of the larger run.
inline constexpr int kFirstStartPieces = 5;
inline constexpr int kLargerRunPieces = 6;

// Positions a thread solves in a second, measured on the 5-piece run of
// both variants (see the README); the time shown before a run is the
// positions of the run divided by this and the threads.
inline constexpr double kPositionsPerSecondPerThread = 0.75e6;

// One variant's files up to a number of pieces.
struct PreparationJob {
  bool giveaway = false;
  int max_pieces = kFirstStartPieces;
};

// What a run computes and what it will cost, shown before it starts.
struct PreparationPlan {
  std::filesystem::path folder;
  std::vector<PreparationJob> jobs;
  int threads = 1;
  std::int64_t positions = 0;
  std::uint64_t file_bytes = 0;
  double seconds = 0;  // estimated
};

// Both variants up to `max_pieces` into `folder` on `threads` threads.
PreparationPlan plan_preparation(const std::filesystem::path& folder, int max_pieces, int threads);

// The threads a run takes: all processors but one, which stays with the
// window and the engine's own play.
int preparation_threads(int processors);

// Neither variant's 8-piece value file is in the folder.
bool endgame_databases_missing(const std::filesystem::path& folder);

// The first start of a folder: no settings file was there before it.
bool first_start_of(const std::filesystem::path& folder);

// The work of the program is not on the stack: new files may be put in
// (the search and the tools read the old ones while they run).
bool engine_idle(const ControllerFlags& flags);

struct PreparationProgress {
  int job = 0;  // 0-based index into the plan's jobs
  int jobs = 0;
  GenerationProgress generation;
  // Of the whole plan, 0..1, by positions.
  double fraction = 0;
};

struct PreparationOutcome {
  bool ok = false;
  bool stopped = false;
  std::string error;
  int jobs_done = 0;  // variants whose files are complete
  std::int64_t milliseconds = 0;
};

class EndgamePreparation {
 public:
  using ProgressCallback = std::function<void(const PreparationProgress&)>;
  using FinishedCallback = std::function<void(const PreparationOutcome&)>;

  EndgamePreparation() = default;
  // Stops a running computation and waits for its threads.
  ~EndgamePreparation();
  EndgamePreparation(const EndgamePreparation&) = delete;
  EndgamePreparation& operator=(const EndgamePreparation&) = delete;

  // Starts the plan's jobs one after another on a thread of their own.
  // Both callbacks are called on that thread; `finished` last, once.
  // False when a computation already runs.
  bool Start(PreparationPlan plan, ProgressCallback progress, FinishedCallback finished);
  // Asks the running computation to end; the variant being computed
  // leaves no file behind.
  void Stop() { stop_ = true; }
  // Waits until the thread has ended (after `finished` was called).
  void Wait();
  bool running() const { return running_; }

 private:
  void Run(const PreparationPlan& plan, const ProgressCallback& progress, const FinishedCallback& finished);

  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> running_{false};
};

// "12 MB", "1.4 GB": a file size for people.
std::string size_text(std::uint64_t bytes);
// "about 1 minute", "about 25 minutes", "about 2 hours" in the language.
std::string duration_text(double seconds, Language language);

}  // namespace velmora
