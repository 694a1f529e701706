// The games browser's filter page (players and events lists, renamed in
// place) and its statistics pages.
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/browser_window_port.h"
#include "ui/games_browser_models.h"
#include "ui/games_browser_window.h"
#include "ui/ui_texts.h"

namespace velmora::ui {

namespace {

// Builds the filter and statistics pages of the games browser and handles what the user does on
// them. Clicks on the name lists change the filter in browser_ and ShowFilters follows; the games
// list itself is refreshed later, when its page is opened. A name typed over another travels from
// the model's setData through RenamePlayer or RenameEvent to AfterRename, which reports it and
// puts off rebuilding the lists until the edit is finished. Statistics are counted when
// RefreshStatistics runs, separately for each field, with the field's value as index into the
// arrays of models, views, labels and buttons.
constexpr std::string_view kCaption = "Velmora";

// An event name can never hold a line break (a tag's value is one line):
// this stands for "no other cell is being edited" when an edit is
// committed in place.
const std::string kNoOtherCellEdited = "\n";

QTableView* NameListView(QWidget* parent, const char* name, QAbstractItemModel* model) {
  auto* view = new QTableView(parent);
  view->setObjectName(name);
  view->setModel(model);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  // A click chooses a filter and a double click both colours: the name is
  // edited with F2 or by typing over it.
  view->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  view->horizontalHeader()->setStretchLastSection(true);
  view->horizontalHeader()->setSectionsClickable(true);
  view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Row height follows the font: a 16-pixel font gives rows of 20. With the fixed mode the rows
  // are not measured by their content, which matters for long lists.
  view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
  view->verticalHeader()->hide();
  view->setWordWrap(false);
  return view;
}

QToolButton* SortImage(QWidget* parent, const char* name, Qt::ArrowType arrow) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setArrowType(arrow);
  button->setAutoRaise(true);
  return button;
}

QLineEdit* FilterField(QWidget* parent, const char* name) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  // The field only displays the filter; it is changed by clicking in the lists.
  field->setReadOnly(true);
  return field;
}

}  // namespace

// --- The filter page ------------------------------------------------------------------

QWidget* GamesBrowserWindow::BuildFilterPage() {
  auto* page = new QWidget(this);
  // The model keeps a reference to the browser's list, so sorting or rebuilding that list needs no
  // new model, only a Reload. The handler's result goes back to setData and decides whether the
  // edit counts.
  players_model_ = std::make_unique<NameListModel>(
      browser_.players, [this](const std::string& old_name, const std::string& new_name) {
        return RenamePlayer(old_name, new_name);
      });
  events_model_ = std::make_unique<NameListModel>(
      browser_.events, [this](const std::string& old_name, const std::string& new_name) {
        return RenameEvent(old_name, new_name);
      });
  players_view_ = NameListView(page, "White_list", players_model_.get());
  events_view_ = NameListView(page, "Event_list", events_model_.get());
  // The clicked signal names a cell but gives no mouse position, and mouse events reach the
  // viewport, not the view, so the filter is installed there.
  players_view_->viewport()->installEventFilter(this);

  connect(players_view_, &QTableView::clicked, this, [this](const QModelIndex& index) {
    // The half of the list that was hit is passed on with the name: in a viewport 300 pixels wide,
    // x = 149 is the left half and x = 150 the right.
    ClickPlayer(index.row(), pressed_x_ >= players_view_->viewport()->width() / 2);
  });
  // Qt sends clicked for the first click of a double click, so ClickPlayer has already run for
  // this row when DoubleClickPlayer is called.
  connect(players_view_, &QTableView::doubleClicked, this,
          [this](const QModelIndex& index) { DoubleClickPlayer(index.row()); });
  connect(players_view_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this] {
    // With neither colour filtered there is nothing for the header click to act on.
    if (browser_.filter.white.empty() && browser_.filter.black.empty()) return;
    click_players_header(browser_);
    ShowFilters();
  });
  connect(events_view_, &QTableView::clicked, this, [this](const QModelIndex& index) { ClickEvent(index.row()); });
  connect(events_view_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this] {
    click_events_header(browser_);
    ShowFilters();
  });

  name_sort_images_ = {SortImage(page, "Im_W_inc", Qt::UpArrow), SortImage(page, "Im_w_dec", Qt::DownArrow),
                       SortImage(page, "im_E_inc", Qt::DownArrow), SortImage(page, "im_E_dec", Qt::UpArrow)};
  // The entries match name_sort_images_ by position, so both arrays must keep the same order: the
  // first two buttons sort the players, the last two the events. The direction is swapped between
  // the pairs: the third button passes false and the fourth true.
  const std::array<std::pair<NameList*, bool>, 4> sorts = {
      {{&browser_.players, true}, {&browser_.players, false}, {&browser_.events, false}, {&browser_.events, true}}};
  for (std::size_t i = 0; i < sorts.size(); ++i) {
    const auto [list, ascending] = sorts[i];
    // The captured pointer leads to the list inside browser_, so it stays good after the local
    // array is gone.
    connect(name_sort_images_[i], &QToolButton::clicked, this, [this, list, ascending] {
      sort_name_list(*list, ascending);
      ShowNameLists();
    });
  }

  white_filter_ = FilterField(page, "S_W_F");
  black_filter_ = FilterField(page, "S_B_F");
  event_filter_ = FilterField(page, "S_E_F");

  auto* grid = new QGridLayout(page);
  auto* player_images = new QHBoxLayout;
  player_images->addWidget(name_sort_images_[0]);
  player_images->addWidget(name_sort_images_[1]);
  player_images->addWidget(white_filter_, 1);
  player_images->addWidget(black_filter_, 1);
  auto* event_images = new QHBoxLayout;
  event_images->addWidget(name_sort_images_[2]);
  event_images->addWidget(name_sort_images_[3]);
  event_images->addWidget(event_filter_, 1);
  grid->addLayout(player_images, 0, 0);
  grid->addLayout(event_images, 0, 1);
  grid->addWidget(players_view_, 1, 0);
  grid->addWidget(events_view_, 1, 1);
  grid->setColumnStretch(0, 3);
  grid->setColumnStretch(1, 2);
  return page;
}

void GamesBrowserWindow::ClickPlayer(int row, bool right_half) {
  // Clicks are ignored while the browser is filling, so the filter does not change in the middle
  // of it.
  if (browser_.filling) return;
  click_player(browser_, players_model_->NameAt(row), right_half);
  ShowFilters();
}

void GamesBrowserWindow::DoubleClickPlayer(int row) {
  if (browser_.filling) return;
  double_click_player(browser_, players_model_->NameAt(row));
  ShowFilters();
}

void GamesBrowserWindow::ClickEvent(int row) {
  if (browser_.filling) return;
  click_event(browser_, events_model_->NameAt(row));
  ShowFilters();
}

void GamesBrowserWindow::ShowNameLists() {
  // The models do not exist before BuildFilterPage has run. It creates both together, so checking
  // one is enough.
  if (players_model_ == nullptr) return;
  players_model_->SetHeader(Utf8(players_list_header(browser_.players, context_.texts)));
  events_model_->SetHeader(Utf8(events_list_header(browser_.events, context_.texts)));
  // The models cannot notice that a list was sorted or rebuilt, so each such change has to end in
  // this reload.
  players_model_->Reload();
  events_model_->Reload();
}

void GamesBrowserWindow::OnPageChanged(int page) {
  // Refreshing only here lets the user click several filters together and pay for one refresh, and
  // returning with the filters unchanged costs none.
  if (page == ListPageIndex() && filters_changed(browser_)) Refresh();
}

bool GamesBrowserWindow::RenamePlayer(const std::string& old_name, const std::string& new_name) {
  const RenameOutcome outcome = rename_player(context_.db, browser_, old_name, new_name, context_.texts);
  AfterRename(outcome);
  return outcome.renamed;
}

bool GamesBrowserWindow::RenameEvent(const std::string& old_name, const std::string& new_name) {
  const RenameOutcome outcome =
      rename_event(context_.db, browser_, old_name, new_name, kNoOtherCellEdited, context_.texts);
  AfterRename(outcome);
  return outcome.renamed;
}

void GamesBrowserWindow::AfterRename(const RenameOutcome& outcome) {
  // A refused rename shows no message here and leaves the lists alone; the false result goes back
  // to setData.
  if (!outcome.renamed) return;
  port_->Inform(kCaption, outcome.message);
  // The list is rebuilt once the editor that committed the name is gone.
  QTimer::singleShot(0, this, [this] {
    // Each list is rebuilt only if it is marked stale, but the views are brought up to date either
    // way.
    if (browser_.players.stale) build_players_list(context_.db, browser_.players, context_.protocol);
    if (browser_.events.stale) build_events_list(context_.db, browser_.events, context_.protocol);
    ShowNameLists();
    ShowFilters();
    list_model_->Reload();
  });
  // This runs at once, before the postponed rebuild above.
  AfterGamesChanged();
}

// --- The statistics pages -----------------------------------------------------------

QWidget* GamesBrowserWindow::BuildStatisticsPage(NameField field) {
  static constexpr std::array<const char*, 5> kGrids = {"grid_white", "grid_black", "grid_event", "grid_date",
                                                        "grid_site"};
  // The field's value picks the slot in all the arrays, so NameField must follow the order of
  // kGrids and stay within 0 to 4; value 2, for example, gets "grid_event".
  const auto index = static_cast<std::size_t>(field);
  auto* page = new QWidget(this);
  statistics_models_[index] = std::make_unique<NameStatisticsModel>();
  auto* view = new QTableView(page);
  view->setObjectName(kGrids[index]);
  view->setModel(statistics_models_[index].get());
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->verticalHeader()->hide();
  view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
  view->setWordWrap(false);
  // Widths can be set only for columns that exist, so the model has to be in place first.
  view->setColumnWidth(0, 50);
  view->setColumnWidth(1, 260);
  statistics_views_[index] = view;
  statistics_labels_[index] = PlainLabel(page);
  statistics_refresh_[index] = new QPushButton(page);
  statistics_refresh_[index]->setObjectName(QString::fromUtf8(kGrids[index]) + "_refresh");
  connect(statistics_refresh_[index], &QPushButton::clicked, this, [this, field] { RefreshStatistics(field); });
  auto* layout = new QVBoxLayout(page);
  auto* row = new QHBoxLayout;
  row->addWidget(statistics_refresh_[index]);
  row->addWidget(statistics_labels_[index], 1);
  layout->addLayout(row);
  layout->addWidget(view, 1);
  return page;
}

void GamesBrowserWindow::RefreshStatistics(NameField field) {
  const auto index = static_cast<std::size_t>(field);
  // The count runs on the window's own thread and blocks it, hence the wait cursor. Override
  // cursors are stacked, so this one needs its matching restore.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::vector<NameStatisticsRow> rows = name_statistics(context_.db, field);
  QApplication::restoreOverrideCursor();
  // The label is made from the rows, so it must come before they are moved into the model.
  statistics_labels_[index]->setText(Utf8(name_statistics_label(rows, context_.texts)));
  statistics_models_[index]->Show(std::move(rows));
}

}  // namespace velmora::ui
