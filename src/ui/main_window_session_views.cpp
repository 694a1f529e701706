// The views that follow the game session: every change the session
// raises redraws them from its state, none keeps a position of its own.

// The core's headers come before Qt's: Qt's `slots` keyword macro would
// clash with a member of the endgame caches.
#include "shell/program.h"

#include "control/game_score.h"
#include "control/game_session.h"
#include "ui/board_widget.h"
#include "ui/forecast_panel.h"
#include "ui/main_window.h"

namespace velmora::ui {

void MainWindow::OnSessionChanged(SessionChange change) {
  GameSession* game = session();
  if (game == nullptr || shut_down_) return;
  // The clocks show themselves through the window port at each tick.
  if (change == SessionChange::ClockTick) return;
  SyncWithSession();
}

void MainWindow::ShowGameScore() {
  GameSession* game = session();
  if (game == nullptr) return;
  // While the engine searches its own reports fill the panel.
  if (game->flags.engine_thinking || game->flags.pondering_now || game->flags.analysis_running ||
      game->flags.short_analysis_running)
    return;
  // A notation view may show another position of the game on the board:
  // the panel speaks of the position the board shows.
  const std::optional<BoardSquares>& viewed = board_->viewed_position();
  forecast_->ShowInfoPanel(viewed ? viewed_position_panel(*game, *viewed) : board_info_panel(*game));
  forecast_->ShowScore(board_score_label(*game));
  // The move beside the score is the one the score belongs to, not the
  // last root move the search happened to look at.
  const bool decided = game->last_report && game->last_report->forecast.plies_filled() > 0;
  forecast_->ShowCurrentMove(decided ? game->last_report->forecast.moves.front().text : std::string());
}

}  // namespace velmora::ui
