// The database moves window's model and view: the rows come from the
// core's show_f12, Delete goes to its delete_database_move.
// The program's headers come before Qt's: Qt's "slots" keyword would
// otherwise rewrite a name in the endgame caches.
#include "shell/program.h"
#include "ui/database_moves_window.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "control/game_session.h"
#include "positiondb/position_key.h"
#include "ui/ui_texts.h"

namespace velmora::ui {
namespace {

// Shows the stored moves or endgame values for the board's position in a table, and refills it
// only when something it depends on has changed. Refresh asks the core for a DatabaseMovesView,
// moves it into the model and records a state string; RefreshIfChanged compares a new string with
// that record. Deleting a row changes it in place and renews the record, so the marked row stays
// visible instead of vanishing with a refill.
constexpr int kDeleteText = 1460;  // "Delete"
// Column widths of the grid, in pixels.
constexpr int kColumnWidths[kDatabaseMovesColumns] = {54, 54, 62, 95, 54, 54, 54};

}  // namespace

// --- Model ----------------------------------------------------------------

void DatabaseMovesModel::Show(DatabaseMovesView view, std::vector<std::string> header) {
  // Rows and headings are exchanged inside one reset, so the grid never reads new rows under old
  // headings. A reset also drops the selection.
  beginResetModel();
  view_ = std::move(view);
  header_ = std::move(header);
  endResetModel();
}

void DatabaseMovesModel::RowChanged(int row) {
  // The row is altered through view(), which the model cannot notice, so the caller must report it
  // here for the grid to repaint.
  emit dataChanged(index(row, 0), index(row, kDatabaseMovesColumns - 1));
}

int DatabaseMovesModel::rowCount(const QModelIndex& parent) const {
  // A valid parent means a cell, and cells of a flat table have no children.
  return parent.isValid() ? 0 : static_cast<int>(view_.rows.size());
}

int DatabaseMovesModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kDatabaseMovesColumns;
}

QVariant DatabaseMovesModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const DatabaseMoveRow& row = view_.rows[static_cast<std::size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole: return Utf8(row.cells[static_cast<std::size_t>(index.column())]);
    case Qt::TextAlignmentRole:
      return index.column() == kNoteColumn ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                           : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default: return {};
  }
}

QVariant DatabaseMovesModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  // A header list shorter than the column count leaves the remaining headings without text from
  // here.
  if (section < 0 || static_cast<std::size_t>(section) >= header_.size()) return {};
  return Utf8(header_[static_cast<std::size_t>(section)]);
}

// --- Window ---------------------------------------------------------------

DatabaseMovesWindow::DatabaseMovesWindow(Program& program, QWidget* main_window)
    : QWidget(main_window, Qt::Window), program_(program), main_window_(main_window), model_(this) {
  setObjectName("form12");
  setWindowTitle("Velmora");
  grid_ = new QTableView(this);
  grid_->setObjectName("sg_l");
  grid_->setModel(&model_);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->verticalHeader()->hide();
  for (int column = 0; column < kDatabaseMovesColumns; ++column) grid_->setColumnWidth(column, kColumnWidths[column]);
  grid_->setContextMenuPolicy(Qt::ActionsContextMenu);

  delete_action_ = new QAction(this);
  delete_action_->setObjectName("Del");
  delete_action_->setShortcut(QKeySequence::Delete);
  delete_action_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // The grid's context menu is made of the grid's own actions, so this puts Delete into it.
  grid_->addAction(delete_action_);
  // Added to the window as well, so the Delete key also works when the focus is on another widget
  // under it, such as one placed by AddBelowGrid.
  addAction(delete_action_);
  connect(delete_action_, &QAction::triggered, this, &DatabaseMovesWindow::DeleteSelectedRow);

  nothing_label_ = PlainLabel(this);
  nothing_label_->setObjectName("nothing_listed");

  layout_ = new QVBoxLayout(this);
  layout_->addWidget(grid_);
  layout_->addWidget(nothing_label_);
  resize(460, 320);
}

DatabaseMovesWindow::~DatabaseMovesWindow() = default;

// Builds a string that is only compared, never parsed. After the position key, chess notation,
// language 0, 12 writes, 3 deletions, switches 1, 0, 1, a usable database and open endgames give
// "c0 12 3 1011E". The spaces keep 1 and 23 apart from 12 and 3. Without a database that part is
// absent, so gaining or losing one counts as a change too.
std::string DatabaseMovesWindow::CurrentState() const {
  GameSession& session = program_.session();
  const PositionKey key = key_of(session.board(), session.side_to_move());
  std::string state(key.begin(), key.end());
  state += session.play.notation == Notation::Chess ? 'c' : 'n';
  state += std::to_string(static_cast<int>(session.texts.language()));
  if (const PositionDatabase* db = program_.position_db()) {
    const PositionDbSwitches& s = db->switches;
    state += " " + std::to_string(db->counters.writes) + " " + std::to_string(db->counters.deletions) + " " +
             std::to_string(s.SearchinBD) + std::to_string(s.AdvsearchinBD) + std::to_string(s.opening_books) +
             std::to_string(db->usable());
  }
  if (const EndgameFiles* endgames = program_.endgame_files()) state += endgames->endgames_db ? "E" : "e";
  return state;
}

void DatabaseMovesWindow::Refresh() {
  GameSession& session = program_.session();
  const InterfaceTexts& texts = session.texts;
  setWindowTitle("Velmora");
  delete_action_->setText(TextOf(texts, kDeleteText));
  shown_state_ = CurrentState();
  DatabaseMovesView view;
  PositionDatabase* db = program_.position_db();
  if (db != nullptr && !db->busy()) {
    if (!tables_) tables_ = WorkerTables::Create();
    view = show_f12(*db, program_.endgame_files(), *tables_, session.board(), session.side_to_move(),
                    session.play.notation, texts);
  } else {
    view.nothing_listed = std::string(texts.Text(BaseOf(1710)));  // "No database records"
  }
  nothing_label_->setText(Utf8(view.nothing_listed));
  nothing_label_->setVisible(!view.nothing_listed.empty());
  grid_->setVisible(view.nothing_listed.empty());
  model_.Show(std::move(view), database_moves_header(texts));
  // No cell is cut ("White will …"): each column is as wide as the widest
  // of its texts, and never narrower than its usual width.
  grid_->resizeColumnsToContents();
  for (int column = 0; column < kDatabaseMovesColumns; ++column)
    grid_->setColumnWidth(column, std::max(grid_->columnWidth(column), kColumnWidths[column]));
  if (after_refresh) after_refresh();
}

void DatabaseMovesWindow::AddBelowGrid(QWidget* widget) { layout_->addWidget(widget); }

void DatabaseMovesWindow::RefreshIfChanged() {
  // A hidden window is passed over and keeps its old rows until Refresh is called, or this method
  // once it is visible.
  if (isVisible() && CurrentState() != shown_state_) Refresh();
}

void DatabaseMovesWindow::DeleteSelectedRow() {
  PositionDatabase* db = program_.position_db();
  const QModelIndexList selected = grid_->selectionModel()->selectedRows();
  if (db == nullptr || selected.isEmpty()) return;
  const int row = selected.front().row();
  if (row < 0 || row >= model_.rowCount()) return;
  // The model's own row is handed over, not a copy made here. With any outcome but Deleted,
  // neither the display nor the recorded state is touched. After a deletion the record is renewed,
  // since a deletions count going from 3 to 4 would otherwise cause a refill at the next check.
  const DeleteMoveOutcome outcome =
      delete_database_move(*db, model_.view().rows[static_cast<std::size_t>(row)], program_.session().texts);
  if (outcome == DeleteMoveOutcome::Deleted) {
    model_.RowChanged(row);
    // The row stays marked until the next refresh; the deletion itself is
    // no reason to fill the grid again.
    shown_state_ = CurrentState();
  }
}

void DatabaseMovesWindow::keyPressEvent(QKeyEvent* event) {
  // Escape brings the main window forward and leaves this one open; returning here keeps the key
  // from the base class.
  if (event->key() == Qt::Key_Escape) {
    main_window_->raise();
    main_window_->activateWindow();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace velmora::ui
