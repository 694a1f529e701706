/*
 * Scores the legal moves of a position one by one and makes a line for each. After the move,
 * replies that leave no choice are played out, and the position reached is looked up in the
 * opening book and the endgame bases; the engine searches it only when neither has an answer. Each
 * line goes to the protocol and the progress window as soon as it is ready, so a stopped analysis
 * keeps the lines it has.
 */
#include "analysis/short_analysis.h"

#include <algorithm>

#include "analysis/analysis_board.h"
#include "analysis/evaluation_symbols.h"
#include "rules/move_generation.h"
#include "search/score.h"

namespace velmora {

namespace {

constexpr int kMostForcedReplies = 4;
constexpr int kOpeningDepth = 100;
constexpr int kSolvedDepth = 99;

struct Answer {
  int score = 0;
  int depth = 0;
};

// The position after the move with its single forced replies played out.
struct Reached {
  Position position;
  int side = kWhite;
};

// The side flips with each reply: after a white move black (-1) is to move, and one forced reply
// gives the turn back to white (1). Having no reply ends the loop just as having several does;
// database_answer() then scores the position without moves.
Reached play_forced_replies(AnalysisBoard& board, const AnalysedMove& move, int mover, Notation notation) {
  Reached reached{move.after, -mover};
  for (int i = 0; i < kMostForcedReplies; ++i) {
    const std::vector<AnalysedMove> replies = board.LegalMoves(reached.position, reached.side, notation);
    if (replies.size() != 1) break;
    reached = {replies.front().after, -reached.side};
  }
  return reached;
}

// Puts the position on the engine's first ply with its moves generated,
// as the database modules expect it.
void place_on_engine(Engine& engine, const Reached& reached) {
  WorkerTables& tables = engine.tables();
  tables.position(1) = reached.position;
  tables.position(1)[0] = kBorder;
  tables.SetSideToMove(1, reached.side);
  GenerateSuccessors(tables, 1, reached.side);
}

std::optional<Answer> database_answer(Engine& engine, const Reached& reached) {
  place_on_engine(engine, reached);
  // Tested before the databases: a side without moves ends the game, so the score needs no search
  // and counts as solved.
  if (engine.tables().kvs(1) == 0) return Answer{NoMoveScore(1, reached.side, engine.variant()), kSolvedDepth};
  const BookAnswer book = engine.book().Lookup(engine, 1, reached.side, 0);
  if (book.found) return Answer{book.value, book.depth};
  // The lookup was given the engine itself, so ply 1 is set up afresh before the endgame modules
  // read it.
  place_on_engine(engine, reached);
  if (engine.endgames().InScope8(engine.tables(), 1) || engine.endgames().InScope16(engine.tables(), 1)) {
    const EndgameAnswer endgame = engine.endgames().ProbeValue(engine, 1, reached.side);
    if (endgame.found) return Answer{endgame.value, kSolvedDepth};
  }
  return std::nullopt;
}

std::string depth_text(int depth) {
  if (depth == kOpeningDepth) return "d";
  if (depth == kSolvedDepth) return "e";
  // 99 and 100 serve as marks and show as letters; other depths show one higher, 18 as "19".
  return std::to_string(depth + 1);
}

std::string padded_left(const std::string& text, std::size_t width) {
  // Text wider than its column comes back whole; without the test the unsigned difference would
  // wrap to a huge count.
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string padded_right(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

}  // namespace

ShortAnalysisResult short_analysis(AnalysisContext& context, const Position& position, int side) {
  AnalysisEngineGuard guard(context);
  AnalysisBoard board;
  ShortAnalysisResult result;
  const std::vector<AnalysedMove> moves = board.LegalMoves(position, side, context.notation);
  for (std::size_t i = 0; i < moves.size(); ++i) {
    if (context.stop.Requested()) {
      result.stopped = true;
      break;
    }
    const Reached reached = play_forced_replies(board, moves[i], side, context.notation);
    Answer answer;
    if (const std::optional<Answer> stored = database_answer(context.engine, reached)) {
      answer = *stored;
    } else {
      const std::int64_t budget = std::min(context.limits.movetime_ms, kShortAnalysisMoveMs);
      const DecisionResult decision = DecideForAnalysis(context, reached.position, reached.side, budget);
      answer = {decision.value, decision.depth};
    }
    ShortAnalysisLine line;
    line.number = static_cast<int>(i) + 1;
    line.move = moves[i].text;
    line.score = answer.score;
    line.depth = depth_text(answer.depth);
    const EvaluationSymbol symbol = evaluation_symbol(answer.score);
    line.symbol = symbol.list_text;
    line.protocol_symbol = symbol.protocol_text;
    context.protocol.WriteLine(short_analysis_protocol_line(line));
    context.progress.ShowProgress(short_analysis_list_line(line));
    context.progress.PumpEvents();
    result.lines.push_back(std::move(line));
  }
  return result;
}

std::string short_analysis_cli_line(const ShortAnalysisLine& line) {
  std::string symbol = line.symbol;
  // Blanks inside the symbol would split it into several fields of this space-separated line.
  std::erase(symbol, ' ');
  return std::to_string(line.number) + ' ' + line.move + ' ' + std::to_string(line.score) + ' ' + line.depth + ' ' +
         symbol;
}

std::string short_analysis_list_line(const ShortAnalysisLine& line) {
  // A score of 35 fills its six columns with four blanks and two digits. A move longer than six
  // characters pushes the rest of the line right and is not cut.
  return padded_left(std::to_string(line.number), 2) + ". " + padded_right(line.move, 6) + ' ' +
         padded_left(std::to_string(line.score), 6) + ' ' + padded_left(line.depth, 3) + ' ' + line.symbol;
}

std::string short_analysis_protocol_line(const ShortAnalysisLine& line) {
  return " short analyze " + padded_left(std::to_string(line.number), 2) + ". " + padded_right(line.move, 6) + ' ' +
         padded_left(std::to_string(line.score), 6) + ' ' + padded_left(line.depth, 3) + ' ' + line.protocol_symbol;
}

}  // namespace velmora
