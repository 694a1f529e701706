// The games database browser (form7): the list of stored games with its
// sort buttons and labels, the filter page with the players and events
// lists, and the statistics pages. The list is a model over the core's
// games list, so 100,000 games cost no widget per cell. Everything it does
// is done by the core's browser commands; the window draws the result.
#pragma once

#include <QAbstractTableModel>
#include <QLabel>
#include <QWidget>
#include <array>
#include <functional>

#include "gamesdb/games_browser.h"
#include "gamesdb/position_statistics.h"

class QCheckBox;
class QPushButton;
class QTabWidget;
class QTableView;
class QTableWidget;

namespace velmora::ui {

// The rows of the games list, drawn on demand from the games database.
class GamesListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  GamesListModel(const GamesDb& db, const GamesBrowser& browser, const InterfaceTexts& texts, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // The list changed as a whole (refresh, sort, delete).
  void Reload();

 private:
  const GamesDb& db_;
  const GamesBrowser& browser_;
  const InterfaceTexts& texts_;
};

// A label that reports double clicks (the red count of deleted games).
class DoubleClickLabel : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

 signals:
  void doubleClicked();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// What the browser works with.
struct GamesBrowserContext {
  GamesDb& db;
  GameRecord& record;
  WorkerTables& tables;
  WindowPort& window;
  ProtocolSink& protocol;
  const InterfaceTexts& texts;
  // The board position the list is filtered by.
  std::function<BoardOnScreen()> board;
  // After a game was put on the board ("show").
  std::function<void()> game_shown;
};

class GamesBrowserWindow : public QWidget {
  Q_OBJECT

 public:
  explicit GamesBrowserWindow(GamesBrowserContext context, QWidget* parent = nullptr);

  // fill_games_list and a new drawing of everything.
  void Refresh();

  GamesBrowser& browser() { return browser_; }
  QTableView* list_view() const { return list_; }
  QTableWidget* players_list() const { return players_; }
  QTableWidget* events_list() const { return events_; }
  QPushButton* sort_button(SortButton button) const { return sort_buttons_[static_cast<std::size_t>(button)]; }
  QCheckBox* position_filter_box() const { return position_filter_; }
  QLabel* total_label() const { return total_; }
  QLabel* setup_label() const { return setup_; }
  QLabel* mirrored_label() const { return mirrored_; }
  DoubleClickLabel* deleted_label() const { return deleted_; }
  QLabel* selected_label() const { return selected_; }
  QTabWidget* pages() const { return pages_; }

  // The pop-up menu's commands on the selected rows.
  void DeleteSelected();
  void ShowSelected();
  void Recover();

 private:
  void BuildListPage();
  void BuildFilterPage();
  void BuildStatisticsPage(NameField field, const char* title);
  void ShowLabels();
  void ShowCaptions();
  void ShowNameLists();
  std::vector<int> SelectedRows() const;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void PlayersListClicked(QEvent* event, bool double_click);
  void EventsListClicked(QEvent* event);

  GamesBrowserContext context_;
  GamesBrowser browser_;
  GamesListModel* model_ = nullptr;
  QTabWidget* pages_ = nullptr;
  QTableView* list_ = nullptr;
  std::array<QPushButton*, 8> sort_buttons_{};
  QCheckBox* position_filter_ = nullptr;
  QLabel* total_ = nullptr;
  QLabel* setup_ = nullptr;
  QLabel* mirrored_ = nullptr;
  DoubleClickLabel* deleted_ = nullptr;
  QLabel* selected_ = nullptr;
  QTableWidget* players_ = nullptr;
  QTableWidget* events_ = nullptr;
};

// The statistics of the board position under the database moves window:
// the grid (position row, then one row per move) and the three bars of
// the position's wins, draws and losses.
class GamesStatisticsGrid : public QWidget {
  Q_OBJECT

 public:
  explicit GamesStatisticsGrid(const InterfaceTexts& texts, QWidget* parent = nullptr);
  void ShowStatistics(const PositionGamesStatistics& statistics);

  QTableWidget* grid() const { return grid_; }
  QWidget* bar(int i) const { return bars_[static_cast<std::size_t>(i)]; }

 private:
  const InterfaceTexts& texts_;
  QTableWidget* grid_ = nullptr;
  std::array<QWidget*, 3> bars_{};
};

}  // namespace velmora::ui
