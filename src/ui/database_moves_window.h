// The database moves window (F12): for the position on the board, the
// stored moves of the position database or the endgame databases' values,
// in a grid the core fills (show_f12); the pop-up menu's "Delete" removes
// the stored move of the selected row after asking.
#pragma once

#include <QAbstractTableModel>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "positiondb/database_moves.h"

class QAction;
class QLabel;
class QTableView;
class QVBoxLayout;

namespace velmora {
class Program;
}  // namespace velmora

namespace velmora::ui {

class DatabaseMovesModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;

  void Show(DatabaseMovesView view, std::vector<std::string> header);
  DatabaseMovesView& view() { return view_; }
  // The cells of a row changed (a deletion marked it).
  void RowChanged(int row);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  DatabaseMovesView view_;
  std::vector<std::string> header_;
};

class DatabaseMovesWindow : public QWidget {
  Q_OBJECT

 public:
  DatabaseMovesWindow(Program& program, QWidget* main_window);
  ~DatabaseMovesWindow() override;

  // Fills the grid for the board's position now.
  void Refresh();
  // Fills it again when the position, the database or the switches have
  // changed since the last filling (called after everything that may).
  void RefreshIfChanged();

  // Room under the grid for the games statistics of the position, which
  // `after_refresh` brings up to date after every filling of the grid.
  void AddBelowGrid(QWidget* widget);
  std::function<void()> after_refresh;

  QTableView* grid() const { return grid_; }
  DatabaseMovesModel& model() { return model_; }
  QAction* delete_action() const { return delete_action_; }
  // "No database records" while the grid is empty.
  QLabel* nothing_label() const { return nothing_label_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // What the grid shows depends on: a change of it asks for a refresh.
  std::string CurrentState() const;
  void DeleteSelectedRow();

  Program& program_;
  QWidget* main_window_;
  DatabaseMovesModel model_;
  QTableView* grid_ = nullptr;
  QLabel* nothing_label_ = nullptr;
  QAction* delete_action_ = nullptr;
  QVBoxLayout* layout_ = nullptr;
  std::unique_ptr<WorkerTables> tables_;
  std::string shown_state_;
};

}  // namespace velmora::ui
