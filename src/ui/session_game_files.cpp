#include "ui/session_game_files.h"

#include "shell/program.h"

#include "control/game_session.h"
#include "control/clock_control.h"
#include "control/game_start.h"
#include "control/player_names.h"
#include "records/game_files.h"
#include "records/game_reader.h"
#include "records/game_text_writer.h"
#include "records/notation.h"
#include "control/position_loading.h"
#include "pictures/position_saving.h"

namespace velmora::ui {

namespace {

// What the reader's report says to the user when nothing was read.
void ReportRefusal(GameSession& session, const ReadReport& report) {
  // The message appears only when nothing was read, the report box whatever the outcome, so a
  // refusal can bring up two windows.
  if (report.outcome != ReadReport::Outcome::Read && !report.message.empty())
    session.window.Inform("Velmora", report.message);
  if (!report.report_box.empty()) session.window.Inform("Velmora", report.report_box);
}

}  // namespace

ReaderOptions SessionGameFiles::Options() const {
  ReaderOptions options;
  options.notation = program_.session().play.notation;
  options.only_setup_games = program_.switches().fly;
  options.stop_requested = stop_requested_;
  return options;
}

MoveFileExtras SessionGameFiles::Extras() const {
  const GameSession& session = program_.session();
  MoveFileExtras extras;
  extras.white_clock = static_cast<std::int32_t>(session.clocks.white_remaining);
  extras.black_clock = static_cast<std::int32_t>(session.clocks.black_remaining);
  extras.white_begins = session.display.whites_begin;
  extras.human_plays_white = session.flags.human_white();
  extras.computer_plays_both = session.flags.computer_computer();
  return extras;
}

bool SessionGameFiles::LoadGame(const std::filesystem::path& file) {
  GameSession& session = program_.session();
  ReaderContext context{session.record(), session.tables(), program_.games_db(), session.protocol, session.window,
                        session.texts};
  const LoadGameResult result = load_game_file(file, context, Options());
  session.settings.path_file = file.parent_path().string();
  last_loaded_ = file;
  if (result.own) {
    if (!result.own->ok) {
      session.window.Inform("Velmora", result.own->message);
      return false;
    }
    session.clocks.white_remaining = result.own->extras.white_clock;
    session.clocks.black_remaining = result.own->extras.black_clock;
    session.display.whites_begin = result.own->extras.white_begins;
    if (result.own->player_against_player) session.flags.mode = PlayingMode::PlayerPlayer;
    session.game_file = file;
    return true;
  }
  ReportRefusal(session, result.text);
  // A PDN or text game carries no clock times: the counters start afresh.
  if (result.text.outcome == ReadReport::Outcome::Read) ResetClocks(session);
  // A collection went into the games database: the board's game is not
  // that file's own.
  session.game_file = result.text.show_games_db ? std::filesystem::path() : file;
  if (result.text.show_games_db && import_finished_) import_finished_(file, result.text.database_caption);
  return result.text.outcome == ReadReport::Outcome::Read;
}

bool SessionGameFiles::PasteGame(const std::string& text) {
  GameSession& session = program_.session();
  // A position text sets the position up and starts play from it.
  if (const FenResult fen = fen_to_position(text); fen.ok) {
    session.AbandonRunningDecision();
    session.flags.engine_to_move = false;
    session.flags.ponder_on = false;
    // A new game from the pasted position: the clocks start afresh.
    session.flags.clock_running = false;
    ResetClocks(session);
    RunSetup(session);
    session.board() = fen.position;
    session.display.whites_begin = fen.side == kWhite;
    Go(session);
    return true;
  }
  session.AbandonRunningDecision();
  session.flags.engine_to_move = false;
  session.flags.ponder_on = false;
  ReaderContext context{session.record(), session.tables(), program_.games_db(), session.protocol, session.window,
                        session.texts};
  const ReadReport report = read_clipboard_text(text, context, Options());
  if (report.outcome == ReadReport::Outcome::Read) session.game_file.clear();
  ReportRefusal(session, report);
  if (report.show_games_db && import_finished_) import_finished_({}, report.database_caption);
  if (report.outcome != ReadReport::Outcome::Read) return false;
  // Read like a loaded file: looked at, not played on the clock.
  ResetClocks(session);
  StartViewingReadGame(session);
  return true;
}

void SessionGameFiles::SaveGame() {
  GameSession& session = program_.session();
  name_human_sides(session.record().header, session.flags.mode, player_name(session.settings));
  GameFileSettings settings;
  settings.notation = session.play.notation;
  settings.moves_per_line = session.settings.moves_at_line;
  settings.short_notation = session.settings.short_notation;
  if (!session.settings.path_file.empty()) settings.last_game_file = std::filesystem::path(session.settings.path_file) / "";
  const SaveGameResult result = save_game(session.record(), session.tables(), settings, Extras(),
                                          pictures::document_board_picture(), session.window,
                                          session.texts, session.protocol);
  if (result.saved) session.settings.path_file = result.file.parent_path().string();
  if (!result.saved && !result.error.empty()) session.window.Inform("Velmora", result.error);
}

bool SessionGameFiles::LoadPosition(const std::filesystem::path& file) {
  return LoadPositionFile(program_.session(), file);
}

// Takes the same notation and line settings as SaveGame, but the format is fixed to PDN and no
// window is involved.
std::string SessionGameFiles::GameText() {
  GameSession& session = program_.session();
  GameTextOptions options;
  options.format = GameTextFormat::Pdn;
  options.notation = session.play.notation;
  options.moves_per_line = session.settings.moves_at_line;
  options.short_notation = session.settings.short_notation;
  return write_game_text(session.record(), session.tables(), options, session.protocol);
}

}  // namespace velmora::ui
