// Recording a half-move into the game record and taking one back.
#include <algorithm>

#include "records/game_record.h"
#include "shell/protocol_sink.h"

namespace velmora {

namespace {

// Clears the recording flag however the recording ends.
class RecordingGuard {
 public:
  explicit RecordingGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~RecordingGuard() { flag_ = false; }
  RecordingGuard(const RecordingGuard&) = delete;
  RecordingGuard& operator=(const RecordingGuard&) = delete;

 private:
  bool& flag_;
};

bool pair_in_range(int full_move) { return full_move >= 1 && full_move <= kMaxFullMoves; }

MovePair& pair_at(GameRecord& record, int full_move) { return record.pairs[static_cast<std::size_t>(full_move)]; }

// Stores `squares` as the position before the half-move of `side` in pair
// `full_move`, and empties the half that follows it: what followed belongs
// to a line that is no longer played.
void store_position_before(GameRecord& record, int full_move, int side, const BoardSquares& squares) {
  if (side == kWhite) {
    pair_at(record, full_move).before_white = squares;
    pair_at(record, full_move).before_black.fill(0);
  } else {
    pair_at(record, full_move).before_black = squares;
    if (pair_in_range(full_move + 1)) pair_at(record, full_move + 1).before_white.fill(0);
  }
}

// The half-move just recorded replaces whatever was recorded after it:
// texts, positions and a capture route of the old continuation are
// emptied, so that neither Repeat move, going to the end nor a game file
// can reach them.
void abandon_line_after(GameRecord& record, int full_move, int side, int old_end) {
  const int last = std::min(std::max(old_end, full_move) + 1, kMaxFullMoves);
  if (side == kWhite) clear_move_text(pair_at(record, full_move).black_text);
  for (int k = full_move + 1; k <= last; ++k) {
    MovePair& pair = pair_at(record, k);
    clear_move_text(pair.white_text);
    clear_move_text(pair.black_text);
    pair.before_white.fill(0);
    pair.before_black.fill(0);
  }
  const StoredRoute& route = record.stored_route;
  if (route.full_move != 0 && half_move_number(route.full_move, route.side) > half_move_number(full_move, side))
    forget_route(record);
}

void note_last_mover(GameRecord& record, int side_to_move) {
  record.last_mover = LastMover{side_to_move, side_to_move == kWhite ? 1 : 2, record.npxoda};
}

// The squares after move `n` of the game ply, whichever form its list has.
BoardSquares squares_after(WorkerTables& tables, int n) {
  if (tables.form[kGamePly] == ListForm::Records) {
    MakeMoveRecord(tables, kGamePly, n);
    return tables.position(kGamePly + 1).Squares();
  }
  return ResultOfSuccessor(tables, kGamePly, n).Squares();
}

std::string build_move_text(WorkerTables& tables, int n, const HalfMoveOptions& options) {
  const MoveTextResult move = move_text(tables, kGamePly, n, options.notation);
  if (!options.taken_as_written) return move.text + std::string(options.marker);
  return square_text(move.start, options.notation) + kAsWrittenSeparator + square_text(move.end, options.notation) +
         std::string(options.marker);
}

}  // namespace

bool record_half_move(GameRecord& record, WorkerTables& tables, int n, const HalfMoveOptions& options,
                      ProtocolSink& protocol) {
  // 1. No second recording from a nested event loop.
  if (record.recording) {
    protocol.WriteLine(" ERROR4824  s_move_m  s_move_m_in_use=" + std::to_string(static_cast<int>(record.recording)));
    return false;
  }
  RecordingGuard guard(record.recording);

  // 2. The move must be in the list (and in the part of it that has records).
  const int count = tables.kvs(kGamePly);
  if (n < 1 || n > count || n > kMaxMoveRecords) {
    protocol.WriteLine(" ERROR S_MOVE_M 1265 kxod=" + std::to_string(n) + " KVVS[1,1]=" + std::to_string(count));
    return false;
  }
  const int side = record.colxod;
  const int full_move = record.npxoda;
  if (!pair_in_range(full_move)) {
    protocol.WriteLine(" ERROR-4826 S_Move_M npxoda=" + std::to_string(full_move));
    return false;
  }

  // 3. The text, from the list before the move is made.
  const std::string text = build_move_text(tables, n, options);

  // 4. The position before this half-move.
  store_position_before(record, full_move, side, tables.position(kGamePly).Squares());
  // 5.
  note_last_mover(record, side);

  // 6. The move itself.
  const BoardSquares after = squares_after(tables, n);
  if (options.play) {
    tables.position(kGamePly) = Position::FromSquares(after);
    record.colxod = -side;
    tables.SetSideToMove(kGamePly, record.colxod);
  }

  // 7. and 8. The text, and the next full move after Black's half.
  MovePair& pair = pair_at(record, full_move);
  (side == kWhite ? pair.white_text : pair.black_text) = text;
  const int old_end = record.recorded_moves;
  if (side == kBlack) record.npxoda = full_move + 1;

  // 9. The position before the next half-move; the recorded line ends here.
  abandon_line_after(record, full_move, side, old_end);
  if (pair_in_range(record.npxoda)) {
    store_position_before(record, record.npxoda, -side, after);
  } else {
    protocol.WriteLine(" ERROR-4826 S_Move_M npxoda=" + std::to_string(record.npxoda));
  }
  note_last_mover(record, -side);
  record.recorded_moves = std::min(record.npxoda, kMaxFullMoves);
  return true;
}

TakeBackResult take_back_half_move(GameRecord& record, WorkerTables& tables, ProtocolSink& protocol) {
  TakeBackResult result;
  const int side_to_move = record.colxod;

  // 1. With White to move the half-move to take back is Black's of the
  //    previous pair.
  if (side_to_move == kWhite) {
    const int previous = record.npxoda - 1;
    if (!pair_in_range(previous)) {
      protocol.WriteLine(" ERROR-1728 MIN_ONE_NOTC700  npxoda=" + std::to_string(record.npxoda));
      return result;
    }
    if (!is_recorded(pair_at(record, previous).before_black)) return result;
    record.npxoda = previous;
    record.noxoda -= 1;
  }

  // 2. The half to restore: Black's after White was to move, else White's.
  const int full_move = record.npxoda;
  if (!pair_in_range(full_move)) {
    protocol.WriteLine(" ERROR-1729 MIN_ONE_NOTC700  npxoda=" + std::to_string(full_move));
    return result;
  }
  const int mover = -side_to_move;
  const BoardSquares* before = stored_position(record, full_move, mover);
  // A game that began with Black has no White half-move in pair 1, even
  // when a game file stored its start position there.
  const bool no_white_move = mover == kWhite && full_move == 1 && began_with_black(record);
  if (before == nullptr || no_white_move) return result;

  // 3. and 4. The position before it, and the turn passes back.
  tables.position(kGamePly) = Position::FromSquares(*before);
  record.colxod = mover;
  tables.SetSideToMove(kGamePly, mover);

  result.taken = true;
  result.full_move = full_move;
  result.side = mover;
  result.blank_grid_cell = full_move >= record.recorded_moves;
  result.grid_column = mover == kWhite ? 1 : 2;
  return result;
}

}  // namespace velmora
