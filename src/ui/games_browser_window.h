// The games browser (`form7`): the list of the stored games with its sort
// buttons, filters and labels, the filter page with the players and events
// lists, the five statistics pages, the pop-up menu of the list and the
// import panel. Everything it does is done by the core's games browser;
// the window forwards the user's clicks and draws the result.
#pragma once

#include <QWidget>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "gamesdb/games_browser.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;

namespace velmora {
class ProtocolSink;
class WindowPort;
}  // namespace velmora

namespace velmora::ui {

class BrowserWindowPort;
class GamesListModel;
class LoadProgressPanel;
class NameListModel;
class NameStatisticsModel;

// What the browser works on: the program's games database, the game on the
// board (a shown game goes there), the texts in the user's language.
struct GamesBrowserContext {
  GamesDb& db;
  GameRecord& record;
  WorkerTables& tables;
  const InterfaceTexts& texts;
  ProtocolSink& protocol;
  WindowPort& window;
  // The position the list is filtered by, as the board shows it now.
  std::function<BoardOnScreen()> board_on_screen;
  // The games file last read or saved (the save dialog proposes it; the
  // analysis report lies in its folder). Empty: none.
  std::function<std::filesystem::path()> last_games_file;
};

// What the browser asks of the program around it; every hook may be empty.
struct GamesBrowserHooks {
  // "Экспорт" and "Экспорт++": the selected games (numbers, top to bottom;
  // each keeps its found offset and List column in its game row).
  // `export_plus` continues the current game with each of them.
  std::function<void(const std::vector<int>& games, bool export_plus)> export_games;
  // Asked before a stored game is put on the board: false when the board
  // cannot change now (the show is then retried by the caller's side).
  std::function<bool()> before_show;
  // A stored game was put on the board.
  std::function<void()> game_shown;
  // The games changed (deleted, recovered, renamed, edited): what shows
  // figures of them refreshes.
  std::function<void()> games_changed;
  // A name list overflowed: the program shuts down.
  std::function<void()> shut_down;
  // The game analysis; until it is connected the command reports that it
  // is not enabled.
  GameAnalysisPort* analysis = nullptr;
};

class GamesBrowserWindow : public QWidget {
  Q_OBJECT

 public:
  GamesBrowserWindow(GamesBrowserContext context, GamesBrowserHooks hooks, QWidget* parent = nullptr);
  ~GamesBrowserWindow() override;

  // Shows the window and brings it to the front; the first opening starts
  // unsorted. Lists the games when the list is stale.
  void Open();
  // fill_games_list: the list again, from the database and the board.
  void Refresh();
  // The interface language, the headers and the captions, again.
  void Relabel();
  // The list is to be rebuilt at the next opening (an import, a stored game).
  void MarkStale();

  GamesBrowser& browser() { return browser_; }
  QTabWidget* pages() const { return pages_; }
  QTableView* games_list() const { return list_view_; }
  GamesListModel& list_model() { return *list_model_; }
  QTableView* players_list() const { return players_view_; }
  QTableView* events_list() const { return events_view_; }
  QPushButton* sort_button(SortButton button) const { return sort_buttons_[static_cast<std::size_t>(button)]; }
  QCheckBox* position_filter_box() const { return position_filter_; }
  QLabel* total_label() const { return total_; }
  QLabel* setup_label() const { return total_fen_; }
  QLabel* mirrored_label() const { return total_trans_; }
  QLabel* deleted_label() const { return deleted_; }
  QLabel* selected_label() const { return selected_; }
  QMenu* popup_menu() const { return popup_; }
  LoadProgressPanel* import_panel() const { return import_panel_; }
  QTableView* statistics_grid(NameField field) const { return statistics_views_[static_cast<std::size_t>(field)]; }
  QLabel* statistics_label(NameField field) const { return statistics_labels_[static_cast<std::size_t>(field)]; }
  QPushButton* statistics_refresh(NameField field) const {
    return statistics_refresh_[static_cast<std::size_t>(field)];
  }

  // The pop-up menu's commands on the selected rows.
  void DeleteSelected();
  void RecoverDeleted();
  void ShowSelected();
  void EditSelected();
  void AnalyseSelected();
  void ExportSelected(bool export_plus);
  void SaveDatabaseAsPdn();
  // A click on the players list: `right_half` sets the Black filter.
  void ClickPlayer(int row, bool right_half);
  void DoubleClickPlayer(int row);
  void ClickEvent(int row);
  // A statistics page's "refresh".
  void RefreshStatistics(NameField field);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Building the pages (games_browser_window.cpp, games_browser_pages.cpp).
  QWidget* BuildListPage();
  QWidget* BuildSortButtons();
  QWidget* BuildLabels();
  void BuildPopupMenu();
  QWidget* BuildFilterPage();
  QWidget* BuildStatisticsPage(NameField field);

  // Drawing what the core says.
  void ShowList();
  void ShowLabels();
  void ShowSortCaptions(bool keep_only_list_button);
  void ShowFilters();
  void ShowNameLists();
  void AlignSortButtons();
  void OnPageChanged(int page);
  void SortBy(SortButton button);
  bool RenamePlayer(const std::string& old_name, const std::string& new_name);
  bool RenameEvent(const std::string& old_name, const std::string& new_name);
  void AfterRename(const RenameOutcome& outcome);
  void AfterGamesChanged();
  std::vector<int> SelectedRows() const;
  std::vector<int> SelectedGames() const;
  int ListPageIndex() const { return 0; }

  GamesBrowserContext context_;
  GamesBrowserHooks hooks_;
  GamesBrowser browser_;
  bool opened_before_ = false;
  bool stale_ = true;
  int pressed_x_ = 0;  // where the last press on the players list was

  std::unique_ptr<GamesListModel> list_model_;
  std::unique_ptr<NameListModel> players_model_;
  std::unique_ptr<NameListModel> events_model_;
  std::array<std::unique_ptr<NameStatisticsModel>, 5> statistics_models_;
  std::unique_ptr<BrowserWindowPort> port_;

  QTabWidget* pages_ = nullptr;
  QTableView* list_view_ = nullptr;
  QWidget* sort_bar_ = nullptr;
  std::array<QPushButton*, 8> sort_buttons_{};
  QCheckBox* position_filter_ = nullptr;
  QPushButton* refresh_ = nullptr;
  QLabel* total_ = nullptr;
  QLabel* total_fen_ = nullptr;
  QLabel* total_trans_ = nullptr;
  QLabel* deleted_ = nullptr;
  QLabel* selected_ = nullptr;
  QMenu* popup_ = nullptr;
  QAction* export_plus_ = nullptr;
  LoadProgressPanel* import_panel_ = nullptr;
  QTableView* players_view_ = nullptr;
  QTableView* events_view_ = nullptr;
  QLineEdit* white_filter_ = nullptr;
  QLineEdit* black_filter_ = nullptr;
  QLineEdit* event_filter_ = nullptr;
  std::array<QToolButton*, 4> name_sort_images_{};
  std::array<QTableView*, 5> statistics_views_{};
  std::array<QLabel*, 5> statistics_labels_{};
  std::array<QPushButton*, 5> statistics_refresh_{};
};

}  // namespace velmora::ui
