// The statistics of the board position in the games database: a grid
// (`sg_l_parts`) with one row for the position and one for each move that
// the stored games played from it, best-scoring first, and three bars with
// the position's percentages of wins (lime), draws (yellow) and losses
// (red) of the side to move. The core counts; the panel draws.
#pragma once

#include <QWidget>

#include <array>
#include <memory>

#include "records/notation.h"

class QFrame;
class QLabel;
class QTableView;

// The figures are the core's (gamesdb/position_statistics.h); this header
// only names them, so that the main window needs nothing of the counting.
namespace velmora {
class GamesDb;
class InterfaceTexts;
struct WorkerTables;
struct Position;
struct PositionGamesStatistics;
struct GamesStatisticsState;
}  // namespace velmora

namespace velmora::ui {

class PositionStatisticsModel;

class PositionStatisticsPanel : public QWidget {
  Q_OBJECT

 public:
  // The panel counts in `db`; `tables` lends it scratch plies.
  PositionStatisticsPanel(const GamesDb& db, const InterfaceTexts& texts, QWidget* parent = nullptr);
  ~PositionStatisticsPanel() override;

  // position_games_statistics for the board: counts again when the switch
  // is on, no analysis runs and the position differs from the last one
  // counted; otherwise keeps what it shows.
  void Refresh(const Position& board, int side, bool analysis_running, Notation notation);
  // The "games_db" switch.
  void SetSwitchOn(bool on);
  bool switch_on() const;
  // The games changed: the next refresh counts again even on the same position.
  void Forget();

  QTableView* grid() const { return grid_; }
  QFrame* bar(int which) const { return bars_[static_cast<std::size_t>(which)]; }
  // "No game of the database reaches this position.", shown in place of
  // the grid when no stored game reaches the board position.
  QLabel* no_games_label() const { return no_games_label_; }
  // The figures shown last.
  const PositionGamesStatistics& shown() const { return *shown_; }

 private:
  void ShowStatistics(const PositionGamesStatistics& statistics);
  void FitGrid();

  const GamesDb& db_;
  const InterfaceTexts& texts_;
  std::unique_ptr<GamesStatisticsState> state_;
  std::unique_ptr<WorkerTables> tables_;
  std::unique_ptr<PositionGamesStatistics> shown_;
  std::unique_ptr<PositionStatisticsModel> model_;
  QTableView* grid_ = nullptr;
  QWidget* bars_row_ = nullptr;  // over the grid: the bars at its right end
  std::array<QFrame*, 3> bars_{};
  QLabel* no_games_label_ = nullptr;
};

}  // namespace velmora::ui
