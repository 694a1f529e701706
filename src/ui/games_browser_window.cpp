#include "ui/games_browser_window.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora::ui {
namespace {

// The sort buttons in column order, with the English entries of their captions.
struct SortButtonText {
  SortButton button;
  int entry;
};
constexpr std::array<SortButtonText, 8> kSortButtons{{{SortButton::White, 650},
                                                      {SortButton::Black, 655},
                                                      {SortButton::Result, 1365},
                                                      {SortButton::Moves, 310},
                                                      {SortButton::Event, 1345},
                                                      {SortButton::Site, 1360},
                                                      {SortButton::Date, 1355},
                                                      {SortButton::List, 1650}}};

QString TextOf(const InterfaceTexts& texts, int english_entry) {
  return QString::fromStdString(std::string(texts.Text(BaseOf(english_entry))));
}

QString Plain(const std::string& text) { return QString::fromStdString(text); }

// "12,345": the grid's numbers.
QString Grouped(long long number) {
  const std::string digits = std::to_string(number < 0 ? -number : number);
  std::string text;
  if (number < 0) text.push_back('-');
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text.push_back(',');
    text.push_back(digits[i]);
  }
  return QString::fromStdString(text);
}

QTableWidgetItem* ReadOnlyItem(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  return item;
}

}  // namespace

// --- The list model -------------------------------------------------------------

GamesListModel::GamesListModel(const GamesDb& db, const GamesBrowser& browser, const InterfaceTexts& texts,
                               QObject* parent)
    : QAbstractTableModel(parent), db_(db), browser_(browser), texts_(texts) {}

int GamesListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(browser_.list.rows.size());
}

int GamesListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kListColumns; }

QVariant GamesListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
  const ListedGame& listed = browser_.list.rows[static_cast<std::size_t>(index.row())];
  return Plain(list_cell(db_, listed, index.column(), browser_.transliterate));
}

QVariant GamesListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return QAbstractTableModel::headerData(section, orientation, role);
  if (section == 0) return QStringLiteral("№");
  if (section >= 1 && section <= 8) return TextOf(texts_, kSortButtons[static_cast<std::size_t>(section - 1)].entry);
  return QString();
}

void GamesListModel::Reload() {
  beginResetModel();
  endResetModel();
}

void DoubleClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  emit doubleClicked();
  QLabel::mouseDoubleClickEvent(event);
}

// --- The window -------------------------------------------------------------------

GamesBrowserWindow::GamesBrowserWindow(GamesBrowserContext context, QWidget* parent)
    : QWidget(parent), context_(std::move(context)) {
  setObjectName("form7");
  browser_.transliterate = context_.texts.language() != Language::Russian;
  auto* layout = new QVBoxLayout(this);
  pages_ = new QTabWidget(this);
  layout->addWidget(pages_);
  BuildListPage();
  BuildFilterPage();
  BuildStatisticsPage(NameField::White, "grid_white");
  BuildStatisticsPage(NameField::Black, "grid_black");
  BuildStatisticsPage(NameField::Event, "grid_event");
  BuildStatisticsPage(NameField::Date, "grid_date");
  BuildStatisticsPage(NameField::Site, "grid_site");
  // The list is filled again when it is shown with other filters.
  connect(pages_, &QTabWidget::currentChanged, this, [this](int page) {
    if (page == 0 && filters_changed(browser_)) Refresh();
  });
  Refresh();
}

void GamesBrowserWindow::BuildListPage() {
  auto* page = new QWidget(pages_);
  auto* layout = new QVBoxLayout(page);
  auto* buttons = new QHBoxLayout;
  for (const SortButtonText& entry : kSortButtons) {
    auto* button = new QPushButton(TextOf(context_.texts, entry.entry), page);
    sort_buttons_[static_cast<std::size_t>(entry.button)] = button;
    connect(button, &QPushButton::clicked, this, [this, which = entry.button] {
      click_sort_button(context_.db, browser_, which);
      model_->Reload();
      ShowCaptions();
    });
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);

  model_ = new GamesListModel(context_.db, browser_, context_.texts, this);
  list_ = new QTableView(page);
  list_->setObjectName("Grid_parts_from_file");
  list_->setModel(model_);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setColumnHidden(0, true);
  list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 4);
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(list_, &QTableView::doubleClicked, this, [this] { ShowSelected(); });
  connect(list_, &QTableView::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    menu.addAction(QStringLiteral("Удалить"), this, [this] { DeleteSelected(); });
    menu.addAction(QStringLiteral("Показать на экране"), this, [this] { ShowSelected(); });
    menu.exec(list_->viewport()->mapToGlobal(at));
  });
  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { ShowLabels(); });
  layout->addWidget(list_);

  auto* labels = new QHBoxLayout;
  total_ = new QLabel(page);
  setup_ = new QLabel(page);
  mirrored_ = new QLabel(page);
  deleted_ = new DoubleClickLabel(page);
  deleted_->setStyleSheet("color: red");
  connect(deleted_, &DoubleClickLabel::doubleClicked, this, [this] { Recover(); });
  selected_ = new QLabel(page);
  selected_->setObjectName("l_convert");
  position_filter_ = new QCheckBox(QStringLiteral("setfilteron"), page);
  position_filter_->setChecked(browser_.position_filter_on);
  connect(position_filter_, &QCheckBox::toggled, this, [this](bool on) {
    browser_.position_filter_on = on;
    Refresh();
  });
  auto* refresh = new QPushButton(QStringLiteral("Refresh"), page);
  refresh->setObjectName("BitBtn1");
  connect(refresh, &QPushButton::clicked, this, [this] { Refresh(); });
  for (QLabel* label : {total_, setup_, mirrored_, static_cast<QLabel*>(deleted_), selected_}) {
    label->setTextFormat(Qt::PlainText);
    labels->addWidget(label);
  }
  labels->addStretch();
  labels->addWidget(position_filter_);
  labels->addWidget(refresh);
  layout->addLayout(labels);
  pages_->addTab(page, QStringLiteral("List"));
}

void GamesBrowserWindow::BuildFilterPage() {
  auto* page = new QWidget(pages_);
  auto* layout = new QHBoxLayout(page);
  players_ = new QTableWidget(0, 1, page);
  players_->setObjectName("White_list");
  events_ = new QTableWidget(0, 1, page);
  events_->setObjectName("Event_list");
  for (QTableWidget* list : {players_, events_}) {
    list->horizontalHeader()->setStretchLastSection(true);
    list->verticalHeader()->hide();
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->viewport()->installEventFilter(this);
    list->horizontalHeader()->viewport()->installEventFilter(this);
    layout->addWidget(list);
  }
  pages_->addTab(page, QStringLiteral("Filter"));
}

void GamesBrowserWindow::BuildStatisticsPage(NameField field, const char* name) {
  auto* page = new QWidget(pages_);
  auto* layout = new QVBoxLayout(page);
  auto* grid = new QTableWidget(0, 6, page);
  grid->setObjectName(name);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->verticalHeader()->hide();
  const int title_entry = field == NameField::White   ? 650
                          : field == NameField::Black ? 655
                          : field == NameField::Event ? 1345
                          : field == NameField::Date  ? 1355
                                                      : 1360;
  grid->setHorizontalHeaderLabels({QStringLiteral("№"), TextOf(context_.texts, title_entry),
                                   TextOf(context_.texts, 765), QStringLiteral(" 1-0"), QStringLiteral(" 0-1"),
                                   QStringLiteral(" 1/2-1/2")});
  auto* label = new QLabel(page);
  auto* refresh = new QPushButton(QStringLiteral("refresh"), page);
  connect(refresh, &QPushButton::clicked, this, [this, grid, label, field] {
    const std::vector<NameStatisticsRow> rows = name_statistics(context_.db, field);
    grid->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
      const NameStatisticsRow& row = rows[static_cast<std::size_t>(i)];
      grid->setItem(i, 0, ReadOnlyItem(QString::number(i + 1)));
      grid->setItem(i, 1, ReadOnlyItem(Plain(row.value)));
      grid->setItem(i, 2, ReadOnlyItem(QString::number(row.total)));
      grid->setItem(i, 3, ReadOnlyItem(QString::number(row.white_wins)));
      grid->setItem(i, 4, ReadOnlyItem(QString::number(row.black_wins)));
      grid->setItem(i, 5, ReadOnlyItem(QString::number(row.draws)));
    }
    label->setText(Plain(name_statistics_label(rows, context_.texts)));
  });
  label->setTextFormat(Qt::PlainText);
  layout->addWidget(grid);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(label);
  bottom->addStretch();
  bottom->addWidget(refresh);
  layout->addLayout(bottom);
  pages_->addTab(page, TextOf(context_.texts, title_entry));
}

void GamesBrowserWindow::Refresh() {
  setCursor(Qt::BusyCursor);
  const BoardOnScreen board = context_.board ? context_.board() : BoardOnScreen{};
  fill_games_list(context_.db, browser_, board, context_.protocol);
  model_->Reload();
  ShowNameLists();
  ShowLabels();
  ShowCaptions();
  unsetCursor();
}

void GamesBrowserWindow::ShowLabels() {
  const int selected = list_->selectionModel() != nullptr ? static_cast<int>(list_->selectionModel()->selectedRows().size()) : 0;
  const BrowserLabels labels = browser_labels(context_.db, browser_, selected, context_.texts);
  total_->setText(Plain(labels.total));
  setup_->setText(Plain(labels.setup));
  mirrored_->setText(Plain(labels.mirrored));
  mirrored_->setVisible(!labels.mirrored.empty());
  deleted_->setText(Plain(labels.deleted));
  deleted_->setVisible(!labels.deleted.empty());
  selected_->setText(Plain(labels.selected));
  selected_->setVisible(!labels.selected.empty());
}

void GamesBrowserWindow::ShowCaptions() {
  for (const SortButtonText& entry : kSortButtons) {
    QPushButton* button = sort_button(entry.button);
    QFont font = button->font();
    const CaptionStyle style = caption_style(entry.button, browser_.sort_state);
    font.setBold(style == CaptionStyle::Bold);
    font.setItalic(style == CaptionStyle::Italic);
    button->setFont(font);
  }
  // A set filter is shown on the button of its column.
  for (const auto& [button, filter] : {std::pair{SortButton::White, &browser_.filter.white},
                                       std::pair{SortButton::Black, &browser_.filter.black},
                                       std::pair{SortButton::Event, &browser_.filter.event}})
    sort_button(button)->setIcon(filter->empty() ? QIcon() : style()->standardIcon(QStyle::SP_MessageBoxWarning));
}

void GamesBrowserWindow::ShowNameLists() {
  const auto fill = [](QTableWidget* table, const NameList& names, const std::string& header) {
    table->setRowCount(static_cast<int>(names.names.size()));
    for (int i = 0; i < static_cast<int>(names.names.size()); ++i)
      table->setItem(i, 0, ReadOnlyItem(Plain(names.names[static_cast<std::size_t>(i)])));
    table->setHorizontalHeaderLabels({Plain(header)});
  };
  fill(players_, browser_.players, players_list_header(browser_.players, context_.texts));
  fill(events_, browser_.events, events_list_header(browser_.events, context_.texts));
}

std::vector<int> GamesBrowserWindow::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : list_->selectionModel()->selectedRows()) rows.push_back(index.row());
  return rows;
}

void GamesBrowserWindow::DeleteSelected() {
  if (!delete_rows(context_.db, browser_, SelectedRows(), context_.window, context_.texts)) return;
  model_->Reload();
  ShowLabels();
}

void GamesBrowserWindow::ShowSelected() {
  if (show_row(context_.db, browser_, SelectedRows(), context_.record, context_.tables, context_.window,
               context_.texts, context_.protocol) &&
      context_.game_shown)
    context_.game_shown();
}

void GamesBrowserWindow::Recover() {
  const BoardOnScreen board = context_.board ? context_.board() : BoardOnScreen{};
  if (!recover_games(context_.db, browser_, board, context_.window, context_.texts, context_.protocol)) return;
  model_->Reload();
  ShowNameLists();
  ShowLabels();
}

bool GamesBrowserWindow::eventFilter(QObject* watched, QEvent* event) {
  const bool press = event->type() == QEvent::MouseButtonPress;
  const bool double_click = event->type() == QEvent::MouseButtonDblClick;
  if (!press && !double_click) return QWidget::eventFilter(watched, event);
  if (browser_.filling) return true;
  if (watched == players_->horizontalHeader()->viewport()) {
    click_players_header(browser_);
  } else if (watched == events_->horizontalHeader()->viewport()) {
    click_events_header(browser_);
  } else if (watched == players_->viewport()) {
    PlayersListClicked(event, double_click);
  } else if (watched == events_->viewport()) {
    EventsListClicked(event);
  } else {
    return QWidget::eventFilter(watched, event);
  }
  ShowCaptions();
  return false;
}

void GamesBrowserWindow::PlayersListClicked(QEvent* event, bool double_click) {
  const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
  const QModelIndex index = players_->indexAt(at);
  if (!index.isValid()) return;
  const std::string name = players_->item(index.row(), 0)->text().toStdString();
  if (double_click) {
    double_click_player(browser_, name);
  } else {
    click_player(browser_, name, at.x() >= players_->viewport()->width() / 2);
  }
}

void GamesBrowserWindow::EventsListClicked(QEvent* event) {
  const QModelIndex index = events_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
  if (index.isValid()) click_event(browser_, events_->item(index.row(), 0)->text().toStdString());
}

// --- The statistics grid -------------------------------------------------------------

GamesStatisticsGrid::GamesStatisticsGrid(const InterfaceTexts& texts, QWidget* parent)
    : QWidget(parent), texts_(texts) {
  auto* layout = new QVBoxLayout(this);
  auto* bars = new QHBoxLayout;
  bars->setSpacing(6);
  const char* colours[] = {"lime", "yellow", "red"};
  for (int i = 0; i < 3; ++i) {
    auto* bar = new QWidget(this);
    bar->setObjectName(QString("s%1").arg(i + 1));
    bar->setStyleSheet(QString("background-color: %1").arg(colours[i]));
    bar->setFixedHeight(8);
    bars_[static_cast<std::size_t>(i)] = bar;
    bars->addWidget(bar);
  }
  bars->addStretch();
  layout->addLayout(bars);
  grid_ = new QTableWidget(0, 7, this);
  grid_->setObjectName("sg_l_parts");
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->verticalHeader()->hide();
  grid_->setHorizontalHeaderLabels(QStringList(7, QString()));
  layout->addWidget(grid_);
  hide();
}

void GamesStatisticsGrid::ShowStatistics(const PositionGamesStatistics& statistics) {
  if (!statistics.has_occurrences()) {
    hide();
    return;
  }
  const auto put_row = [this](int row, const QString& first, const QString& move, const PositionStatisticsRow& figures) {
    const QString cells[] = {first,
                             move,
                             Grouped(figures.score),
                             Grouped(figures.wins),
                             Grouped(figures.draws),
                             Grouped(figures.losses),
                             Grouped(figures.counts.occurrences)};
    for (int column = 0; column < 7; ++column) {
      QTableWidgetItem* item = ReadOnlyItem(cells[column]);
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      grid_->setItem(row, column, item);
    }
  };
  grid_->setRowCount(static_cast<int>(statistics.moves.size()) + 1);
  put_row(0, QString(), TextOf(texts_, 1325), statistics.position);
  for (int i = 0; i < static_cast<int>(statistics.moves.size()); ++i) {
    const PositionStatisticsRow& row = statistics.moves[static_cast<std::size_t>(i)];
    put_row(i + 1, QString::number(i + 1), Plain(row.move_text), row);
  }
  const int percents[] = {statistics.win_percent, statistics.draw_percent, statistics.loss_percent};
  for (int i = 0; i < 3; ++i) bars_[static_cast<std::size_t>(i)]->setFixedWidth(std::max(percents[i], 0));
  const int row_height = grid_->verticalHeader()->defaultSectionSize();
  grid_->setFixedHeight((row_height + 1) * (grid_->rowCount() + 1) + 3);
  show();
}

}  // namespace velmora::ui
