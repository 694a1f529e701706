// The batch check of test positions ("end16.txt"): the engine searches
// each position to a fixed depth and the protocol keeps every position
// whose score shows more than a small edge for one side.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/position.h"
#include "search/engine.h"
#include "shell/window_port.h"

namespace velmora {

inline constexpr const char* kBatchCheckFileName = "end16.txt";
inline constexpr int kBatchCheckDepth = 19;
// Scores beyond this, either way, are reported.
inline constexpr int kBatchCheckReportAbove = 100;

struct BatchPosition {
  Position position = Position::Empty();
  int side = kWhite;
};

// One line: 32 fields of two characters (the codes of squares 1..32,
// " 0", " 1", " 2", "-1", "-2") and a two-character side to move (" 1" or
// "-1"); the rest of the line is ignored. nullopt for a line that is no
// playable position, with the reason.
std::optional<BatchPosition> ReadBatchLine(std::string_view line, std::string& problem);

struct BatchCheckContext {
  Engine& engine;
  WindowPort& window;
  const std::atomic<bool>& stop;
  // Position n (from 1) is about to be searched: the window shows it and
  // puts n on the button.
  std::function<void(int n, const BatchPosition&)> on_position;
};

struct BatchCheckOutcome {
  bool opened = false;  // false: the file could not be read, nothing done
  bool stopped = false;
  int checked = 0;
  int reported = 0;
  int refused = 0;  // lines that held no position (logged)
};

BatchCheckOutcome RunPositionBatchCheck(BatchCheckContext& context, const std::filesystem::path& file,
                                        int depth = kBatchCheckDepth);

}  // namespace velmora
