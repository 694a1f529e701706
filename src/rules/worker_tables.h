// Per-ply storage of one search context: one position, one move list in
// both forms, counts and piece lists for every ply. Allocated once and
// reused, so that move generation and making moves never allocate.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "rules/position.h"

namespace velmora {

// Capacities of the per-context tables.
inline constexpr int kPositionPlies = 367;     // plies 0..366
inline constexpr int kListPlies = 267;         // plies 0..266
inline constexpr int kMaxSuccessors = 512;     // successor entries 1..512
inline constexpr int kMaxMoveRecords = 128;    // move records 1..128
inline constexpr int kPieceListRow = 27;
// Plies from 246 up serve as scratch positions outside the search
// (notation, reading and writing games, database windows).
inline constexpr int kScratchPly = 246;

// One legal move in record form: 32 signed 32-bit fields.
//   0 code of the moving piece after the move (promotion included)
//   1 from-square, 2 to-square
//   3..24 captured squares in capture order (field 3 is 0 for a quiet move)
//   25 number of used fields for a capture: 3 + number of captured pieces
struct Move {
  static constexpr int kCodeField = 0;
  static constexpr int kFromField = 1;
  static constexpr int kToField = 2;
  static constexpr int kFirstCapturedField = 3;
  static constexpr int kMaxCaptured = 22;
  static constexpr int kUsedFieldsField = 25;

  std::array<std::int32_t, 32> fields{};

  int code() const { return fields[kCodeField]; }
  int from() const { return fields[kFromField]; }
  int to() const { return fields[kToField]; }
  int captured_count() const { return fields[kUsedFieldsField] >= 3 ? fields[kUsedFieldsField] - 3 : 0; }
  int captured(int i) const { return fields[kFirstCapturedField + i]; }
};

// Counts of one ply's move list. When capture_count >= 1 every entry is a
// capture; kvs is the number of legal moves.
struct MoveCounts {
  std::int32_t capture_count = 0;
  std::int32_t quiet_count = 0;
  std::int32_t kvs = 0;
  std::int32_t piece_count = 0;  // pieces of both sides on the board
  // Set when the position had more moves than the list holds; the list
  // then keeps the first entries only (see the generators).
  bool overflow = false;
};

// Which generator filled a ply's list last.
enum class ListForm : std::uint8_t { None, Successors, Records };

// Piece lists of the side to move, rebuilt by the move-record generator.
struct PieceLists {
  std::array<std::int8_t, kPieceListRow> men{};    // squares 1.., then 0
  std::array<std::int8_t, kPieceListRow> kings{};  // squares 1.., then 0
  std::int32_t men_count = 0;
  std::int32_t king_count = 0;
  std::int32_t total_pieces = 0;     // both sides
  std::int32_t nearest_opponent = 0; // White: lowest black square; Black: highest white square
};

struct WorkerTables {
  // Printed in protocol lines; the program uses context 1 throughout.
  int num_processor = 1;

  std::array<Position, kPositionPlies> positions{};
  std::array<std::array<Position, kMaxSuccessors + 1>, kListPlies> successors{};
  std::array<std::array<Move, kMaxMoveRecords + 1>, kListPlies> records{};
  std::array<MoveCounts, kListPlies> counts{};
  std::array<ListForm, kListPlies> form{};
  std::array<PieceLists, kListPlies> piece_lists{};

  // Side to move of every ply, +1 or -1.
  std::array<std::int8_t, kPositionPlies> colxod{};

  // Moves made in successor form (statistics and speed figures).
  std::uint64_t kxod = 0;

  // The tables are large (about 12 MB): always create them on the heap.
  static std::unique_ptr<WorkerTables> Create() { return std::make_unique<WorkerTables>(); }

  Position& position(int ply) { return positions[ply]; }
  const Position& position(int ply) const { return positions[ply]; }
  Position& successor(int ply, int index) { return successors[ply][index]; }
  const Position& successor(int ply, int index) const { return successors[ply][index]; }
  Move& record(int ply, int index) { return records[ply][index]; }
  const Move& record(int ply, int index) const { return records[ply][index]; }
  MoveCounts& count(int ply) { return counts[ply]; }
  const MoveCounts& count(int ply) const { return counts[ply]; }
  int kvs(int ply) const { return count(ply).kvs; }
  int side_to_move(int ply) const { return colxod[ply]; }

  // Sets the side to move of `ply` and alternates it over the plies above,
  // as the search expects.
  void SetSideToMove(int ply, int side) {
    for (int p = ply; p < kPositionPlies; ++p) colxod[p] = static_cast<std::int8_t>((p - ply) % 2 == 0 ? side : -side);
    if (ply > 0) colxod[ply - 1] = static_cast<std::int8_t>(-side);
  }
};

}  // namespace velmora
