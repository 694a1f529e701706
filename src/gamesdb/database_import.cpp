/*
 * Keeps one game in progress as the last row of the game table and replays it on the single ply
 * kGamePly. BeginGame opens the row, SetStart may replace the start, Play and PlayAsWritten
 * advance the board and then store the half-move through AppendMove. EndGame completes the row or,
 * after a full table, drops it. Comment text waits in pending_comment_ until the next half-move or
 * the end of the game.
 */
#include "gamesdb/database_import.h"

#include "rules/move_execution.h"
#include "shell/protocol_sink.h"

namespace velmora {

// Start position, start side and first move row are not tags and keep their defaults here; EndGame
// carries them over from the open row.
GameEntry entry_from_tags(const GameHeader& tags) {
  GameEntry entry;
  entry.event = tags.event;
  entry.site = tags.site;
  entry.white = tags.white;
  entry.black = tags.black;
  entry.date = tags.date;
  entry.round = tags.round;
  entry.result = tags.result;
  entry.time = tags.time;
  entry.mode = tags.mode;
  entry.note = tags.note;
  entry.whitetitle = tags.whitetitle;
  entry.blacktitle = tags.blacktitle;
  entry.whiterate = tags.whiterate;
  entry.blackrate = tags.blackrate;
  limit_entry_texts(entry);
  return entry;
}

// The game row is appended at once so that its moves can name it; the tags
// are filled in when the game has been read.
void DatabaseGameBuilder::BeginGame() {
  side_ = kWhite;
  half_moves_ = 0;
  pending_comment_.clear();
  tables_.position(kGamePly) = Position::Initial();
  tables_.SetSideToMove(kGamePly, kWhite);
  GameEntry entry;
  entry.start = Position::Initial().Squares();
  // Row numbers are 1-based: with 120 moves stored, the game's first move will be row 121.
  entry.first_move = db_.moves_count() + 1;
  in_game_ = db_.append_game(entry);
  if (!in_game_) {
    protocol_.WriteLine(" ERROR DB1209 kol_parts_pdn_db=" + std::to_string(db_.games_count()) +
                        " max_parts_in_db=" + std::to_string(db_.capacities().games) +
                        " DF=" + std::to_string(games_counted_));
    abandoned_ = true;
  }
}

void DatabaseGameBuilder::SetStart(const Position& position, int side) {
  side_ = side;
  tables_.position(kGamePly) = Position::FromSquares(position.Squares());
  tables_.SetSideToMove(kGamePly, side);
  // Without an open row only the board is set; the last row would belong to an earlier game.
  if (!in_game_) return;
  GameEntry& entry = db_.game(db_.games_count());
  entry.start = position.Squares();
  entry.start_side = static_cast<std::int8_t>(side);
}

bool DatabaseGameBuilder::AppendMove(std::string_view text) {
  if (!in_game_ || abandoned_ || half_moves_ >= kMaxHalfMoves) return false;
  // Must precede append_move: until then moves_count() is still the row of the half-move the
  // comment follows.
  FlushComment();
  MoveEntry row;
  row.game = db_.games_count();
  row.ordinal = static_cast<std::int16_t>(half_moves_ + 1);
  row.key = key_of(tables_.position(kGamePly), side_);
  row.text = ShortMoveText(text);
  if (!db_.append_move(row)) {
    protocol_.WriteLine(" ERROR DB1209 kol_moves_pdn_db=" + std::to_string(db_.moves_count() + 1) +
                        " max_moves_in_db=" + std::to_string(db_.capacities().moves) +
                        " DF=" + std::to_string(games_counted_) + " num_part=" + std::to_string(db_.games_count()));
    abandoned_ = true;
    return false;
  }
  ++half_moves_;
  return true;
}

bool DatabaseGameBuilder::Play(int number) {
  if (!in_game_ || abandoned_ || half_moves_ >= kMaxHalfMoves) return false;
  // The text is taken while kGamePly still holds the position before the move; the result, built
  // on the next ply, is then copied back.
  const std::string text = move_text(tables_, kGamePly, number, notation_).text;
  MakeMoveRecord(tables_, kGamePly, number);
  tables_.position(kGamePly) = Position::FromSquares(tables_.position(kGamePly + 1).Squares());
  // The side changes before AppendMove, so the key describes the position after the move with the
  // opponent to move.
  side_ = -side_;
  tables_.SetSideToMove(kGamePly, side_);
  return AppendMove(text);
}

bool DatabaseGameBuilder::PlayAsWritten(int from, int to) {
  if (!in_game_ || abandoned_ || half_moves_ >= kMaxHalfMoves) return false;
  Position& board = tables_.position(kGamePly);
  const std::int8_t piece = board[from];
  // Only these two squares change. Clearing first keeps the piece on the board when both are the
  // same square.
  board[from] = kEmpty;
  board[to] = piece;
  side_ = -side_;
  tables_.SetSideToMove(kGamePly, side_);
  return AppendMove(square_text(from, notation_) + kAsWrittenSeparator + square_text(to, notation_));
}

// A row holds one comment: the comments and variations after one
// half-move are stored together, as the game record holds them in one slot.
// The text before the first move has no row; it is the game's Note.
void DatabaseGameBuilder::AddComment(int slot, std::string_view text) {
  // Accepts text just for the latest half-move: after three half-moves slot 3 is taken, slots 0
  // and 2 are ignored.
  if (slot < 1 || slot != half_moves_) return;
  pending_comment_ += text;
}

void DatabaseGameBuilder::FlushComment() {
  if (pending_comment_.empty() || half_moves_ == 0) return;
  db_.add_comment(pending_comment_, db_.moves_count(), protocol_);
  pending_comment_.clear();
}

void DatabaseGameBuilder::DiscardGame() {
  // Keeps a second call, or one after EndGame, from dropping the row of a finished game.
  if (!in_game_) return;
  in_game_ = false;
  db_.drop_last_game();
}

void DatabaseGameBuilder::EndGame(const GameHeader& tags, bool has_fen) {
  if (!in_game_) return;
  in_game_ = false;
  if (abandoned_) {
    db_.drop_last_game();
    return;
  }
  // The last half-move has no successor to flush its comment.
  FlushComment();
  GameEntry& entry = db_.game(db_.games_count());
  GameEntry filled = entry_from_tags(tags);
  filled.start = entry.start;
  filled.start_side = entry.start_side;
  filled.first_move = entry.first_move;
  entry = std::move(filled);
  db_.refresh_outcome(db_.games_count());
  if (has_fen) ++db_.fen_games;
  ++games_added_;
}

}  // namespace velmora
