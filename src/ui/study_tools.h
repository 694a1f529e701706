// The main window's state of the study searches, the debut autoplay and
// the batch check: which one runs (only one at a time), its stop flag,
// and the labels and menu items it shows.
#pragma once

#include <atomic>

class QAction;
class QLabel;
class QMenu;

namespace velmora::ui {

enum class StudyTool { None, Search, Autoplay, BatchCheck };

struct StudyTools {
  StudyTool running = StudyTool::None;
  std::atomic<bool> stop{false};
  // Positions tried, the longest chain so far and the best chain's moves.
  QLabel* tried = nullptr;    // sh_Label3
  QLabel* longest = nullptr;  // sh_Label6
  QLabel* best = nullptr;     // b_e
  QMenu* menu = nullptr;
  QAction* win_chains = nullptr;
  QAction* draw_chains = nullptr;
  QAction* branching = nullptr;
  QAction* autoplay = nullptr;
  QAction* batch_check = nullptr;  // end16
};

}  // namespace velmora::ui
