// The models of the games browser's grids.
#include "ui/games_browser_models.h"

#include "ui/ui_texts.h"

namespace velmora::ui {

namespace {

// Presents the games list, the filter page's name lists and the statistics rows to Qt's table
// views. The games and name models hold references to data owned elsewhere, so that data must
// outlive them, and whoever changes it has to call Reload afterwards. The statistics model owns
// its rows and takes a new set through Show. Editing a name goes through setData to the rename
// handler, which decides whether the change stands.
constexpr int kStatisticsColumns = 6;

QVariant HeaderText(const std::vector<QString>& headers, int section) {
  // A section without a caption gets an empty header, so the models may be asked before SetHeaders
  // has run.
  if (section < 0 || section >= static_cast<int>(headers.size())) return {};
  return headers[static_cast<std::size_t>(section)];
}

}  // namespace

// --- The games list ------------------------------------------------------------

void GamesListModel::SetHeaders(std::vector<QString> headers) {
  headers_ = std::move(headers);
  emit headerDataChanged(Qt::Horizontal, 0, kListColumns - 1);
}

void GamesListModel::Reload() {
  // The rows have already changed in the browser, and the model keeps no copy. The reset makes the
  // views ask for the row count again, and drops their selection and current cell.
  beginResetModel();
  endResetModel();
}

void GamesListModel::Redraw() {
  // Unlike a reset, dataChanged leaves selection and scroll position alone, but it fits only if
  // the row count is the same. An empty list has no last row to name, hence the check.
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, kListColumns - 1));
}

int GamesListModel::rowCount(const QModelIndex& parent) const {
  // A table has no child rows, so a valid parent, which is a cell, has to answer 0.
  return parent.isValid() ? 0 : static_cast<int>(browser_.list.rows.size());
}

int GamesListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kListColumns; }

QVariant GamesListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  if (role == Qt::TextAlignmentRole && (index.column() == 0 || index.column() == 4))
    return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  // The tooltip repeats the cell's text, so a name cut off by a narrow column can still be read.
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  const ListedGame& listed = browser_.list.rows[static_cast<std::size_t>(index.row())];
  return Utf8(list_cell(db_, listed, index.column(), browser_.transliterate));
}

QVariant GamesListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  return HeaderText(headers_, section);
}

// --- The filter page's lists ------------------------------------------------------

void NameListModel::SetHeader(const QString& header) {
  header_ = header;
  emit headerDataChanged(Qt::Horizontal, 0, 0);
}

void NameListModel::Reload() {
  beginResetModel();
  endResetModel();
}

std::string NameListModel::NameAt(int row) const {
  // An invalid index has row -1, which ends here as an empty name.
  if (row < 0 || row >= static_cast<int>(list_.names.size())) return {};
  return list_.names[static_cast<std::size_t>(row)];
}

int NameListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(list_.names.size());
}

int NameListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 1; }

QVariant NameListModel::data(const QModelIndex& index, int role) const {
  // The edit role returns the name as well, so the editor opens with the present text instead of a
  // blank field.
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  return Utf8(NameAt(index.row()));
}

QVariant NameListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  return section == 0 ? QVariant(header_) : QVariant();
}

Qt::ItemFlags NameListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

bool NameListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole || !rename_) return false;
  // This is a copy, so it stays valid whatever the handler does to the list.
  const std::string old_name = NameAt(index.row());
  const std::string new_name = ToUtf8(value.toString());
  // On a refusal no change is signalled, and the view goes on reading the old name from the list.
  if (!rename_(old_name, new_name)) return false;
  emit dataChanged(index, index);
  return true;
}

// --- The statistics pages -----------------------------------------------------------

void NameStatisticsModel::SetHeaders(std::vector<QString> headers) {
  headers_ = std::move(headers);
  emit headerDataChanged(Qt::Horizontal, 0, kStatisticsColumns - 1);
}

void NameStatisticsModel::Show(std::vector<NameStatisticsRow> rows) {
  beginResetModel();
  // The rows are replaced inside the reset, so no view works with the old row count on the new
  // rows.
  rows_ = std::move(rows);
  endResetModel();
}

int NameStatisticsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int NameStatisticsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kStatisticsColumns;
}

QVariant NameStatisticsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  if (role == Qt::TextAlignmentRole && index.column() != 1) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  const NameStatisticsRow& row = rows_[static_cast<std::size_t>(index.row())];
  switch (index.column()) {
    // The number is the row's position on the page, counted from 1, and not part of the data.
    case 0: return index.row() + 1;
    case 1: return Utf8(row.value);
    case 2: return row.total;
    case 3: return row.white_wins;
    case 4: return row.black_wins;
    case 5: return row.draws;
    default: return {};
  }
}

QVariant NameStatisticsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Column 0 already numbers the rows, so the vertical header has nothing to show.
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  return HeaderText(headers_, section);
}

}  // namespace velmora::ui
