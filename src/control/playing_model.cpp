// Playing models and levels.
#include "control/playing_model.h"

#include "shell/main_window_caption.h"

namespace velmora {

// Everything here is derived from session.play.model, so the model must be stored before the call.
void RefreshModelMenus(GameSession& session) {
  MenuState& menus = session.menus;
  const GameModel model = session.play.model;
  menus.undo_visible = menus.repeat_visible = model != GameModel::Tournament;
  menus.analysis_items_enabled = model == GameModel::Analytic;
  menus.best_lines_enabled = model != GameModel::Tournament;
  RebuildCaption(session);
}

// The model is stored first because RefreshModelMenus reads it back from the session. The refresh
// comes last, after the time choice, since the caption also shows values from session.time.
void ModelCommand(GameSession& session, GameModel model) {
  session.play.model = model;
  const std::int64_t counters = model == GameModel::Analytic
                                    ? choose_analytic_time(session.time, session.flags.clock_running)
                                    : choose_game_clock_time(session.time);
  // A negative result means that there is nothing to set, and both clocks keep their values.
  if (counters >= 0) session.clocks.SetBoth(counters);
  RefreshModelMenus(session);
}

// The engine holds the level and RebuildCaption asks it for it, so the caption can only follow
// once the engine has been set.
void LevelCommand(GameSession& session, Level level) {
  session.engine().SetLevel(level);
  RebuildCaption(session);
}

void RebuildCaption(GameSession& session) {
  MainWindowCaptionState state;
  const Level level = session.engine().level();
  // Hard is the fallback for every level other than Easy and Medium, just as Usual is for the
  // models below. A new enumerator would silently get that wording.
  state.level = level == Level::Easy     ? MainWindowCaptionState::Level::Easy
                : level == Level::Medium ? MainWindowCaptionState::Level::Medium
                                         : MainWindowCaptionState::Level::Hard;
  const GameModel model = session.play.model;
  state.model = model == GameModel::Analytic     ? MainWindowCaptionState::Model::Analytic
                : model == GameModel::Tournament ? MainWindowCaptionState::Model::Tournament
                                                 : MainWindowCaptionState::Model::Usual;
  state.game_clock_mode = session.time.game_clock_mode;
  state.first_period_time_ms = session.time.first_period_ms;
  state.time_for_move_ms = session.time.time_for_move_ms;
  session.window.SetCaption(MainWindowCaption(state, session.texts));
}

}  // namespace velmora
