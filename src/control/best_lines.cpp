// What the best-lines window shows.
#include "control/best_lines.h"

namespace velmora {

BestLinesView best_lines_view(const GameSession& session) {
  BestLinesView view;
  view.text = session.display.best_line;
  const std::optional<MoveReport>& report = session.last_report;
  // The text is copied in every case, but the position needs a forecast of at least one ply
  // outside a tournament; otherwise final_position stays empty and final_side stays White.
  if (report && report->forecast.plies_filled() > 0 && !session.tournament()) {
    view.final_position = report->forecast.final_position;
    view.final_side = report->forecast.final_side;
  }
  return view;
}

bool best_lines_shown_at_start(const GameSession& session) {
  return session.settings.bestlines && session.menus.best_lines_enabled;
}

}  // namespace velmora
