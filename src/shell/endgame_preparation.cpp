#include "shell/endgame_preparation.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "control/controller_flags.h"
#include "endgame/open_end_db.h"
#include "shell/preparation_texts.h"
#include "shell/settings.h"

namespace velmora {

namespace fs = std::filesystem;

PreparationPlan plan_preparation(const fs::path& folder, int max_pieces, int threads) {
  PreparationPlan plan;
  plan.folder = folder;
  plan.threads = std::max(1, threads);
  for (const bool giveaway : {false, true}) {
    plan.jobs.push_back(PreparationJob{.giveaway = giveaway, .max_pieces = max_pieces});
    GenerationOptions options;
    options.max_pieces = max_pieces;
    options.giveaway = giveaway;
    const GenerationEstimate estimate = EstimateGeneration(options);
    plan.positions += estimate.positions;
    plan.file_bytes += estimate.file_bytes;
  }
  plan.seconds = static_cast<double>(plan.positions) / (kPositionsPerSecondPerThread * plan.threads);
  return plan;
}

int preparation_threads(int processors) { return std::max(1, processors - 1); }

bool endgame_databases_missing(const fs::path& folder) {
  std::error_code error;
  return !fs::exists(folder / kFlatFileName, error) && !fs::exists(folder / kFlatGiveawayFileName, error);
}

bool first_start_of(const fs::path& folder) {
  std::error_code error;
  return !fs::exists(folder / kSettingsFileName, error);
}

bool engine_idle(const ControllerFlags& flags) {
  return !(flags.engine_thinking || flags.tick_busy || flags.pondering_now || flags.analysis_running ||
           flags.short_analysis_running || flags.batch_job_running || flags.database_busy ||
           flags.move_execution_running || flags.startup_running || flags.shutdown_done);
}

EndgamePreparation::~EndgamePreparation() {
  Stop();
  Wait();
}

bool EndgamePreparation::Start(PreparationPlan plan, ProgressCallback progress, FinishedCallback finished) {
  if (running_) return false;
  Wait();  // the thread of an earlier run, already ended
  stop_ = false;
  running_ = true;
  thread_ = std::thread([this, plan = std::move(plan), progress = std::move(progress),
                         finished = std::move(finished)] { Run(plan, progress, finished); });
  return true;
}

void EndgamePreparation::Wait() {
  if (thread_.joinable()) thread_.join();
}

void EndgamePreparation::Run(const PreparationPlan& plan, const ProgressCallback& progress,
                             const FinishedCallback& finished) {
  const auto start = std::chrono::steady_clock::now();
  PreparationOutcome outcome;
  outcome.ok = true;
  std::int64_t positions_before = 0;
  for (std::size_t j = 0; j < plan.jobs.size() && outcome.ok; ++j) {
    GenerationOptions options;
    options.folder = plan.folder;
    options.max_pieces = plan.jobs[j].max_pieces;
    options.giveaway = plan.jobs[j].giveaway;
    options.threads = plan.threads;
    options.stop = &stop_;
    const GenerationResult result = GenerateEndgameDatabase(options, [&](const GenerationProgress& generation) {
      if (!progress) return;
      PreparationProgress report;
      report.job = static_cast<int>(j);
      report.jobs = static_cast<int>(plan.jobs.size());
      report.generation = generation;
      report.fraction = plan.positions > 0 ? static_cast<double>(positions_before + generation.positions_done) /
                                                 static_cast<double>(plan.positions)
                                           : 1.0;
      progress(report);
    });
    if (result.ok) {
      ++outcome.jobs_done;
      positions_before += result.positions;
    } else {
      outcome.ok = false;
      outcome.stopped = result.stopped;
      outcome.error = result.error;
    }
  }
  outcome.milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  running_ = false;
  if (finished) finished(outcome);
}

std::string size_text(std::uint64_t bytes) {
  const double mb = static_cast<double>(bytes) / 1e6;
  char text[32];
  if (mb >= 1000) std::snprintf(text, sizeof text, "%.1f GB", mb / 1000);
  else std::snprintf(text, sizeof text, "%.0f MB", std::max(1.0, mb));
  return text;
}

std::string duration_text(double seconds, Language language) {
  const double minutes = std::max(1.0, std::round(seconds / 60));
  char number[32];
  std::string_view unit;
  if (minutes < 90) {
    std::snprintf(number, sizeof number, "%.0f", minutes);
    unit = preparation_text(PreparationText::MinutesUnit, language);
  } else {
    std::snprintf(number, sizeof number, "%.1f", minutes / 60);
    unit = preparation_text(PreparationText::HoursUnit, language);
  }
  return std::string(preparation_text(PreparationText::About, language)) + number + " " + std::string(unit);
}

}  // namespace velmora
