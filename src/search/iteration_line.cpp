// The per-iteration protocol line of long analyses.
#include "search/iteration_line.h"

#include <cstdio>

#include "records/notation.h"
#include "search/engine.h"
#include "search/search_progress.h"
#include "shell/protocol_lines.h"

namespace velmora {
namespace {

// Formats the figures of one finished iteration as a fixed-width log line and writes it for moves
// with a long budget. WriteIterationLine first checks the clock, then collects the figures from
// the engine, and IterationProtocolLine turns them into text without touching the engine. The best
// move is named by its index at ply 1, so the root's successor list must be in place when the line
// is written.
constexpr int kMinuteTextBase = 724;  // "min"

// Text already wider than the column is kept whole, so a large figure shifts the rest of the line
// and loses no digits.
std::string PaddedLeft(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string Minutes(std::int64_t elapsed_ms) {
  char text[32];
  // 75,000 ms becomes 1.250, right-aligned in ten columns.
  std::snprintf(text, sizeof text, "%10.3f", static_cast<double>(elapsed_ms) / 60000.0);
  return text;
}

}  // namespace

std::string IterationProtocolLine(const IterationLineFigures& figures) {
  std::string line = " deep_inc=" + PaddedLeft(std::to_string(figures.depth), 3) + " " + figures.move_text;
  line += " ocen=" + PaddedLeft(ScoreText(figures.value, figures.root_side), 7);
  line += " time=" + Minutes(figures.elapsed_ms) + " " + std::string(Text(kMinuteTextBase, figures.language)) + " ";
  line += " (" + PaddedLeft(std::to_string(figures.depth), 2) + "-" + PaddedLeft(std::to_string(figures.seldepth), 3) +
          ") ";
  line += PaddedLeft(number_format(figures.nodes), 15);
  line += " v=" + PaddedLeft(std::to_string(figures.nodes_per_second), 13);
  line += " (";
  if (!figures.giveaway) line += std::to_string(figures.margin) + ";";
  line += figures.endgame_statistics + ")";
  return line;
}

void WriteIterationLine(Engine& engine, int depth, int best_index, int value) {
  const SearchState& state = engine.state();
  // An unlimited clock writes nothing, and neither does a budget of exactly one hour.
  if (!state.clock.limited() || state.clock.budget_ms <= kLongAnalysisBudgetMs) return;
  IterationLineFigures figures;
  figures.depth = depth;
  figures.move_text = move_text(engine.tables(), 1, best_index, engine.settings().report.notation).text;
  figures.value = value;
  figures.root_side = state.game_side;
  figures.elapsed_ms = state.clock.ElapsedMs();
  figures.seldepth = state.seldepth;
  figures.nodes = engine.tables().kxod;
  // Multiplying first keeps the precision for short times; an elapsed time of 0 gives speed 0
  // instead of a division by zero.
  figures.nodes_per_second =
      figures.elapsed_ms > 0 ? figures.nodes * 1000 / static_cast<std::uint64_t>(figures.elapsed_ms) : 0;
  figures.giveaway = engine.giveaway();
  figures.margin = state.margin;
  figures.endgame_statistics = engine.endgames().IterationStatistics();
  figures.language = engine.settings().report.language;
  engine.protocol().WriteLine(IterationProtocolLine(figures));
}

}  // namespace velmora
