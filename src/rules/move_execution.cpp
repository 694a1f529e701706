/*
 * Turns an entry of a ply's move list into the position one ply deeper, and tests whether a
 * position already occurred twice. The ply's capture_count decides how an entry is decoded, so the
 * list must still be in the form the called function reads. The source ply is only read, so a
 * caller can try its moves in turn, each overwriting ply + 1.
 */
#include "rules/move_execution.h"

#include <cstring>

namespace velmora {

void MakeSuccessor(WorkerTables& tables, int ply, int index) {
  ++tables.kxod;
  Position& next = tables.position(ply + 1);
  const Position& entry = tables.successor(ply, index);
  if (tables.count(ply).capture_count >= 1) {
    next = entry;  // a capture entry already is the position after the move
    return;
  }
  next = tables.position(ply);
  // A quiet entry with bytes 33..35 holding 9, 13, 1 empties square 9 and puts a white man on 13.
  next[entry[kCaptureEndByte]] = kEmpty;
  next[entry[kCaptureEndByte + 1]] = entry[kCaptureEndByte + 2];
}

void MakeMoveRecord(WorkerTables& tables, int ply, int index) {
  Position& next = tables.position(ply + 1);
  const Position& current = tables.position(ply);
  std::memcpy(&next.bytes[1], &current.bytes[1], kSquareCount);
  const Move& move = tables.record(ply, index);
  // The start is emptied before the end is written, because a circular capture may finish where it
  // began.
  next[move.from()] = kEmpty;
  next[move.to()] = static_cast<std::int8_t>(move.code());
  // The used-field count is 3 plus the pieces taken, so 4 means one captured piece.
  if (tables.count(ply).capture_count >= 1 && move.fields[Move::kUsedFieldsField] >= 4) {
    for (int f = Move::kFirstCapturedField; f < move.fields[Move::kUsedFieldsField]; ++f) next[move.fields[f]] = kEmpty;
  }
}

Position ResultOfSuccessor(const WorkerTables& tables, int ply, int index) {
  const Position& entry = tables.successor(ply, index);
  if (tables.count(ply).capture_count >= 1) return entry;
  Position result = tables.position(ply);
  result[entry[kCaptureEndByte]] = kEmpty;
  result[entry[kCaptureEndByte + 1]] = entry[kCaptureEndByte + 2];
  return result;
}

RepetitionResult IsRepetition(const WorkerTables& tables, int ply, int side, const RepetitionScope& scope) {
  RepetitionResult result;
  if (scope.giveaway) return result;
  const Position& current = tables.position(ply);
  int count = 0;
  // Steps of two keep the same side to move: from ply 7 this looks at 5, 3 and 1.
  for (int p = ply - 2; p >= 1; p -= 2) {
    if (!tables.position(p).SameSquares(current)) continue;
    if (++count == 2) {
      result.found = true;
      result.code = kRepetitionDrawCode;
      result.earlier_occurrences = count;
      return result;
    }
  }
  if (!scope.skip_history && scope.history != nullptr) {
    for (int j = scope.history->FullMoveCount(); j >= 1; --j) {
      const BoardSquares* earlier = scope.history->SquaresBefore(j, side);
      if (earlier == nullptr || !current.SameSquares(*earlier)) continue;
      // The count carries over from the search path, so one match there and one here are enough.
      if (++count == 2) {
        result.found = true;
        result.code = kRepetitionDrawCode;
        result.from_history = true;
        result.earlier_occurrences = count;
        scope.history->MarkRepetitionFound();
        return result;
      }
    }
  }
  result.earlier_occurrences = count;
  return result;
}

}  // namespace velmora
