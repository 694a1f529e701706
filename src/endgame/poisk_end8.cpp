// The 8-piece probe: the flat branch, the packed and plain branch with its
// capture resolution and child evaluation, and the distance mode.
#include "endgame/poisk_end8.h"

#include <cstdlib>
#include <optional>

#include "endgame/digit_tables.h"
#include "endgame/index_end8.h"
#include "endgame/scope.h"
#include "endgame/value_probes.h"
#include "records/notation.h"
#include "rules/move_execution.h"
#include "rules/move_generation.h"

namespace velmora {
namespace {

// Scratch plies start here; scores count plies from there instead of 1.
constexpr int kScratchStart = 246;
// Child evaluation stops looking deeper between these plies.
constexpr int kDeepestChildPly = 80;

struct MoveScore {
  int score = 0;
  int from = 0;
  int to = -1;
};

class Prober {
 public:
  Prober(EndgameFiles& db, WorkerTables& tables) : db_(db), t_(tables) {}

  std::optional<MoveScore> Flat(int ply, int side, bool want_move);
  std::optional<MoveScore> Block(int ply, int side, bool want_move);

 private:
  std::optional<MoveScore> DistanceMode(int ply, int side);
  std::optional<MoveScore> BestFlatChild(int ply, int side);
  std::optional<MoveScore> CaptureResolution(int ply, int side);
  std::optional<MoveScore> BestChild(int ply, int side, int start, bool repetition_is_draw, bool stop_on_win);
  std::optional<int> ChildEvaluation(int ply, int side);

  // The position's place in the flat file; not indexed when its class
  // failed its check.
  Index8 IndexUsable(const Position& position, int side) {
    Index8 index = index_end8(position, side, db_.classes());
    if (index.indexed && !db_.ValuesUsable(index.class_key)) index.indexed = false;
    return index;
  }

  // The plies above `ply` must exist for a move to be tried there.
  static bool CanDescend(int ply) { return ply + 2 < kListPlies; }
  void MakeMove(int ply, int index);
  void MakeAndGenerateReplies(int ply, int index, int side);
  void TakeMove(MoveScore& best, int ply, int index, int score);
  bool RepeatsEarlierPly(int ply, int first, int last) const;
  int NoMoveScore(int ply, int k, int side) const;
  bool DistanceCovers(const PieceCounts& counts, bool seven_rule) const;

  EndgameFiles& db_;
  WorkerTables& t_;
};

void Prober::MakeMove(int ply, int index) {
  if (t_.form[ply] == ListForm::Records) {
    t_.position(ply + 1)[0] = kBorder;
    MakeMoveRecord(t_, ply, index);
  } else {
    MakeSuccessor(t_, ply, index);
  }
}

void Prober::MakeAndGenerateReplies(int ply, int index, int side) {
  MakeMove(ply, index);
  GenerateSuccessors(t_, ply + 1, -side);
}

void Prober::TakeMove(MoveScore& best, int ply, int index, int score) {
  best.score = score;
  if (t_.form[ply] == ListForm::Records) {
    best.from = t_.record(ply, index).from();
    best.to = t_.record(ply, index).to();
  } else {
    const MoveTextResult squares = move_text(t_, ply, index, Notation::Numeric);
    best.from = squares.start;
    best.to = squares.end;
  }
}

bool Prober::RepeatsEarlierPly(int ply, int first, int last) const {
  for (int p = first; p <= last; ++p)
    if (t_.position(p).SameSquares(t_.position(ply))) return true;
  return false;
}

// A loss for `side`, nearer the root more extreme (a win in the give-away game).
int Prober::NoMoveScore(int ply, int k, int side) const {
  const int base = (ply - k - 29999) * side;
  return db_.giveaway ? -base : base;
}

// The distance file answers for positions up to its limit; with limit 7,
// seven pieces only when one side has exactly one piece more.
bool Prober::DistanceCovers(const PieceCounts& c, bool seven_rule) const {
  if (!db_.distance) return false;
  const int limit = db_.distance_limit();
  const int pieces = c.total();
  if (!seven_rule || limit != 7) return pieces <= limit;
  return pieces < 7 || (pieces == 7 && std::abs(c.white() - c.black()) == 1);
}

// Flat, distance mode: the move to the child whose distance is best.
std::optional<MoveScore> Prober::DistanceMode(int ply, int side) {
  MoveScore best{side * -kInfinity, 0, -1};
  for (int i = 1; i <= t_.kvs(ply); ++i) {
    // A child's distance byte needs its squares only, not its moves:
    // generating them took most of the time of this mode.
    MakeMove(ply, i);
    const std::optional<int> d = distance_end8(db_, t_, ply + 1, -side);
    if (!d) return std::nullopt;
    if (side * best.score < side * *d) TakeMove(best, ply, i, *d);
  }
  return best;
}

// The score of a position one colour has lost entirely.
int OneColourScore(const PieceCounts& c, bool giveaway) {
  const int score = c.white() == 0 ? -kDatabaseWin : kDatabaseWin;
  return giveaway ? -score : score;
}

// Flat, with a move: every child read straight from the file.
std::optional<MoveScore> Prober::BestFlatChild(int ply, int side) {
  const int k = ply > kScratchStart ? kScratchStart : 1;
  MoveScore best{side * (ply - k - 30001), 0, -1};
  for (int i = 1; i <= t_.kvs(ply); ++i) {
    MakeAndGenerateReplies(ply, i, side);
    const Index8 child = IndexUsable(t_.position(ply + 1), -side);
    int d = 0;
    if (child.counts.white() == 0 || child.counts.black() == 0) {
      d = OneColourScore(child.counts, db_.giveaway);
    } else {
      if (!child.indexed) return std::nullopt;
      const std::optional<std::int8_t> byte = db_.flat->ReadDirect(child.address);
      if (!byte) return std::nullopt;
      d = -TernaryDigit(*byte, child.address.digit) * side * kDatabaseWin;
    }
    if (side * best.score < side * d) TakeMove(best, ply, i, d);
  }
  return best;
}

std::optional<MoveScore> Prober::Flat(int ply, int side, bool want_move) {
  const Index8 index = IndexUsable(t_.position(ply), side);
  if (DistanceCovers(index.counts, true) && CanDescend(ply)) {
    if (std::optional<MoveScore> best = DistanceMode(ply, side)) return best;
  }
  // Outside the 8-piece scope (the scope test, answered from the index).
  const int pieces = index.counts.total();
  const bool one_colour = index.counts.white() == 0 || index.counts.black() == 0;
  if (pieces < 1 || pieces > kMaxPieces8 || (!one_colour && !index.indexed)) return std::nullopt;

  MoveScore result;
  if (!one_colour) {
    bool hit = false;
    const std::optional<std::int8_t> byte = db_.flat->ReadBuffered(index.address, hit);
    if (!byte) {
      db_.DropBase8("num_block2=" + std::to_string(index.address.block));
      return std::nullopt;
    }
    if (hit) ++db_.counters.flat_hits;
    ++db_.counters.class_probes8[static_cast<std::size_t>(index.class_key)];
    result.score = TernaryDigit(*byte, index.address.digit) * side * kDatabaseWin;
  } else {
    result.score = OneColourScore(index.counts, db_.giveaway);
  }
  ++db_.counters.probes8;

  if (want_move && CanDescend(ply)) {
    // A child outside the file leaves the position's own value, without a move.
    if (std::optional<MoveScore> best = BestFlatChild(ply, side)) result = *best;
  }
  return result;
}

// The best of the moves of `ply` by their child evaluations, from `start`.
std::optional<MoveScore> Prober::BestChild(int ply, int side, int start, bool repetition_is_draw, bool stop_on_win) {
  const int k = ply < 242 ? 1 : kScratchStart;
  MoveScore best{start, 0, -1};
  for (int i = 1; i <= t_.kvs(ply); ++i) {
    MakeAndGenerateReplies(ply, i, side);
    int d = 0;
    if (!(repetition_is_draw && RepeatsEarlierPly(ply + 1, k, ply - 1))) {
      const std::optional<int> child = ChildEvaluation(ply + 1, -side);
      if (!child) return std::nullopt;
      d = *child;
    }
    if (side * d > side * best.score) TakeMove(best, ply, i, d);
    if (stop_on_win && side * d > kProvenResult) break;
  }
  return best;
}

std::optional<int> Prober::ChildEvaluation(int ply, int side) {
  const int k = ply < 242 ? 1 : kScratchStart;
  const int base = (ply - k - 29999) * side;
  if (t_.kvs(ply) == 0) return db_.giveaway ? -base : base;
  const Position& position = t_.position(ply);
  const PieceCounts counts = CountPieces(position);
  if (DistanceCovers(counts, false)) {
    const std::optional<int> d = distance_end8(db_, t_, ply, side);
    if (!d) return std::nullopt;
    if (*d > 0) return *d + k - ply - 1;
    if (*d < 0) return *d + ply - k + 1;
    return 0;
  }
  if (ply > kDeepestChildPly && ply < kScratchStart) return 0;
  const bool opponent_threatens = db_.db_end_version > 2 && HasCapture(position, -side);
  if (t_.count(ply).capture_count >= 1 || opponent_threatens) {
    // The last scratch plies leave no room to look further.
    if (!CanDescend(ply)) return 0;
  }
  if (t_.count(ply).capture_count >= 1) {
    const std::optional<MoveScore> best = BestChild(ply, side, base, false, false);
    if (!best) return std::nullopt;
    return best->score;
  }
  if (opponent_threatens) {
    const int start = side * (ply >= 242 ? ply - 30245 : ply - 30000);
    const std::optional<MoveScore> best = BestChild(ply, side, start, true, true);
    if (!best) return std::nullopt;
    return best->score;
  }
  const std::optional<int> v = value_end8(db_, t_, ply, side);
  if (!v) return std::nullopt;
  return *v * kDatabaseWin;
}

// Captures pending at the probed ply itself: the child evaluation's
// search, keeping the move, then the distance file's word when it covers
// the position.
std::optional<MoveScore> Prober::CaptureResolution(int ply, int side) {
  const int k = ply > 241 ? kScratchStart : 1;
  const int base = (ply - k - 29999) * side;
  const Position& position = t_.position(ply);
  std::optional<MoveScore> result;
  const bool opponent_threatens = db_.db_end_version > 2 && HasCapture(position, -side);
  if (t_.kvs(ply) == 0) {
    result = MoveScore{NoMoveScore(ply, k, side), 0, -1};
  } else if ((t_.count(ply).capture_count >= 1 || opponent_threatens) && !CanDescend(ply)) {
    return std::nullopt;
  } else if (t_.count(ply).capture_count >= 1) {
    result = BestChild(ply, side, base, false, false);
  } else if (opponent_threatens) {
    result = BestChild(ply, side, side * (ply >= 242 ? ply - 30245 : ply - 30000), true, true);
  } else {
    const std::optional<int> v = value_end8(db_, t_, ply, side);
    if (v) result = MoveScore{*v * kDatabaseWin, 0, -1};
  }
  if (!result) return std::nullopt;
  if (DistanceCovers(CountPieces(position), false)) {
    const std::optional<int> d = distance_end8(db_, t_, ply, side);
    if (!d) return std::nullopt;
    result->score = *d == 0 ? 0 : *d > 0 ? *d - ply + 1 : ply + *d - 1;
    if (ply >= 96 && ply <= 109) {
      result->score = 0;
      ++db_.counters.distance_cleared;
    }
  }
  return result;
}

std::optional<MoveScore> Prober::Block(int ply, int side, bool want_move) {
  const int k = ply > 241 ? kScratchStart : 1;
  const Position& position = t_.position(ply);
  std::optional<MoveScore> result;
  if (t_.count(ply).capture_count >= 1) return CaptureResolution(ply, side);
  if (db_.db_end_version <= 2) {
    const std::optional<int> v = value_end8(db_, t_, ply, side);
    if (!v) return std::nullopt;
    return MoveScore{*v, 0, -1};
  }
  if (!HasAnyPiece(position, -side) || HasCapture(position, -side)) {
    result = CaptureResolution(ply, side);
  } else if (const std::optional<int> v = value_end8(db_, t_, ply, side)) {
    result = MoveScore{*v, 32, -1};
  }
  if (!result) return std::nullopt;
  if (want_move && CanDescend(ply)) {
    if (std::optional<MoveScore> best = BestChild(ply, side, side * (ply - k - 30002), false, false)) result = *best;
  }
  return result;
}

}  // namespace

Probe8Result poisk_end8(EndgameFiles& db, WorkerTables& tables, int ply, int side, Probe8Request request) {
  Probe8Result result;
  if (tables.kvs(ply) == 0) {
    // The side to move has lost (won, in the give-away game), file or not.
    result.answered = true;
    result.score = request.refine ? -side : -side * kDatabaseWin;
    if (db.giveaway) result.score = -result.score;
    return result;
  }
  if (!db.endgames_db || !db.base8_present()) return result;

  Prober prober(db, tables);
  if (db.form == Base8Form::Flat) {
    const std::optional<MoveScore> flat = prober.Flat(ply, side, request.want_move);
    if (!flat) {
      result.score = kNotInFlatDatabase;
      return result;
    }
    return Probe8Result{true, flat->score, flat->from, flat->to};
  }

  const std::optional<MoveScore> block = prober.Block(ply, side, request.want_move);
  if (!block) return result;
  result = Probe8Result{true, block->score, block->from, block->to};
  const bool refine = request.refine && !db.game_analysis && db.move_choice != nullptr;
  const int magnitude = std::abs(result.score);
  if (refine && (magnitude <= 1 || magnitude == kDatabaseWin)) {
    const int value = magnitude == kDatabaseWin ? result.score / kDatabaseWin : result.score;
    const EndgameMoveChoice::Choice choice = db.move_choice->Choose(db, tables, ply, side, value);
    result.score = choice.score;
    result.from = choice.from;
    result.to = choice.to;
  } else if (magnitude <= 1) {
    result.score *= kDatabaseWin;
  }
  return result;
}

}  // namespace velmora
