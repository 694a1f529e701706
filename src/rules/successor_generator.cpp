// The successor generator: every legal move as the position it produces.
// This is the form the search walks, so it is written for speed: fixed work
// areas, no allocation, and men searched for captures only when the test of
// all men at once says they have an immediate jump.
#include <algorithm>
#include <bit>
#include <cstdint>

#include "rules/geometry.h"
#include "rules/move_generation.h"
#include "rules/square_sets.h"

namespace velmora {
namespace {

// The side is a template argument: the generator runs at every node of the
// search, and fixing the side lets ownership tests and scan order compile
// to plain comparisons.
template <int kSide>
class SuccessorGenerator {
 public:
  SuccessorGenerator(WorkerTables& tables, int ply)
      : entries_(tables.successors[ply].data()),
        counts_(tables.count(ply)),
        work_(tables.position(ply)) {
    work_[0] = kBorder;
  }

  void Run(GenerationMode mode) {
    counts_ = MoveCounts{};
    if (!ScanBoard()) return;  // no piece of the side to move: no moves
    if (mode != GenerationMode::QuietOnly) {
      GenerateCaptures();
      if (stored_ > 0) {
        KeepLargestCaptures();
        counts_.capture_count = stored_;
        counts_.kvs = stored_;
        return;
      }
    }
    if (mode != GenerationMode::CapturesOnly) {
      GenerateQuietMoves();
      counts_.quiet_count = stored_;
      counts_.kvs = stored_;
    }
  }

 private:
  static bool IsOpponentPiece(int code) { return BelongsTo(code, -kSide); }

  // Counts the pieces of both sides and notes the squares of the side to
  // move; false when that side has no piece.
  bool ScanBoard() {
    sets_ = ReadBoardSets(work_);
    counts_.piece_count = std::popcount(sets_.occupied);
    own_squares_ = sets_.of(kSide);
    return own_squares_ != 0;
  }

  // White's pieces are visited from the highest square down, Black's from
  // the lowest up: the order in which moves come out.
  template <typename Visit>
  void ForEachSquareIn(SquareSet squares, Visit visit) const {
    for (SquareSet left = squares; left != 0;) {
      const int bit = kSide == kWhite ? 31 - std::countl_zero(left) : std::countr_zero(left);
      left &= ~(std::uint32_t{1} << bit);
      visit(bit + 1);
    }
  }

  // ---- Captures -------------------------------------------------------

  // Kings are always searched; a man only when it has an immediate jump.
  void GenerateCaptures() {
    const SquareSet kings = own_squares_ & sets_.kings;
    const SquareSet men = own_squares_ & ~sets_.kings;
    const SquareSet jumping_men = PiecesWithShortJump(men, sets_.occupied & ~own_squares_, sets_.empty());
    if ((kings | jumping_men) == 0) return;
    if (kings != 0) std::fill(std::begin(marked_), std::end(marked_), false);
    ForEachSquareIn(kings | jumping_men, [&](int s) {
      if (IsMan(work_[s])) {
        SearchManCaptures(LiftedFrom(s), s, 0, 0);
      } else {
        SearchKingCaptures(LiftedFrom(s), s, 0, 0);
      }
    });
  }

  // The board with the capturing piece lifted (its square counts as empty)
  // and a clean capture description.
  Position LiftedFrom(int s) const {
    Position start = work_;
    start[s] = kEmpty;
    std::fill(start.bytes.begin() + kCaptureEndByte, start.bytes.end(), std::int8_t{0});
    return start;
  }

  bool AlreadyCaptured(int square, int taken) const {
    for (int i = 0; i < taken; ++i)
      if (captured_[i] == square) return true;
    return false;
  }

  // A man jumps in short jumps; captured pieces stay on the board until the
  // move is complete, so a piece taken earlier must not be jumped again.
  // Coming back to one needs a cycle of four jumps, so the list is only
  // consulted after more than three captures.
  void SearchManCaptures(const Position& position, int square, int last_direction, int taken) {
    bool continued = false;
    const auto& directions = NextDirections[last_direction];
    for (int i = 1; i <= 4; ++i) {
      const int d = directions[i];
      if (d == 0) break;
      const int over = Neighbour[square][d];
      if (!IsOpponentPiece(position[over])) continue;
      const int land = Neighbour[over][d];
      if (land == 0 || position[land] != kEmpty) continue;
      if (taken > 3 && AlreadyCaptured(over, taken)) continue;
      Position next = position;
      next[square] = kEmpty;
      next[land] = static_cast<std::int8_t>(ManCode(kSide));  // still a man in mid-capture
      captured_[taken] = static_cast<std::int8_t>(over);
      SearchManCaptures(next, land, d, taken + 1);
      continued = true;
    }
    if (!continued && taken > 0) {
      StoreCapture(position, square, PromotionCode(kSide, square), taken);
    }
  }

  // A king flies. A captured piece is replaced at once by the border code,
  // so it blocks like the edge of the board and cannot be taken twice.
  // In the direction of the last capture the king steps one square at a
  // time, so that every landing square beyond the captured piece becomes a
  // node of its own from which the perpendicular directions are tried.
  void SearchKingCaptures(const Position& position, int square, int last_direction, int taken) {
    bool continued = false;
    const auto& directions = NextDirections[last_direction];
    for (int i = 1; i <= 4; ++i) {
      const int d = directions[i];
      if (d == 0) break;
      int target = Neighbour[square][d];
      if (d == last_direction) {
        if (position[target] == kEmpty) {
          SearchKingCaptures(position, target, d, taken);
          continued = true;
          continue;
        }
      } else {
        while (position[target] == kEmpty) target = Neighbour[target][d];  // square 0 reads as border
      }
      if (!IsOpponentPiece(position[target])) continue;
      const int land = Neighbour[target][d];
      if (land == 0 || position[land] != kEmpty) continue;
      Position next = position;
      next[target] = kBorder;
      captured_[taken] = static_cast<std::int8_t>(target);
      marked_[target] = false;
      SearchKingCaptures(next, land, d, taken + 1);
      continued = true;
    }
    if (!continued && taken > 0) EndKingSequence(position, square, last_direction, taken);
  }

  // The king's sequence ends on `square`; the empty squares passed since
  // the last captured piece are landing squares of the same sequence.
  // A mark on the last captured piece means a longer sequence through it
  // has been stored already, which makes this one shorter than the best.
  void EndKingSequence(const Position& position, int square, int last_direction, int taken) {
    if (marked_[captured_[taken - 1]]) return;
    const int king = KingCode(kSide);
    StoreCapture(position, square, king, taken);
    const int back = Opposite[last_direction];
    for (int s = Neighbour[square][back]; s != 0 && position[s] == kEmpty; s = Neighbour[s][back]) {
      StoreCapture(position, s, king, taken);
    }
    for (int i = 0; i + 1 < taken; ++i) marked_[captured_[i]] = true;
  }

  void StoreCapture(const Position& position, int final_square, int code, int taken) {
    if (stored_ == kMaxSuccessors && !MakeRoomFor(taken)) {
      counts_.overflow = true;
      return;
    }
    ++stored_;
    Position& entry = entries_[stored_];
    entry = position;
    for (int i = 0; i < taken; ++i) {
      entry[captured_[i]] = kEmpty;
      entry[kCapturedBytes + i] = captured_[i];
    }
    entry[final_square] = static_cast<std::int8_t>(code);
    entry[kCaptureEndByte] = static_cast<std::int8_t>(final_square);
    taken_[stored_] = static_cast<std::int8_t>(taken);
  }

  // The list is full: drop the entries that take fewer pieces than the
  // newcomer (they can never be legal) and report whether room was made.
  bool MakeRoomFor(int taken) {
    int kept = 0;
    for (int i = 1; i <= stored_; ++i) {
      if (taken_[i] < taken) continue;
      ++kept;
      if (kept != i) {
        entries_[kept] = entries_[i];
        taken_[kept] = taken_[i];
      }
    }
    stored_ = kept;
    return stored_ < kMaxSuccessors;
  }

  // Only the sequences that take the most pieces are legal; the others are
  // dropped and the rest keep their order.
  void KeepLargestCaptures() {
    int most = 0;
    for (int i = 1; i <= stored_; ++i) most = std::max<int>(most, taken_[i]);
    int kept = 0;
    for (int i = 1; i <= stored_; ++i) {
      if (taken_[i] != most) continue;
      ++kept;
      if (kept != i) entries_[kept] = entries_[i];
    }
    stored_ = kept;
  }

  // ---- Quiet moves ----------------------------------------------------

  void GenerateQuietMoves() {
    const int forward_first = kSide == kWhite ? kUpLeft : kDownRight;
    const int forward_second = kSide == kWhite ? kUpRight : kDownLeft;
    ForEachSquareIn(own_squares_, [&](int s) {
      if (IsMan(work_[s])) {
        AddManStep(s, forward_first);
        AddManStep(s, forward_second);
      } else {
        for (int d = 1; d <= 4; ++d)
          for (int to = Neighbour[s][d]; to != 0 && work_[to] == kEmpty; to = Neighbour[to][d])
            StoreQuiet(s, to, KingCode(kSide));
      }
    });
  }

  void AddManStep(int from, int direction) {
    const int to = Neighbour[from][direction];
    if (to != 0 && work_[to] == kEmpty) StoreQuiet(from, to, PromotionCode(kSide, to));
  }

  void StoreQuiet(int from, int to, int code) {
    if (stored_ == kMaxSuccessors) {
      counts_.overflow = true;
      return;
    }
    Position& entry = entries_[++stored_];
    entry[kCaptureEndByte] = static_cast<std::int8_t>(from);
    entry[kCaptureEndByte + 1] = static_cast<std::int8_t>(to);
    entry[kCaptureEndByte + 2] = static_cast<std::int8_t>(code);
  }

  Position* const entries_;
  MoveCounts& counts_;
  Position& work_;
  BoardSets sets_;
  SquareSet own_squares_ = 0;
  int stored_ = 0;
  // Work areas; written before they are read, so left uninitialised.
  std::int8_t captured_[kMaxCapturedInRecord];
  std::int8_t taken_[kMaxSuccessors + 1];
  bool marked_[kSquareCount + 1];
};

}  // namespace

void GenerateSuccessors(WorkerTables& tables, int ply, int side, GenerationMode mode) {
  if (side == kWhite) {
    SuccessorGenerator<kWhite>(tables, ply).Run(mode);
  } else {
    SuccessorGenerator<kBlack>(tables, ply).Run(mode);
  }
  tables.form[ply] = ListForm::Successors;
}

}  // namespace velmora
