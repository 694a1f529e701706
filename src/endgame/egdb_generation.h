// Generation of the 8-piece endgame database: every class up to a number
// of pieces solved by retrograde analysis, class by class into a work
// folder (so a stopped run goes on where it stopped, and each class needs
// only its own memory), then assembled into the flat value file and the
// distance file of the game variant, in the layouts the opening reads.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "endgame/database_assembly.h"
#include "rules/piece_counts.h"

namespace velmora {

struct GenerationOptions {
  std::filesystem::path folder;
  int max_pieces = 4;  // 2..8
  bool giveaway = false;
  int threads = 1;
  // When not empty: only these classes (stored forms) and the classes
  // they lead into, instead of every class up to max_pieces.
  std::vector<PieceCounts> classes;
  // Memory the run may take; 0 for the machine's physical memory. Classes
  // are computed side by side only while their memory fits in it together.
  std::uint64_t memory_limit_bytes = 0;
  // The class files stay in the work folder once the files are written
  // (else the folder is removed).
  bool keep_classes = false;
  // Set from another thread to end the run early: no class starts after
  // it is seen, and the database files are not written (the result says
  // "stopped"). The classes already whole stay in the work folder, where
  // the next run takes them up.
  const std::atomic<bool>* stop = nullptr;
};

struct GenerationProgress {
  int classes_done = 0;
  int classes_total = 0;
  PieceCounts last;  // the class just solved
  std::int64_t positions_done = 0;
  std::int64_t positions_total = 0;
  double seconds = 0;  // since the start
  int classes_found = 0;  // already whole in the work folder at the start
};

struct GenerationResult {
  bool ok = false;
  bool stopped = false;  // the stop flag ended the run
  std::string error;
  std::int64_t positions = 0;
  std::int64_t milliseconds = 0;
  std::filesystem::path flat_file;
  std::filesystem::path distance_file;
};

// Writes the files into options.folder, replacing earlier ones only once
// the new ones are complete. `progress` is called after every class.
GenerationResult GenerateEndgameDatabase(const GenerationOptions& options,
                                         const std::function<void(const GenerationProgress&)>& progress = {});

// What a run would compute and write, known before it starts: for the
// offer that shows the size of the files first.
struct GenerationEstimate {
  int classes = 0;
  std::int64_t positions = 0;
  std::uint64_t file_bytes = 0;  // the value file and the distance file together
};
GenerationEstimate EstimateGeneration(const GenerationOptions& options);

// "class 3/22 (0 2 1 0) 12 positions/s ..." for a progress report.
std::string ProgressLine(const GenerationProgress& progress);

}  // namespace velmora
