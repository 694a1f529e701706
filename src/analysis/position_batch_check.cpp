// The batch check of test positions.
#include "analysis/position_batch_check.h"

#include <charconv>
#include <cstdlib>
#include <fstream>

#include "records/notation.h"
#include "search/move_decision.h"

namespace velmora {

namespace {

// Width of one field in characters; every offset into a line is a multiple of it.
constexpr std::size_t kFieldWidth = 2;
// The squares and the side to move, two characters each: 33 fields, so 66 characters.
constexpr std::size_t kLineWidth = (kSquareCount + 1) * kFieldWidth;

// A two-character number, blanks allowed around it.
std::optional<int> FieldValue(std::string_view field) {
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  // from_chars takes a minus sign but no plus, so the plus comes off first and "+1" reads as 1. A
  // lone "+" leaves an empty field, refused below.
  if (!field.empty() && field.front() == '+') field.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  // The number must fill the whole field: "1x" parses as 1 but stops before the end, so it is
  // refused.
  if (field.empty() || error != std::errc() || end != field.data() + field.size()) return std::nullopt;
  return value;
}

void LogReport(Engine& engine, const BatchPosition& entry, const DecisionResult& result) {
  ProtocolSink& protocol = engine.protocol();
  protocol.WriteLine(" " + position_to_fen(entry.position, entry.side));
  protocol.WriteLine(" в продолжении есть лучшая оценка!=" + std::to_string(result.value) +
                     " col=" + std::to_string(entry.side) + " nvar=" + std::to_string(result.best_index));
}

}  // namespace

// `problem` is written only when nullopt comes back; a line that is accepted leaves it untouched.
std::optional<BatchPosition> ReadBatchLine(std::string_view line, std::string& problem) {
  if (line.size() < kLineWidth) {
    problem = "line shorter than " + std::to_string(kLineWidth) + " characters";
    return std::nullopt;
  }
  BatchPosition entry;
  for (int square = 1; square <= kSquareCount; ++square) {
    // Squares count from 1 and characters from 0: square 1 starts at character 0, square 32 at 62,
    // and the side to move follows at 64.
    const std::optional<int> code = FieldValue(line.substr((square - 1) * kFieldWidth, kFieldWidth));
    if (!code || *code < kBlackKing || *code > kWhiteKing) {
      problem = "square " + std::to_string(square) + " holds no piece code";
      return std::nullopt;
    }
    entry.position[square] = static_cast<std::int8_t>(*code);
  }
  const std::optional<int> side = FieldValue(line.substr(kSquareCount * kFieldWidth, kFieldWidth));
  if (!side || (*side != kWhite && *side != kBlack)) {
    problem = "no side to move";
    return std::nullopt;
  }
  entry.side = *side;
  if (const std::optional<std::string> unsound = position_problem(entry.position)) {
    problem = *unsound;
    return std::nullopt;
  }
  if (entry.position.CountPieces(kWhite) == 0 || entry.position.CountPieces(kBlack) == 0) {
    problem = "a side without pieces";
    return std::nullopt;
  }
  return entry;
}

BatchCheckOutcome RunPositionBatchCheck(BatchCheckContext& context, const std::filesystem::path& file, int depth) {
  BatchCheckOutcome outcome;
  // Binary mode leaves any carriage return in the line; in a full line it lies past the 66
  // characters that are read.
  std::ifstream in(file, std::ios::binary);
  if (!in) return outcome;
  outcome.opened = true;
  Engine& engine = context.engine;
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    if (context.stop.load()) {
      outcome.stopped = true;
      break;
    }
    // Counted before the line is parsed, so refused lines have numbers too and n is the line's
    // place in the file.
    ++n;
    std::string problem;
    const std::optional<BatchPosition> entry = ReadBatchLine(line, problem);
    if (!entry) {
      ++outcome.refused;
      engine.protocol().WriteLine(" ERROR end16 line=" + std::to_string(n) + " " + problem);
      continue;
    }
    if (context.on_position) context.on_position(n, *entry);
    context.window.PumpEvents();
    // The deepening climbs to the depth with the full window at every step;
    // its last iteration is the search at that depth.
    DecisionRequest request;
    request.position = entry->position;
    request.side = entry->side;
    request.max_depth = depth;
    engine.ClearStop();
    const DecisionResult result = DecideMove(engine, request);
    // A search cut short has no score at the full depth, so it is neither counted nor reported,
    // and the run ends here.
    if (result.stopped) {
      outcome.stopped = true;
      break;
    }
    ++outcome.checked;
    // With the limit at 100, scores of 101 and -101 are reported, 100 and -100 are not.
    if (std::abs(result.value) > kBatchCheckReportAbove) {
      ++outcome.reported;
      LogReport(engine, *entry, result);
    }
  }
  return outcome;
}

}  // namespace velmora
