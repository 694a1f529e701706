// The move-record generator: every legal move as piece code, from-square,
// to-square and captured squares. It walks each capture square by square,
// records every landing square reached straight after a capture, then
// merges paths that are the same move and keeps the largest captures.
#include <algorithm>

#include "rules/geometry.h"
#include "rules/move_generation.h"

namespace velmora {
namespace {

// A capture path under construction and the paths recorded so far.
// Up to 512 paths are kept; a further one overwrites the last.
class MoveRecordGenerator {
 public:
  MoveRecordGenerator(WorkerTables& tables, int ply, int side)
      : tables_(tables), ply_(ply), side_(side), board_(tables.position(ply)) {
    board_[0] = kBorder;
  }

  void Run() {
    MoveCounts& counts = tables_.count(ply_);
    counts = MoveCounts{};
    BuildPieceLists(tables_, ply_, side_);
    counts.piece_count = tables_.piece_lists[ply_].total_pieces;
    SearchAllCaptures();
    if (path_count_ > 0) {
      DropDuplicatePaths();
      const int n = WriteLargestCaptures(counts);
      counts.capture_count = n;
      counts.kvs = n;
      return;
    }
    const int n = WriteQuietMoves(counts);
    counts.quiet_count = n;
    counts.kvs = n;
  }

 private:
  // Left uninitialised on purpose: 512 of them live in the work area and
  // every field is written before it is read.
  struct Path {
    std::int8_t from;
    std::int8_t to;
    std::int8_t code;
    std::int8_t taken;  // 0 marks a path dropped as a duplicate
    std::int8_t captured[Move::kMaxCaptured];
  };

  // How a king may go on from where it stands.
  enum class KingLeg : std::uint8_t {
    BeforeCapture,  // straight in the direction of its first step
    AfterCapture,   // may turn once, at any square beyond the captured piece
    Turned,         // has turned since the last capture: straight on
  };

  const PieceLists& lists() const { return tables_.piece_lists[ply_]; }

  void SearchAllCaptures() {
    const PieceLists& pieces = lists();
    for (int i = 0; i < pieces.men_count; ++i) {
      const int s = pieces.men[i];
      if (!CanReachOpponent(s)) continue;
      LiftAndSearch(s, /*king=*/false);
    }
    for (int i = 0; i < pieces.king_count; ++i) LiftAndSearch(pieces.kings[i], /*king=*/true);
  }

  // A man more than a row and a half behind the nearest opponent piece
  // cannot start a capture.
  bool CanReachOpponent(int s) const {
    const int nearest = lists().nearest_opponent;
    if (nearest == 0) return false;
    return side_ == kWhite ? s >= nearest - 6 : s <= nearest + 6;
  }

  void LiftAndSearch(int s, bool king) {
    const std::int8_t code = board_[s];
    board_[s] = kEmpty;
    path_.from = static_cast<std::int8_t>(s);
    path_.taken = 0;
    if (king) {
      SearchKing(s, 0, KingLeg::BeforeCapture);
    } else {
      SearchMan(s, 0);
    }
    board_[s] = code;
  }

  bool CanJump(int square, int d) const {
    if (!JumpFits[square][d]) return false;
    const int over = Neighbour[square][d];
    return BelongsTo(board_[over], -side_) && board_[Neighbour[over][d]] == kEmpty && !InPath(over);
  }

  bool InPath(int square) const {
    for (int i = 0; i < path_.taken; ++i)
      if (path_.captured[i] == square) return true;
    return false;
  }

  void SearchMan(int square, int previous) {
    for (int d = 1; d <= 4; ++d) {
      if (previous != 0 && d == Opposite[previous]) continue;
      if (!CanJump(square, d)) continue;
      const int over = Neighbour[square][d];
      PushCapture(over);
      SearchMan(Neighbour[over][d], d);
      --path_.taken;
    }
    if (path_.taken > 0) Record(square, PromotionCode(side_, square));
  }

  void SearchKing(int square, int previous, KingLeg leg) {
    for (int d = 1; d <= 4; ++d) {
      if (previous != 0 && d == Opposite[previous]) continue;
      const bool straight = previous == 0 || d == previous;
      if (leg != KingLeg::AfterCapture && !straight) continue;
      if (CanJump(square, d)) {
        const int over = Neighbour[square][d];
        PushCapture(over);
        SearchKing(Neighbour[over][d], d, KingLeg::AfterCapture);
        --path_.taken;
        continue;
      }
      const int next = Neighbour[square][d];
      if (board_[next] != kEmpty) continue;
      const KingLeg next_leg = leg == KingLeg::AfterCapture && !straight ? KingLeg::Turned : leg;
      SearchKing(next, d, next_leg);
    }
    if (path_.taken > 0 && leg == KingLeg::AfterCapture) Record(square, KingCode(side_));
  }

  void PushCapture(int over) { path_.captured[path_.taken++] = static_cast<std::int8_t>(over); }

  void Record(int to, int code) {
    if (path_count_ < kMaxPaths) ++path_count_;
    Path& path = paths_[path_count_ - 1];
    path = path_;
    path.to = static_cast<std::int8_t>(to);
    path.code = static_cast<std::int8_t>(code);
  }

  static bool SameCapturedSet(const Path& a, const Path& b) {
    for (int i = 0; i < a.taken; ++i)
      if (std::find(b.captured, b.captured + b.taken, a.captured[i]) == b.captured + b.taken) return false;
    return true;
  }

  static bool IsLeadingPart(const Path& shorter, const Path& longer) {
    return std::equal(shorter.captured, shorter.captured + shorter.taken, longer.captured);
  }

  // Paths that are the same move (same start, end and captured set, taken
  // in another order) keep only the later one; a path that another path
  // from the same square merely extends is dropped.
  void DropDuplicatePaths() {
    for (int i = 0; i < path_count_; ++i) {
      Path& earlier = paths_[i];
      for (int j = i + 1; j < path_count_ && earlier.taken > 0; ++j) {
        Path& later = paths_[j];
        if (later.taken == 0) continue;
        if (earlier.taken == later.taken) {
          if (earlier.from == later.from && earlier.to == later.to && SameCapturedSet(earlier, later)) earlier.taken = 0;
        } else if (earlier.from == later.from) {
          Path& shorter = earlier.taken < later.taken ? earlier : later;
          const Path& longer = earlier.taken < later.taken ? later : earlier;
          if (IsLeadingPart(shorter, longer)) shorter.taken = 0;
        }
      }
    }
  }

  int WriteLargestCaptures(MoveCounts& counts) {
    int most = 0;
    for (int i = 0; i < path_count_; ++i) most = std::max<int>(most, paths_[i].taken);
    int n = 0;
    for (int i = 0; i < path_count_; ++i) {
      const Path& path = paths_[i];
      if (path.taken != most || most == 0) continue;
      if (n == kMaxMoveRecords) {
        counts.overflow = true;
        break;
      }
      Move& move = tables_.record(ply_, ++n);
      move = Move{};
      move.fields[Move::kCodeField] = path.code;
      move.fields[Move::kFromField] = path.from;
      move.fields[Move::kToField] = path.to;
      for (int k = 0; k < path.taken; ++k) move.fields[Move::kFirstCapturedField + k] = path.captured[k];
      move.fields[Move::kUsedFieldsField] = 3 + path.taken;
    }
    return n;
  }

  int WriteQuietMoves(MoveCounts& counts) {
    int n = 0;
    auto add = [&](int from, int to, int code) {
      if (n == kMaxMoveRecords) {
        counts.overflow = true;
        return;
      }
      Move& move = tables_.record(ply_, ++n);
      move = Move{};
      move.fields[Move::kCodeField] = code;
      move.fields[Move::kFromField] = from;
      move.fields[Move::kToField] = to;
    };
    const PieceLists& pieces = lists();
    const int first = side_ == kWhite ? kUpLeft : kDownRight;
    for (int i = 0; i < pieces.men_count; ++i) {
      const int s = pieces.men[i];
      for (int d = first; d <= first + 1; ++d) {
        const int to = Neighbour[s][d];
        if (to != 0 && board_[to] == kEmpty) add(s, to, PromotionCode(side_, to));
      }
    }
    for (int i = 0; i < pieces.king_count; ++i) {
      const int s = pieces.kings[i];
      for (int d = 1; d <= 4; ++d)
        for (int to = Neighbour[s][d]; to != 0 && board_[to] == kEmpty; to = Neighbour[to][d]) add(s, to, KingCode(side_));
    }
    return n;
  }

  static constexpr int kMaxPaths = 512;

  WorkerTables& tables_;
  const int ply_;
  const int side_;
  Position board_;
  Path path_;
  int path_count_ = 0;
  Path paths_[kMaxPaths];
};

}  // namespace

void GenerateMoveRecords(WorkerTables& tables, int ply, int side) {
  MoveRecordGenerator generator(tables, ply, side);
  generator.Run();
  tables.form[ply] = ListForm::Records;
}

}  // namespace velmora
