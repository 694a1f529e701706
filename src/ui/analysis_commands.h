// The analysis commands of the main window: the "analysis" menu with the
// short, middle, long and game analysis, their tool buttons (which copy
// the items' enabled state every five seconds), the short analysis list,
// and the progress shown in the forecast label. The work itself is the
// core's SessionAnalysis; this class only forwards and shows.
#pragma once

#include <QObject>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>

#include "analysis/session_analysis.h"

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QToolBar;
class QToolButton;
class QWidget;

namespace velmora {
class Program;
}

namespace velmora::ui {

class MenuTexts;

class AnalysisCommands final : public QObject {
  Q_OBJECT

 public:
  // Adds the items to `menu` and the buttons to `tool_bar`; `predict` is
  // the forecast label the progress goes to.
  // `game_file` names the file the game on the board was read from.
  AnalysisCommands(Program& program, QWidget* window, QMenu* menu, QToolBar* tool_bar, QAction* stop,
                   QLabel* predict, MenuTexts& texts, std::function<std::filesystem::path()> game_file);
  ~AnalysisCommands() override;

  SessionAnalysis& analysis() { return *analysis_; }
  // The games database browser's Analyse goes through this.
  GameAnalysisPort& database_port() { return *database_port_; }
  QListWidget* short_list() const { return short_list_; }
  QAction* item(AnalysisCommand command) const { return items_[static_cast<std::size_t>(command)]; }
  QToolButton* button(AnalysisCommand command) const { return buttons_[static_cast<std::size_t>(command)]; }

  // After the controller's tick: starts a requested analysis.
  void Tick();
  // The items' enabled states after every command.
  void SyncMenus();
  // The five-second timer: the tool buttons copy their items.
  void CopyStatesToButtons();
  // Stop1 and Esc: true when an analysis was running and is now told to stop.
  bool StopRunning();

 signals:
  // The short analysis list was filled: the window brings it into view.
  void shortListShown();

 private:
  class LabelProgress;

  void ShowShortList(const ShortAnalysisResult& result);

  Program& program_;
  std::unique_ptr<LabelProgress> progress_;
  std::unique_ptr<SessionAnalysis> analysis_;
  std::unique_ptr<SessionGameAnalysisPort> database_port_;
  std::array<QAction*, 4> items_{};
  std::array<QToolButton*, 4> buttons_{};
  QListWidget* short_list_ = nullptr;
};

}  // namespace velmora::ui
