#include "analysis/session_analysis.h"

#include "analysis/analysis_report.h"
#include "analysis/game_annotation.h"
#include "control/game_session.h"
#include "control/time_settings.h"

namespace velmora {

// Forwards to the window's progress, and turns the program's closing into
// the analysis's close request.
class SessionAnalysis::SessionProgress final : public AnalysisProgress {
 public:
  SessionProgress(GameSession& session, AnalysisProgress& window, AnalysisStop& stop)
      : session_(session), window_(window), stop_(stop) {}
  void ShowProgress(std::string_view text) override {
    session_.display.forecast_label = std::string(text);
    window_.ShowProgress(text);
  }
  void PumpEvents() override {
    window_.PumpEvents();
    if (session_.flags.close_requested || session_.flags.stop_exit || session_.flags.shutdown_done)
      stop_.RequestClose();
  }
  void ShowPosition(const Position& position, int side) override {
    session_.board() = position;
    session_.board()[0] = kBorder;
    session_.SetSideToMove(side);
    session_.window.RefreshBoard();
    window_.ShowPosition(position, side);
    session_.Notify(SessionChange::AnalysisStep);
  }
  void OnHalfMoveAnalysed(int half_move, int analysed) override { window_.OnHalfMoveAnalysed(half_move, analysed); }
  void OnRound(std::string_view line) override { window_.OnRound(line); }

 private:
  GameSession& session_;
  AnalysisProgress& window_;
  AnalysisStop& stop_;
};

namespace {

// The report of a game that came from no file.
constexpr std::string_view kUnfiledGameReport = "game.anl";

}  // namespace

namespace {

// Restores a value when the analysis ends, however it ends.
template <typename T>
class Restore {
 public:
  Restore(T& place, T value) : place_(place), saved_(place) { place_ = value; }
  ~Restore() { place_ = saved_; }
  // A copy would put the old value back a second time, at the end of its own scope.
  Restore(const Restore&) = delete;
  Restore& operator=(const Restore&) = delete;

 private:
  T& place_;
  T saved_;
};

}  // namespace

SessionAnalysis::SessionAnalysis(GameSession& session, AnalysisProgress& progress)
    : session_(session), progress_(progress) {}

bool SessionAnalysis::DatabasesOn() const {
  const DatabaseSwitches& on = session_.engine().settings().databases;
  return on.search_in_db && on.adv_search_in_db && on.selfteaching && on.endgames_db;
}

bool SessionAnalysis::MayStartLongWork() const {
  return DatabasesOn() && session_.play.model == GameModel::Analytic;
}

bool SessionAnalysis::Idle() const {
  const ControllerFlags& flags = session_.flags;
  return !running_ && !flags.tick_busy && !flags.engine_thinking && !flags.analysis_running &&
         !flags.short_analysis_running && !flags.pondering_now && !flags.stop_exit && !flags.close_requested;
}

AnalysisMenuState SessionAnalysis::Menu() const {
  AnalysisMenuState menu;
  const bool items = session_.menus.analysis_items_enabled;
  menu.running = running_;
  menu.short_enabled = !running_;
  // Not switched off during a run, because a second click on one of these items is how the run is
  // stopped. The short item is no toggle and is disabled instead.
  menu.middle_enabled = items && DatabasesOn();
  menu.long_enabled = menu.middle_enabled;
  menu.game_enabled = menu.middle_enabled;
  return menu;
}

void SessionAnalysis::Request(AnalysisCommand command) {
  // Any of the three toggles stops the run, whichever command started it: Long clicked during a
  // middle analysis ends that one and starts nothing. A click on Short is dropped.
  if (running_) {
    // A second click on a running toggle stops it.
    if (command != AnalysisCommand::Short) stop_.Request();
    return;
  }
  if (command == AnalysisCommand::Short) {
    if (session_.flags.computer_computer() || session_.flags.engine_to_move || session_.flags.engine_thinking) return;
  } else if (!MayStartLongWork()) {
    return;
  }
  request_ = command;
}

void SessionAnalysis::Tick() {
  if (!request_ || !Idle()) return;
  const AnalysisCommand command = *request_;
  request_.reset();
  stop_.Clear();
  running_ = true;
  session_.flags.ponder_on = false;
  // No move is taken on the board while an analysis runs: the game it
  // walks must stay as it is.
  Restore<bool> no_drops(session_.input.handling_drop, true);
  switch (command) {
    case AnalysisCommand::Short: RunShort(); break;
    case AnalysisCommand::Middle: RunPosition(PositionAnalysisMode::Middle); break;
    case AnalysisCommand::Long: RunPosition(PositionAnalysisMode::Long); break;
    case AnalysisCommand::Game: RunGame(); break;
  }
  running_ = false;
  session_.window.RefreshBoard();
  session_.Notify(SessionChange::AnalysisStep);
}

// The context refers to `progress`, so callers declare their SessionProgress before the context
// and it outlives it.
AnalysisContext SessionAnalysis::Context(AnalysisProgress& progress) {
  AnalysisContext context{session_.engine(), session_.protocol, progress, stop_, session_.texts};
  context.notation = session_.play.notation;
  context.limits.movetime_ms = session_.time.time_for_move_ms;
  context.limits.fixed_depth = session_.options.fixed_depth;
  context.endgame_files = endgame_files;
  context.position_db = position_db;
  context.seed = session_.options.random_seed;
  return context;
}

void SessionAnalysis::RunShort() {
  SessionProgress progress(session_, progress_, stop_);
  Restore<bool> running(session_.flags.short_analysis_running, true);
  Restore<bool> locked(session_.display.board_locked, true);
  AnalysisContext context = Context(progress);
  // With the setup panel shown, the side comes from the panel's choice of who begins, not from the
  // game.
  const int side = session_.display.setup_panel_shown ? (session_.display.whites_begin ? kWhite : kBlack)
                                                       : session_.side_to_move();
  last_short_ = short_analysis(context, session_.board(), side);
  if (hooks.show_short_list) hooks.show_short_list(last_short_);
}

void SessionAnalysis::RunPosition(PositionAnalysisMode mode) {
  SessionProgress progress(session_, progress_, stop_);
  Restore<bool> running(session_.flags.analysis_running, true);
  Restore<bool> autocapture(session_.play.autocapture, false);
  AnalysisContext context = Context(progress);
  PositionAnalysisOptions options;
  options.mode = mode;
  const PositionAnalysisResult result = position_analysis(context, session_.board(), session_.side_to_move(), options);
  // A position the databases know, or a run stopped before its first round, has no score to show;
  // the label then keeps its last text.
  if (!result.endgame_position && !result.rounds.empty())
    session_.display.forecast_label = context.Text(mode == PositionAnalysisMode::Middle ? 1010 : 1015) + ": " +
                                      std::to_string(result.result);
}

GameAnalysis SessionAnalysis::AnalyseKeepingTheBoard(GameRecord& record) {
  SessionProgress progress(session_, progress_, stop_);
  Restore<bool> running(session_.flags.analysis_running, true);
  Restore<bool> autocapture(session_.play.autocapture, false);
  AnalysisContext context = Context(progress);
  // A copy, not a reference: ShowPosition() writes the positions it is given onto the session's
  // own board.
  const Position board = session_.board();
  const int side = session_.side_to_move();
  GameAnalysis analysis = game_analysis(context, record);
  // The board and the side to move come back as they were, whatever happened.
  session_.board() = board;
  session_.SetSideToMove(side);
  return analysis;
}

AnlReportSettings SessionAnalysis::ReportSettings(ReportKind kind) const {
  AnlReportSettings report;
  report.kind = kind;
  report.giveaway = session_.engine().giveaway();
  report.time_control = time_control_of(session_.time);
  report.language = session_.texts.language();
  return report;
}

void SessionAnalysis::RunGame() {
  const std::optional<std::filesystem::path> file = hooks.game_file ? hooks.game_file() : std::nullopt;
  if (!file) return;
  GameAnalysis analysis = AnalyseKeepingTheBoard(session_.record());
  if (analysis.closed) return;
  annotate_record(session_.record(), analysis);
  AnlReportSettings report = ReportSettings(ReportKind::SingleGame);
  report.game_file = *file;
  // A game from no file reports into the program folder, never beside a
  // file the game did not come from.
  report.report_file = file->empty() ? session_.options.folder / kUnfiledGameReport : report_file_for(*file);
  if (confirm_and_write_report(analysis, report, session_.window)) {
    last_report_ = report.report_file;
  } else if (hooks.show_protocol) {
    hooks.show_protocol();
  }
  last_game_ = std::move(analysis);
}

bool SessionAnalysis::AnalyseStoredGame(GameRecord& record, std::ostream& report) {
  if (running_) return false;
  // Does here what Tick() does for the menu commands; Restore also clears running_ on the early
  // return below.
  Restore<bool> running_now(running_, true);
  stop_.Clear();
  Restore<bool> no_drops(session_.input.handling_drop, true);
  const GameAnalysis analysis = AnalyseKeepingTheBoard(record);
  // Nothing has been written to `report` yet, so a closed analysis leaves no partial game in it.
  if (analysis.closed) return false;
  const std::vector<std::string> lines = report_lines(analysis, ReportSettings(ReportKind::GamesDatabase));
  // The first line is the separator of games, already in the file.
  for (std::size_t i = 1; i < lines.size(); ++i) report << lines[i] << "\r\n";
  return true;
}

}  // namespace velmora
