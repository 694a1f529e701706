#include "analysis/game_analysis.h"

#include <cstdlib>
#include <optional>

#include "analysis/analysis_board.h"
#include "endgame/endgame_files.h"
#include "rules/move_generation.h"
#include "search/score.h"

namespace velmora {

namespace {

constexpr int kOpeningDepth = 100;
constexpr int kMostBookSteps = 60;
// The depth shown is the search depth plus one, except for stored results
// and decisive scores.
constexpr int kDeepestSearchDepth = 98;
constexpr int kDecisiveScore = 27999;
// The forecast label shows the end of a long variation.
constexpr std::size_t kLongVariation = 100;
constexpr std::size_t kShownVariationEnd = 97;

std::string padded_to(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// The notation the record's move texts are written in.
Notation notation_of(const std::string& played, Notation fallback) {
  if (played.empty()) return fallback;
  if (played[0] >= 'a' && played[0] <= 'h') return Notation::Chess;
  if (played[0] >= '1' && played[0] <= '9') return Notation::Numeric;
  return fallback;
}

// The engine's tables at ply 1 hold the position, its moves generated,
// as the book expects it.
void place_on_engine(Engine& engine, const Position& position, int side) {
  WorkerTables& tables = engine.tables();
  tables.position(1) = position;
  tables.position(1)[0] = kBorder;
  tables.SetSideToMove(1, side);
  GenerateSuccessors(tables, 1, side);
}

// The line the engine expects: the opening entries as long as the position
// database gives them, otherwise the transposition table's best moves.
std::vector<PvMove> expected_line(AnalysisContext& context, AnalysisBoard& board, const Position& start, int side,
                                  const std::vector<PvMove>& table_line) {
  // Follows opening entries of depth 100 from the start position, one move per step, and stops at
  // the first answer that is missing, has another depth or names no playable move. One accepted
  // entry is enough to replace the whole table line, even a longer one; the two are not joined.
  std::vector<PvMove> line;
  Position position = start;
  int to_move = side;
  for (int step = 0; step < kMostBookSteps; ++step) {
    // The lookup works on ply 1, so the position reached must be placed there again before every
    // step.
    place_on_engine(context.engine, position, to_move);
    const BookAnswer answer = context.engine.book().Lookup(context.engine, 1, to_move, 0);
    if (!answer.found || answer.depth != kOpeningDepth) break;
    const std::optional<AnalysedMove> move = board.FindMove(position, to_move, answer.from, answer.to, Notation::Numeric);
    if (!move) break;
    line.push_back({move->from, move->to, move->capture});
    position = move->after;
    to_move = -to_move;
  }
  return line.empty() ? table_line : line;
}

std::string variation_text(const std::vector<PvMove>& line, Notation notation) {
  std::string variation;
  for (const PvMove& move : line) variation += AnalysisMoveText(move.from, move.to, move.capture, notation) + ' ';
  return variation;
}

std::string progress_text(AnalysisContext& context, const GameHalfMove& move, const std::string& variation) {
  std::string text = context.Text(1135) + " " + std::to_string(move.full_move) + (move.side == kBlack ? "..." : ".") +
                     move.played + "\r";
  // A variation of 120 characters is shown as ".." and its last 97, from index 23; one of exactly
  // 100 is shown whole.
  if (variation.size() > kLongVariation) return text + ".." + variation.substr(variation.size() - kShownVariationEnd);
  return text + variation;
}

struct Scored {
  bool only_move = false;
  int score = 0;
  int depth = 0;
  std::string suggestion;
  std::string variation;
  std::vector<PvMove> line;
};

int shown_depth(const DecisionResult& decision) {
  if (decision.depth > kDeepestSearchDepth || std::abs(decision.value) > kDecisiveScore) return decision.depth;
  return decision.depth + 1;
}

// The engine's view of one position: its move, score, depth and line.
Scored score_position(AnalysisContext& context, AnalysisBoard& board, const Position& position, int side,
                      Notation notation, const std::optional<Scored>& after) {
  const std::vector<AnalysedMove> moves = board.LegalMoves(position, side, notation);
  if (moves.empty()) return {true, NoMoveScore(1, side, context.engine.variant()), 0, {}, {}, {}};
  // A forced move takes over the score of the position after it without a search, at depth 0. The
  // final position has no later result to take, so there it scores 0.
  if (moves.size() < 2) return {true, after ? after->score : 0, 0, {}, {}, {}};
  const DecisionResult decision = DecideForAnalysis(context, position, side);
  Scored scored;
  scored.score = decision.value;
  scored.depth = shown_depth(decision);
  if (!decision.has_move) return scored;
  // The flag is taken from the position, not from the move chosen: captures are compulsory in
  // draughts, so if one exists the engine's move is one.
  const bool capture = HasCapture(position, side);
  scored.suggestion = AnalysisMoveText(decision.from, decision.to, capture, notation) + ' ';
  const std::vector<PvMove> line =
      decision.best_index > 0 ? PrincipalVariation(context.engine, decision.best_index, decision.depth + 3)
                              : std::vector<PvMove>{};
  scored.line = expected_line(context, board, position, side, line);
  scored.variation = variation_text(scored.line, notation);
  return scored;
}

// Switches the endgame refinement off for the analysis and back after it.
class EndgameAnalysisFlag {
 public:
  explicit EndgameAnalysisFlag(EndgameFiles* files) : files_(files) {
    if (files_ == nullptr) return;
    // The previous value is saved so that leaving the scope restores it, on early returns too;
    // with no endgame files both ends do nothing. A copy would restore it a second time, hence the
    // deleted copying.
    saved_ = files_->game_analysis;
    files_->game_analysis = true;
  }
  ~EndgameAnalysisFlag() {
    if (files_ != nullptr) files_->game_analysis = saved_;
  }
  EndgameAnalysisFlag(const EndgameAnalysisFlag&) = delete;
  EndgameAnalysisFlag& operator=(const EndgameAnalysisFlag&) = delete;

 private:
  EndgameFiles* files_;
  bool saved_ = false;
};

}  // namespace

std::vector<GameHalfMove> recorded_half_moves(const GameRecord& record) {
  std::vector<GameHalfMove> moves;
  const int last_pair = std::min(record.recorded_moves, kMaxFullMoves);
  for (int k = 1; k <= last_pair; ++k) {
    for (const int side : {kWhite, kBlack}) {
      const std::string_view text = move_text_of(record, k, side);
      const BoardSquares* before = stored_position(record, k, side);
      // A blank text or missing start position skips only this side, so a game opened by Black
      // begins with half-move 1 on Black's side. Half-move numbers count the kept moves and cannot
      // be computed from the move pair.
      if (is_blank_move_text(text) || before == nullptr) continue;
      const BoardSquares* after = side == kWhite ? stored_position(record, k, kBlack) : stored_position(record, k + 1, kWhite);
      if (after == nullptr) return moves;  // the line ends here
      GameHalfMove move;
      move.half_move = static_cast<int>(moves.size()) + 1;
      move.full_move = k;
      move.side = side;
      move.played = std::string(text);
      move.before = Position::FromSquares(*before);
      move.after = Position::FromSquares(*after);
      moves.push_back(std::move(move));
    }
  }
  return moves;
}

bool suggestion_is_move_played(const std::string& suggestion, const std::string& played) {
  // Padding lets "9-13" and "9-13 " agree, and whatever follows the fifth character is ignored.
  return padded_to(suggestion, 5).substr(0, 5) == padded_to(played, 5).substr(0, 5);
}

std::string drop_mark(const AnalysedHalfMove& half_move) {
  if (half_move.suggestion.empty() || suggestion_is_move_played(half_move.suggestion, half_move.move.played))
    return "    ";
  // Scores are White's; the mover lost what his side of the score fell.
  // A move that kept or raised it is no mistake, however far the two
  // scores lie apart.
  const int drop = (half_move.score - half_move.next_score) * half_move.move.side;
  if (drop > 100) return " !!!";
  if (drop > 50) return " !! ";
  if (drop > 24) return " !  ";
  if (drop > 10) return " .  ";
  return "    ";
}

GameAnalysis game_analysis(AnalysisContext& context, const GameRecord& record) {
  AnalysisEngineGuard guard(context);
  EndgameAnalysisFlag endgame_flag(context.endgame_files);
  AnalysisBoard board;
  const std::vector<GameHalfMove> moves = recorded_half_moves(record);
  GameAnalysis analysis;
  analysis.half_moves = static_cast<int>(moves.size());
  if (moves.empty()) return analysis;
  // Suggestions are compared with the played moves as text, so they must be written in the
  // record's own notation.
  const Notation notation = notation_of(moves.front().played, context.notation);

  // The position after the last half-move gives the drop of that move.
  std::optional<Scored> after;
  const GameHalfMove& last = moves.back();
  if (context.stop.Requested()) {
    analysis.finished = false;
    analysis.closed = context.stop.Closing();
    return analysis;
  }
  after = score_position(context, board, last.after, -last.side, notation, std::nullopt);

  std::vector<AnalysedHalfMove> backwards;
  for (auto move = moves.rbegin(); move != moves.rend(); ++move) {
    // Events are pumped before the stop is read, so a stop raised by them takes effect before
    // another position is searched.
    context.progress.PumpEvents();
    if (context.stop.Requested()) {
      analysis.finished = false;
      analysis.closed = context.stop.Closing();
      break;
    }
    context.progress.ShowPosition(move->before, move->side);
    context.progress.ShowProgress(progress_text(context, *move, after ? after->variation : std::string()));
    const Scored scored = score_position(context, board, move->before, move->side, notation, after);
    AnalysedHalfMove analysed;
    analysed.move = *move;
    analysed.only_move = scored.only_move;
    analysed.score = scored.score;
    analysed.depth = scored.depth;
    analysed.suggestion = scored.suggestion;
    analysed.variation = scored.variation;
    analysed.line = scored.line;
    // At this point the carried result still belongs to the position after the move; it must be
    // read before it is replaced below.
    analysed.next_score = after->score;
    analysed.next_depth = after->depth;
    context.progress.ShowProgress(progress_text(context, *move, scored.variation));
    backwards.push_back(std::move(analysed));
    // If half-move 10 scores 12 here, half-move 9 receives 12 as its next score without another
    // search.
    after = scored;
    context.progress.OnHalfMoveAnalysed(move->half_move, static_cast<int>(backwards.size()));
  }
  analysis.analysed.assign(backwards.rbegin(), backwards.rend());
  return analysis;
}

}  // namespace velmora
