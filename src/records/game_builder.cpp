#include "records/game_builder.h"

#include "rules/move_generation.h"
#include "shell/protocol_sink.h"

namespace velmora {

void RecordGameBuilder::BeginGame() {
  // The game before leaves nothing: positions, comments and note go; the
  // tags are the reader's.
  reset_record(record_, tables_, ResetOptions{.new_game = true, .stamp_header = false});
  tables_.position(0) = tables_.position(kGamePly);
  half_moves_ = 0;
}

void RecordGameBuilder::SetStart(const Position& position, int side) {
  store_start_position(record_, tables_, position.Squares(), side);
  // A game that begins with Black keeps its start in both halves of move 1,
  // as game files do, so that writers find it where White's start would be.
  if (side == kBlack) record_.pairs[1].before_white = position.Squares();
  tables_.position(0) = tables_.position(kGamePly);
  tables_.SetSideToMove(0, side);
}

bool RecordGameBuilder::Record(int number, bool as_written) {
  if (half_moves_ >= kMaxHalfMoves) return false;
  const int side = record_.colxod;
  const int full_move = record_.npxoda;
  HalfMoveOptions options;
  options.notation = notation_;
  options.taken_as_written = as_written;
  if (!record_half_move(record_, tables_, number, options, protocol_)) return false;
  ++half_moves_;
  NotationEntry entry;
  entry.position = tables_.position(kGamePly).Squares();
  entry.move_text = std::string(move_text_of(record_, full_move, side));
  entry.full_move = full_move;
  add_notation_entry(record_, entry, protocol_);
  return true;
}

bool RecordGameBuilder::Play(int number) { return Record(number, false); }

// The record takes moves from the move list of the game ply, so the move
// as written becomes that list's only entry.
bool RecordGameBuilder::PlayAsWritten(int from, int to) {
  Position& board = tables_.position(kGamePly);
  Move move;
  move.fields[Move::kCodeField] = board[from];
  move.fields[Move::kFromField] = from;
  move.fields[Move::kToField] = to;
  tables_.record(kGamePly, 1) = move;
  tables_.count(kGamePly) = MoveCounts{.quiet_count = 1, .kvs = 1};
  tables_.form[kGamePly] = ListForm::Records;
  return Record(1, true);
}

void RecordGameBuilder::AddComment(int slot, std::string_view text) {
  if (slot < 0 || slot >= kCommentSlots) return;
  record_.header.comments[static_cast<std::size_t>(slot)] += text;
}

}  // namespace velmora
