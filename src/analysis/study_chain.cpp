// The walk along a chain of single moves.
#include "analysis/study_chain.h"

#include <algorithm>
#include <optional>

#include "rules/move_execution.h"
#include "rules/move_generation.h"

namespace velmora {

namespace {

// Above the plies the database probe may use for its capture search.
constexpr int kListingPly = 200;

int TargetResult(StudyGoal goal) { return goal == StudyGoal::Win ? kWhiteWins : kDrawn; }

// A position the results cannot answer counts as not keeping the target, so a move into unknown
// territory is dropped from both sides' lists.
bool Keeps(EndgameResults& results, const Position& after, int side_to_move, int target) {
  const std::optional<int> result = results.WhiteResult(after, side_to_move);
  return result && *result == target;
}

// White's moves after which the result is still the target.
std::vector<ListedMove> KeepingMoves(EndgameResults& results, WorkerTables& tables, const Position& position,
                                     int target, Notation notation) {
  std::vector<ListedMove> keeping;
  // The list is a temporary that lives for the whole loop, so its entries may be moved out; the
  // test reads `move.after` before the move empties the entry.
  for (ListedMove& move : ListMoves(tables, position, kWhite, notation))
    if (Keeps(results, move.after, kBlack, target)) keeping.push_back(std::move(move));
  return keeping;
}

// Black's defence that leaves White a single answer: the first found,
// unless a later one leaves a quiet answer where the first left a capture.
std::optional<ListedMove> SingleAnswerDefence(EndgameResults& results, WorkerTables& tables,
                                              const Position& position, int target, Notation notation) {
  std::optional<ListedMove> chosen;
  bool chosen_answer_captures = false;
  for (ListedMove& defence : ListMoves(tables, position, kBlack, notation)) {
    if (!Keeps(results, defence.after, kWhite, target)) continue;  // a blunder is no defence
    const std::vector<ListedMove> answers = KeepingMoves(results, tables, defence.after, target, notation);
    // No keeping answer is refused here as well as several: the chain needs exactly one.
    if (answers.size() != 1) continue;
    const bool answer_captures = answers.front().capture;
    // With three defences whose single answers are a capture, a capture and a quiet move, the
    // first is chosen, the second is passed over and the third replaces the first. A quiet answer
    // cannot be bettered, so the loop stops there.
    if (!chosen || (chosen_answer_captures && !answer_captures)) {
      chosen = std::move(defence);
      chosen_answer_captures = answer_captures;
      if (!answer_captures) break;
    }
  }
  return chosen;
}

// Tells a finished win from a position where Black can still play but no defence leaves a single
// answer. Only the emptiness of the list counts, so the notation passed does not matter.
bool GameOverForBlack(WorkerTables& tables, const Position& position) {
  if (!HasAnyPiece(position, kBlack)) return true;
  return ListMoves(tables, position, kBlack, Notation::Numeric).empty();
}

struct SeenPosition {
  Position position;
  int side;
};

// The same squares with the other side to move are a different position, so both must agree.
bool SeenBefore(const std::vector<SeenPosition>& seen, const Position& position, int side) {
  return std::any_of(seen.begin(), seen.end(),
                     [&](const SeenPosition& s) { return s.side == side && s.position.SameSquares(position); });
}

}  // namespace

// Overwrites the scratch ply and the one above it on every call. Callers may still call it again
// while looping over an earlier result, as SingleAnswerDefence does through KeepingMoves, because
// the whole list is built first and each entry owns its text and position.
std::vector<ListedMove> ListMoves(WorkerTables& tables, const Position& position, int side, Notation notation) {
  tables.position(kListingPly) = position;
  tables.position(kListingPly)[0] = kBorder;
  tables.SetSideToMove(kListingPly, side);
  GenerateMoveRecords(tables, kListingPly, side);
  std::vector<ListedMove> moves;
  const int count = tables.kvs(kListingPly);
  // Move records are numbered from 1, so the loop runs up to and including the count.
  for (int i = 1; i <= count; ++i) {
    ListedMove move;
    move.text = move_text(tables, kListingPly, i, notation).text;
    move.capture = tables.record(kListingPly, i).captured_count() > 0;
    MakeMoveRecord(tables, kListingPly, i);
    // The move is made onto the next ply, which the next iteration overwrites, so the squares are
    // copied out now.
    move.after = Position::FromSquares(tables.position(kListingPly + 1).Squares());
    moves.push_back(std::move(move));
  }
  return moves;
}

// Each turn picks one move for the side to play, by KeepingMoves for White or SingleAnswerDefence
// for Black, and ends the chain when there is none. A start where White has two keeping moves
// therefore gives an empty text, 0 moves and a length of -1.
StudyChain WalkChain(EndgameResults& results, WorkerTables& tables, const ChainStart& start, StudyGoal goal,
                     Notation notation) {
  const int target = TargetResult(goal);
  StudyChain chain;
  Position current = start.position;
  int side = start.side;
  int full_move = start.full_move;
  // The start is entered first, so a draw chain that returns to it also ends.
  std::vector<SeenPosition> seen{{current, side}};

  // Win chains are not tested for repetition, so this limit is what ends one that keeps finding
  // single moves.
  for (int ply = 0; ply < kMostChainPlies; ++ply) {
    std::optional<ListedMove> move;
    if (side == kWhite) {
      std::vector<ListedMove> keeping = KeepingMoves(results, tables, current, target, notation);
      if (keeping.size() == 1) move = std::move(keeping.front());
    } else {
      // Black has lost: the win is complete and the chain with it.
      if (goal == StudyGoal::Win && GameOverForBlack(tables, current)) break;
      move = SingleAnswerDefence(results, tables, current, target, notation);
    }
    if (!move) break;
    // After the move the other side is to play, hence `-side`. The test comes before the move is
    // recorded, so the repeating move is in neither the text nor the count.
    if (goal == StudyGoal::Draw && SeenBefore(seen, move->after, -side)) break;

    if (side == kWhite) chain.text += std::to_string(full_move) + ".";
    chain.text += move->text + " ";
    current = move->after;
    ++chain.moves;
    // The number goes up after Black's move, so both halves of a full move share it: from move 1,
    // three half-moves are written with the numbers 1 and 2 before White's moves only.
    if (side == kBlack) ++full_move;
    side = -side;
    seen.push_back({current, side});
  }
  chain.end = current;
  return chain;
}

}  // namespace velmora
