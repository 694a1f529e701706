// The statistics grid of the board position and its three bars.
#include "ui/position_statistics_panel.h"

#include <QAbstractTableModel>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTableView>
#include <QVBoxLayout>

#include "gamesdb/position_statistics.h"
#include "ui/ui_texts.h"

namespace velmora::ui {

namespace {

constexpr int kColumns = 7;
constexpr int kBoardEntry = 1325;     // "board"
constexpr int kNoGamesEntry = 2150;   // "No game of the database reaches this position."
constexpr int kBarGap = 6;
constexpr int kBarHeight = 10;
constexpr std::array<const char*, 3> kBarNames = {"s1", "s2", "s3"};
constexpr std::array<const char*, 3> kBarColours = {"#00ff00", "#ffff00", "#ff0000"};  // lime, yellow, red

// Counts with thousands separators and no decimals.
QString Count(long long value) {
  // A fixed locale keeps the figures independent of the machine's settings: 12345 reads 12,345. It
  // is static so that it is built once, not for each cell.
  static const QLocale english(QLocale::English, QLocale::UnitedStates);
  return english.toString(value);
}

}  // namespace

// --- The grid's model ------------------------------------------------------------

class PositionStatisticsModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  // The position row first, then the moves in the order given.
  void Show(const PositionGamesStatistics& statistics, const QString& board_text);
  void Clear();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  std::vector<PositionStatisticsRow> rows_;  // the position's row first
  QString board_text_;
};

// The model is reset as a whole rather than patched, since another position may bring another
// number of moves. rows_ and board_text_ change only between the two reset calls, while views
// expect no valid rows. The first move given lands in row 1, after the position.
void PositionStatisticsModel::Show(const PositionGamesStatistics& statistics, const QString& board_text) {
  beginResetModel();
  rows_.clear();
  rows_.push_back(statistics.position);
  rows_.insert(rows_.end(), statistics.moves.begin(), statistics.moves.end());
  board_text_ = board_text;
  endResetModel();
}

void PositionStatisticsModel::Clear() {
  beginResetModel();
  rows_.clear();
  endResetModel();
}

int PositionStatisticsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int PositionStatisticsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant PositionStatisticsModel::data(const QModelIndex& index, int role) const {
  // Keeps an index from before a reset to fewer rows from reading past the end of rows_.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  const PositionStatisticsRow& row = rows_[static_cast<std::size_t>(index.row())];
  const bool position_row = index.row() == 0;
  switch (index.column()) {
    // Row 0 is the position, so the row index is already the move's number counted from 1; the
    // position itself gets no number.
    case 0: return position_row ? QString() : QString::number(index.row());
    case 1: return position_row ? board_text_ : Utf8(row.move_text);
    case 2: return Count(row.score);
    case 3: return Count(row.wins);
    case 4: return Count(row.draws);
    case 5: return Count(row.losses);
    case 6: return Count(row.counts.occurrences);
    default: return {};
  }
}

// --- The panel -------------------------------------------------------------------

PositionStatisticsPanel::PositionStatisticsPanel(const GamesDb& db, const InterfaceTexts& texts, QWidget* parent)
    : QWidget(parent),
      db_(db),
      texts_(texts),
      state_(std::make_unique<GamesStatisticsState>()),
      tables_(WorkerTables::Create()),
      shown_(std::make_unique<PositionGamesStatistics>()),
      model_(std::make_unique<PositionStatisticsModel>()) {
  setObjectName("games_statistics");
  // The bars stand to the right of the grid's (empty) header row.
  bars_row_ = new QWidget(this);
  auto* header_row = new QHBoxLayout(bars_row_);
  header_row->setContentsMargins(0, 0, 0, 0);
  header_row->setSpacing(kBarGap);
  header_row->addStretch(1);
  for (std::size_t i = 0; i < bars_.size(); ++i) {
    bars_[i] = new QFrame(bars_row_);
    bars_[i]->setObjectName(kBarNames[i]);
    bars_[i]->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid #606060;").arg(kBarColours[i]));
    bars_[i]->setFixedSize(0, kBarHeight);
    header_row->addWidget(bars_[i]);
  }
  grid_ = new QTableView(this);
  grid_->setObjectName("sg_l_parts");
  grid_->setModel(model_.get());
  grid_->horizontalHeader()->hide();
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 4);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::NoSelection);
  grid_->setFocusPolicy(Qt::NoFocus);
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  const std::array<int, kColumns> widths = {28, 64, 56, 56, 56, 56, 64};
  for (int column = 0; column < kColumns; ++column) grid_->setColumnWidth(column, widths[static_cast<std::size_t>(column)]);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  layout->addWidget(bars_row_);
  layout->addWidget(grid_);
  // An empty panel would look broken: it says why it shows no figures.
  no_games_label_ = new QLabel(this);
  no_games_label_->setObjectName("no_games");
  no_games_label_->setWordWrap(true);
  layout->addWidget(no_games_label_);
  layout->addStretch(1);
  grid_->hide();
  no_games_label_->hide();
}

// Defined here because the header only declares the types behind the unique_ptr members, and
// deleting them needs their full definitions.
PositionStatisticsPanel::~PositionStatisticsPanel() = default;

bool PositionStatisticsPanel::switch_on() const { return state_->switch_on; }

void PositionStatisticsPanel::Forget() { state_->last_key.reset(); }

void PositionStatisticsPanel::SetSwitchOn(bool on) {
  state_->switch_on = on;
  if (!on) {
    grid_->hide();
    no_games_label_->hide();
    for (QFrame* bar : bars_) bar->hide();
  }
  state_->last_key.reset();
}

void PositionStatisticsPanel::Refresh(const Position& board, int side, bool analysis_running, Notation notation) {
  const std::optional<PositionGamesStatistics> statistics =
      position_games_statistics(db_, board, side, analysis_running, *state_, *tables_, notation);
  // No value leaves the grid, the bars and the figures as they were. That differs from statistics
  // without occurrences, which clear the grid and hide the bars.
  if (statistics) ShowStatistics(*statistics);
}

void PositionStatisticsPanel::ShowStatistics(const PositionGamesStatistics& statistics) {
  *shown_ = statistics;
  const bool visible = statistics.has_occurrences();
  no_games_label_->setText(TextOf(texts_, kNoGamesEntry));
  no_games_label_->setVisible(!visible);
  if (!visible) {
    model_->Clear();
    grid_->hide();
    for (QFrame* bar : bars_) bar->hide();
    return;
  }
  model_->Show(statistics, TextOf(texts_, kBoardEntry));
  const std::array<int, 3> percents = {statistics.win_percent, statistics.draw_percent, statistics.loss_percent};
  for (std::size_t i = 0; i < bars_.size(); ++i) {
    bars_[i]->setFixedSize(percents[i], kBarHeight);
    bars_[i]->setVisible(percents[i] > 0);
  }
  FitGrid();
  grid_->show();
}

// The grid is as wide as its columns and as tall as its rows.
void PositionStatisticsPanel::FitGrid() {
  // The scroll bars are switched off, so a grid that is too small would cut cells off with no bar
  // to reach them. The widths set in the constructor add up to 380, which gives 388 pixels. A
  // position with five moves has 6 rows, so a row height of 20 and a frame of 1 give a height of
  // 122.
  int width = 0;
  for (int column = 0; column < kColumns; ++column) width += grid_->columnWidth(column);
  // The bars above stand for the grid's header row.
  const int row_height = grid_->verticalHeader()->defaultSectionSize();
  grid_->setFixedSize(width + 8, row_height * model_->rowCount() + 2 * grid_->frameWidth());
  bars_row_->setFixedWidth(width + 8);
}

}  // namespace velmora::ui
