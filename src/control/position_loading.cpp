/*
 * Puts a position read from a file on the session's board, and builds the record that describes
 * the session's present position. A failed read ends with a message before play is touched. After
 * a good read, play is stopped first, then the game record is emptied and given the new start
 * position, and only then are the clocks, the set-up panel and the messages brought into line.
 */
#include "control/position_loading.h"

#include "control/game_start.h"
#include "records/notation.h"

namespace velmora {

namespace {

constexpr int kLoadedFromFile = 760;  // "Position has been loading from file"
constexpr std::size_t kLongestLabelName = 100;
// With the two dots the result is at most 99 long. Lengths are bytes, not characters, so a name
// with many non-ASCII letters is cut sooner.
constexpr std::size_t kLabelNameTail = 97;

// Runs before the board changes, so that no decision about the old position is still under way
// when the new one arrives.
void stop_play(GameSession& session) {
  session.AbandonRunningDecision();
  session.flags.engine_to_move = false;
  session.flags.ponder_on = false;
  session.flags.clock_running = false;
  session.flags.setup_mode = true;
}

}  // namespace

std::string shortened_file_name(const std::string& name) {
  if (name.size() <= kLongestLabelName) return name;
  // A name of 120 bytes is cut at 23. Bytes of the form 10xxxxxx continue a UTF-8 character and
  // are skipped, so the tail can get shorter than 97 but not longer.
  std::size_t from = name.size() - kLabelNameTail;
  // Never start inside a UTF-8 sequence.
  while (from < name.size() && (static_cast<unsigned char>(name[from]) & 0xC0) == 0x80) ++from;
  return ".." + name.substr(from);
}

// The side to move and the check box are taken from separate places and may differ in the record;
// ApplyLoadedPosition uses only the side.
PositionFileRecord position_record_of(const GameSession& session) {
  PositionFileRecord record;
  record.position = Position::FromSquares(session.board().Squares());
  record.side = session.side_to_move();
  record.white_clock = static_cast<std::int32_t>(session.clocks.white_remaining);
  record.black_clock = static_cast<std::int32_t>(session.clocks.black_remaining);
  record.whites_begin = session.display.whites_begin;
  return record;
}

void ApplyLoadedPosition(GameSession& session, const PositionFileRecord& record, const std::filesystem::path& file) {
  // 1. Play stops; the set-up mode comes.
  stop_play(session);
  // 2. The position becomes the working and the start position of an
  //    empty record (moves grid and evaluation history cleared).
  reset_record(session.record(), session.tables(), ResetOptions{.new_game = true, .stamp_header = false});
  store_start_position(session.record(), session.tables(), record.position.Squares(), record.side);
  session.SetSideToMove(record.side);
  session.record().header.fen = position_to_fen(record.position, record.side);
  session.clocks.white_remaining = record.white_clock;
  session.clocks.black_remaining = record.black_clock;
  // 3. The set-up panel, with the check box following the side to move.
  RunSetup(session);
  // Set after RunSetup, so that these values are the ones that stand when loading ends.
  session.display.whites_begin = record.side == kWhite;
  session.menus.undo_enabled = false;
  session.menus.repeat_enabled = false;
  // 4. Where it came from.
  const std::string loaded = session.Text(kLoadedFromFile);
  session.Log(loaded + " " + file.string());
  const std::string pieces = position_piece_list(record.position, session.play.notation, session.texts);
  std::size_t start = 0;
  while (start < pieces.size()) {
    const std::size_t end = pieces.find('\n', start);
    session.Log(pieces.substr(start, end - start));
    start = end + 1;
  }
  session.display.last_message = loaded + "\n" + shortened_file_name(file.string());
}

bool LoadPositionFile(GameSession& session, const std::filesystem::path& file) {
  const PositionFileLoad load = read_position_file(file, session.texts);
  // Returning here leaves the running decision, the clocks and the record alone; only the message
  // changes.
  if (!load.ok) {
    session.display.last_message = load.message;
    session.window.Inform("Velmora", load.message);
    return false;
  }
  ApplyLoadedPosition(session, load.record, file);
  return true;
}

}  // namespace velmora
