// Chains of single moves: from a won (or drawn) position White must find
// the one move that keeps the result at every turn, while Black picks a
// defence that leaves White exactly one answer. The longer such a chain,
// the better the position serves as a study.
#pragma once

#include <string>
#include <vector>

#include "analysis/study_results.h"
#include "records/notation.h"
#include "rules/position.h"
#include "rules/worker_tables.h"

namespace velmora {

enum class StudyGoal { Win, Draw };

// A legal move with the position it leads to.
struct ListedMove {
  Position after;
  std::string text;
  bool capture = false;
};

// The legal moves of `side` in `position` (one entry for captures that
// take the same pieces the same way), listed on a scratch ply of `tables`.
std::vector<ListedMove> ListMoves(WorkerTables& tables, const Position& position, int side, Notation notation);

struct StudyChain {
  int moves = 0;       // half-moves played along the chain
  std::string text;    // "1.c3-d4 f6-g5 2.d4-e5 ..."
  Position end;        // where the chain stopped
  // The chain length: the plies walked (the positions stood on, the last
  // included) less 2.
  int length() const { return moves - 1; }
};

struct ChainStart {
  Position position;
  int side = kWhite;
  int full_move = 1;  // the number the first White move is written with
};

inline constexpr int kMostChainPlies = 200;

// Walks the chain from `start`. White (the side that keeps the result)
// plays when exactly one move keeps it; Black plays the first defence
// after which White has exactly one move that keeps it, preferring one
// whose answer is not a capture. Win chains end when Black has no piece or
// no move left; draw chains when a position of the chain would come again.
StudyChain WalkChain(EndgameResults& results, WorkerTables& tables, const ChainStart& start, StudyGoal goal,
                     Notation notation);

}  // namespace velmora
