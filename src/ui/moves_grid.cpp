// The moves grid's model and view.
#include "ui/moves_grid.h"

#include <QColor>
#include <QHeaderView>

#include "records/moves_grid.h"
#include "ui/ui_texts.h"

namespace velmora::ui {

MovesGridModel::MovesGridModel(const GameRecord& record, QObject* parent)
    : QAbstractTableModel(parent), record_(record), rows_(moves_grid_rows(record)) {}

// rows_ is the row count the views were last told, while the record has already changed. The
// difference is announced at the end of the table: with rows_ 4 and 5 rows now, row 4 is inserted;
// with rows_ 5 and 3 rows now, rows 3 to 4 are removed. rows_ changes between the begin and end
// calls, because views ask for the new count in the end call.
void MovesGridModel::Refresh() {
  const int rows = moves_grid_rows(record_);
  if (rows > rows_) {
    beginInsertRows({}, rows_, rows - 1);
    rows_ = rows;
    endInsertRows();
  } else if (rows < rows_) {
    beginRemoveRows({}, rows, rows_ - 1);
    rows_ = rows;
    endRemoveRows();
  }
  // A half-move can land in a row that already exists, and undo may change no more than a cell's
  // colour, so the cells are announced as changed even when the row count stayed the same.
  emit dataChanged(index(0, 0), index(rows_ - 1, kMovesGridColumns - 1));
}

int MovesGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int MovesGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kMovesGridColumns;
}

QVariant MovesGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  switch (role) {
    case Qt::DisplayRole: return Utf8(moves_grid_text(record_, index.row(), index.column()));
    case Qt::ForegroundRole:
      if (moves_grid_ahead(record_, index.row(), index.column())) return QColor(Qt::gray);
      return {};
    case Qt::TextAlignmentRole:
      return index.column() == 0 ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default: return {};
  }
}

MovesGrid::MovesGrid(const GameRecord& record, QWidget* parent)
    : QTableView(parent), record_(record), model_(record, this) {
  setObjectName("StringGrid1");
  // The model comes first: the resize modes set per column below need sections that exist, and
  // those come from the model's columns.
  setModel(&model_);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setFocusPolicy(Qt::NoFocus);  // the arrow keys belong to Undo and Repeat
  horizontalHeader()->hide();
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
  setShowGrid(false);
  setAlternatingRowColors(true);
}

void MovesGrid::Refresh() {
  model_.Refresh();
  const MovesGridCell last = moves_grid_last_played(record_);
  // Only a change of the game moves the selection and the view: the window
  // refreshes four times a second, and a user scrolling back through the
  // moves would be thrown back to the last one.
  const Followed now{model_.rowCount(), last.row, last.column,
                     last.row >= 0 ? model_.index(last.row, last.column).data().toString() : QString()};
  if (now == followed_) return;
  followed_ = now;
  if (last.row < 0) {
    clearSelection();
    scrollToTop();
    return;
  }
  const QModelIndex cell = model_.index(last.row, last.column);
  setCurrentIndex(cell);
  scrollTo(cell);
}

}  // namespace velmora::ui
