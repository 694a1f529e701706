/*
 * Moves games between the live GameRecord and the tables of GamesDb. Storing appends one game row,
 * then one move row per recorded half-move, each with a key of the position after the move and the
 * side to play next. Loading starts from the stored start squares and decodes those keys one after
 * another, so no move has to be played through the rules. Games and move rows are numbered from 1,
 * and the rows of a game must follow its own append, because both numbers are taken from the
 * current table counts.
 */
#include "gamesdb/store_game.h"

#include <algorithm>
#include <optional>

#include "records/comment_slots.h"
#include "records/notation.h"
#include "shell/protocol_sink.h"
#include "shell/window_port.h"

namespace velmora {
namespace {

constexpr int kSavedText = BaseOf(1835);  // "This game has been saved to the database"

// Strips spaces at both ends and nothing else; text that is empty or all spaces gives an empty
// string.
std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

// The side that makes the game's first half-move: a set-up position names
// it; a game whose first pair has no White move began with Black.
int first_side(const GameRecord& record) {
  // A set-up position outranks the recorded moves; if its text cannot be parsed, the first pair
  // decides instead.
  if (!record.header.fen.empty()) {
    const FenResult fen = fen_to_position(record.header.fen);
    if (fen.ok) return fen.side;
  }
  return began_with_black(record) ? kBlack : kWhite;
}

// One half-move of the record, if it was played: the text and the
// position after it.
struct RecordedHalfMove {
  std::string text;
  const BoardSquares* after = nullptr;
};

std::optional<RecordedHalfMove> recorded_half_move(const GameRecord& record, int full_move, int side) {
  const std::string_view text = move_text_of(record, full_move, side);
  if (is_blank_move_text(text)) return std::nullopt;
  // The position after a half-move is kept as the position before the next one: for White's move 5
  // that is before Black's move 5, for Black's move 5 it is before White's move 6.
  const BoardSquares* after =
      side == kWhite ? stored_position(record, full_move, kBlack) : stored_position(record, full_move + 1, kWhite);
  if (after == nullptr) return std::nullopt;
  return RecordedHalfMove{trimmed(text), after};
}

void name_the_sides(GameEntry& entry, const SeatsAtTheBoard& seats) {
  const std::string engine(kEngineTagNameWithVersion);
  auto seat = [&](std::string& human_side, std::string& engine_side) {
    if (engine_side != engine) human_side = engine_side;
    if (human_side == engine) human_side = "???";
    engine_side = engine;
  };
  // Names change only when exactly one side is human; with two humans or none both conditions fail
  // and the tags stay.
  if (seats.human_plays_white && !seats.human_plays_black) seat(entry.white, entry.black);
  if (seats.human_plays_black && !seats.human_plays_white) seat(entry.black, entry.white);
}

bool store_game(const GameRecord& record, GamesDb& db, const SeatsAtTheBoard* seats, ProtocolSink& protocol) {
  const GameHeader& header = record.header;
  GameEntry entry;
  // The row the game's first half-move will take, one past the rows already there, so it has to be
  // read before any move is appended.
  entry.first_move = db.moves_count() + 1;
  entry.result = header.result;
  entry.event = header.event;
  entry.time = header.time;
  entry.mode = header.mode;
  entry.site = header.site;
  entry.date = header.date;
  entry.round = header.round;
  entry.black = header.black;
  entry.white = header.white;
  entry.note = header.note;
  if (seats != nullptr) name_the_sides(entry, *seats);
  const int side = first_side(record);
  const BoardSquares* start = stored_position(record, 1, kWhite);
  // A game that began with Black may hold no position before White's first move, so Black's is
  // tried next, and the initial position last.
  if (start == nullptr) start = stored_position(record, 1, kBlack);
  entry.start = start != nullptr ? *start : Position::Initial().Squares();
  entry.start_side = static_cast<std::int8_t>(side);
  limit_entry_texts(entry);
  if (!db.append_game(entry)) {
    protocol.WriteLine(" ERROR DB1209 kol_parts_pdn_db=" + std::to_string(db.games_count()) +
                       " max_parts_in_db=" + std::to_string(db.capacities().games));
    return false;
  }
  // The append has just succeeded, so the count is the new game's own number.
  const int game_number = db.games_count();
  int ordinal = 0;
  // Pairs after the current move are not stored, even if the record still holds them.
  const int last_pair = std::min(record.npxoda, kMaxFullMoves);
  for (int k = 1; k <= last_pair; ++k) {
    for (const int mover : {kWhite, kBlack}) {
      const std::optional<RecordedHalfMove> half = recorded_half_move(record, k, mover);
      // A gap uses up no ordinal: in a game begun by Black, Black's first move gets ordinal 1 and
      // White's second move ordinal 2.
      if (!half) continue;
      MoveEntry row;
      row.game = game_number;
      row.ordinal = static_cast<std::int16_t>(++ordinal);
      // The mover is negated because the key names the side to play next; load_game reads the turn
      // back from it.
      row.key = key_of(Position::FromSquares(*half->after), -mover);
      row.text = ShortMoveText(half->text);
      if (!db.append_move(row)) {
        protocol.WriteLine(" ERROR DB1209 kol_moves_pdn_db=" + std::to_string(db.moves_count() + 1) +
                           " max_moves_in_db=" + std::to_string(db.capacities().moves) +
                           " num_part=" + std::to_string(game_number));
        // The game row went in before its moves, so it has to be taken out again for the game to
        // be stored whole or not at all.
        db.drop_last_game();
        return false;
      }
      // The comment is tied to the row just appended, whose number is the current move count, so
      // this must come before the next append.
      db.add_comment(comment_of(record, comment_slot_of(record, k, mover)), db.moves_count(), protocol);
    }
  }
  // Counts games that do not start from the initial position with White to move; it is reached
  // only after all the moves went in.
  if (side == kBlack || entry.start != Position::Initial().Squares()) ++db.fen_games;
  return true;
}

}  // namespace

// Without seats the names stay as the header has them; there is no dialog, and db.changes is not
// raised here.
bool store_record_in_db(const GameRecord& record, GamesDb& db, ProtocolSink& protocol) {
  return store_game(record, db, nullptr, protocol);
}

AddGameResult add_current_game(GameRecord& record, GamesDb& db, const SeatsAtTheBoard& seats,
                               bool document_export_running, WindowPort& window, const InterfaceTexts& texts,
                               ProtocolSink& protocol) {
  AddGameResult result;
  if (document_export_running) {
    result.refusal = "a document export is running";
    return result;
  }
  if (db.games_count() < 2) {
    result.refusal = "no games database is loaded";
    return result;
  }
  HeaderDialogFields fields = header_dialog_fields(record.header);
  // The edits go into the live record, not just into the stored copy, so they remain even if
  // storing then fails.
  if (window.EditGameHeader(fields)) apply_header_dialog(record.header, fields);
  protocol.WriteLine("save_game_from_parts_to_DB_dialog you_w=" + std::to_string(seats.human_plays_white ? 1 : 0) +
                     " you_b=" + std::to_string(seats.human_plays_black ? 1 : 0) +
                     " kol_parts_pdn_db=" + std::to_string(db.games_count()) + " first_black=" + "0");
  if (!store_game(record, db, &seats, protocol)) {
    result.refusal = "the games database is full";
    return result;
  }
  ++db.changes;
  window.Inform("Velmora", texts.Text(kSavedText));
  result.stored = true;
  return result;
}

bool load_game(const GamesDb& db, int game_number, GameRecord& record, WorkerTables& tables, ProtocolSink& protocol) {
  // Checked before the reset, so a wrong number leaves the record as it was.
  if (game_number < 1 || game_number > db.games_count()) return false;
  const GameEntry& entry = db.game(game_number);

  // 2. and 3. A new game from the stored start, nothing recorded.
  reset_record(record, tables, ResetOptions{.new_game = true, .stamp_header = false});
  const int start_side = entry.start_side == kBlack ? kBlack : kWhite;
  const Position start = Position::FromSquares(entry.start);
  store_start_position(record, tables, entry.start, start_side);
  // Both halves of pair 1 get the start, whichever side begins; once White's first move is loaded,
  // the loop below replaces Black's half.
  record.pairs[1].before_white = entry.start;
  record.pairs[1].before_black = entry.start;

  // 1. The tags.
  GameHeader& header = record.header;
  header.event = entry.event;
  header.site = entry.site;
  header.date = first_characters(entry.date, kDateLength);
  header.round = entry.round;
  header.white = entry.white;
  header.black = entry.black;
  header.time = first_characters(entry.time, kTimeLength);
  header.result = entry.result;
  header.note = entry.note;
  header.whitetitle = entry.whitetitle;
  header.blacktitle = entry.blacktitle;
  header.whiterate = entry.whiterate;
  header.blackrate = entry.blackrate;
  // Only a start that differs in squares or in side gets a FEN; first_side takes an empty one to
  // mean that no position was set up.
  const bool standard = start.SameSquares(Position::Initial()) && start_side == kWhite;
  header.fen = standard ? std::string() : position_to_fen(start, start_side);

  // 4. The half-moves, rebuilt from the keys.
  const GamesDb::MoveRange range = db.moves_of(game_number);
  int side = start_side;
  BoardSquares last = entry.start;
  int half_move = 0;
  for (int row = range.first; row < range.end && half_move < kMaxHalfMoves; ++row) {
    const std::optional<DecodedKey> decoded = decode_key(db.move(row).key);
    // The first key that does not decode ends the loading, and the half-moves before it are kept.
    if (!decoded) break;
    const int mover = side;
    // A Black move advances npxoda, so one in the last allowed pair is left out to keep the index
    // within the limit.
    if (mover == kBlack && record.npxoda >= kMaxFullMoves) break;
    ++half_move;
    MovePair& pair = record.pairs[static_cast<std::size_t>(record.npxoda)];
    const std::string text = std::string(db.move(row).text.view()) + " ";
    (mover == kWhite ? pair.white_text : pair.black_text) = text;
    // Taken before npxoda advances, so the notation entry carries the move's own number and not
    // the next one.
    const int full_move = record.npxoda;
    if (mover == kBlack) ++record.npxoda;
    last = decoded->position.Squares();
    side = decoded->side;
    // The position is filed where recorded_half_move looks for it: after White's move 3 in Black's
    // half of pair 3, after Black's move 3 in White's half of pair 4.
    MovePair& next = record.pairs[static_cast<std::size_t>(record.npxoda)];
    (side == kWhite ? next.before_white : next.before_black) = last;
    add_notation_entry(record, NotationEntry{last, text, full_move}, protocol);
    const std::string_view comment = db.comment_of_move(row);
    if (!comment.empty()) record.header.comments[static_cast<std::size_t>(half_move)] = std::string(comment);
  }

  // 5. The game stands at its end, then one half-move back.
  record.recorded_moves = record.npxoda;
  record.colxod = side;
  record.last_mover = LastMover{side, side == kWhite ? 1 : 2, record.npxoda};
  tables.position(kGamePly) = Position::FromSquares(last);
  tables.SetSideToMove(kGamePly, side);
  // The record and the tables must stand at the end of the game before the step back; a game
  // without moves has none to take back.
  if (half_move > 0) take_back_half_move(record, tables, protocol);
  return true;
}

bool ask_to_recover_deleted(GamesDb& db, WindowPort& window, const InterfaceTexts& texts) {
  constexpr int kRecoverQuestion = BaseOf(1815);  // "Recover deleted parts?"
  const std::string question = std::to_string(db.deleted_games) + " " + std::string(texts.Text(kRecoverQuestion));
  if (!window.AskYesNo("Velmora", question)) return false;
  db.recover_deleted();
  return true;
}

EditEntryResult edit_entry(GamesDb& db, int game_number, WindowPort& window) {
  EditEntryResult result;
  if (game_number < 1 || game_number > db.games_count()) return result;
  // A reference into the database, so the assignments below change the stored game itself; until
  // the dialog is confirmed nothing is written. Tags the dialog does not carry, such as round and
  // time, keep their values.
  GameEntry& entry = db.game(game_number);
  HeaderDialogFields fields{entry.date, entry.event, entry.site, entry.white, entry.black, entry.note,
                            result_item_of(entry.result)};
  if (!window.EditGameHeader(fields)) return result;
  result.confirmed = true;
  // Both flags have to be worked out before the fields are copied, or old and new would always be
  // equal.
  result.events_changed = fields.event != entry.event;
  result.players_changed = fields.white != entry.white || fields.black != entry.black;
  entry.event = fields.event;
  entry.site = fields.site;
  entry.date = fields.date;
  entry.white = fields.white;
  entry.black = fields.black;
  entry.note = fields.comment;
  // The browser's dialog always has an item chosen; none counts as item 0.
  db.set_result(game_number, result_of_item(fields.result_item < 0 ? 0 : fields.result_item));
  limit_entry_texts(entry);
  ++db.changes;
  return result;
}

}  // namespace velmora
