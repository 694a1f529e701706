// The moves grid beside the board ("moves history"): one row per full
// move of the current game, read straight from the game record. The
// window calls Refresh after every recorded half-move and after anything
// else that changes the record (undo, repeat, new game, a loaded game);
// the grid then selects the half-move that led to the board's position.
// Moves ahead of the position (after Undo) are shown greyed.
#pragma once

#include <QAbstractTableModel>
#include <QTableView>

#include "records/game_record.h"

namespace velmora::ui {

class MovesGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit MovesGridModel(const GameRecord& record, QObject* parent = nullptr);

  // Follows the record: rows added or removed, every cell re-read.
  void Refresh();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  const GameRecord& record_;
  int rows_ = 0;
};

class MovesGrid : public QTableView {
  Q_OBJECT

 public:
  explicit MovesGrid(const GameRecord& record, QWidget* parent = nullptr);

  MovesGridModel& grid_model() { return model_; }
  // Re-reads the record; when the game changed, selects the last half-move
  // played and scrolls to it.
  void Refresh();

 private:
  const GameRecord& record_;
  MovesGridModel model_;
  // What the last selection followed: the rows, the last half-move's cell
  // and its text.
  struct Followed {
    int rows = -1;
    int row = -2;
    int column = -1;
    QString text;
    bool operator==(const Followed&) const = default;
  };
  Followed followed_;
};

}  // namespace velmora::ui
