// The games browser: its list page, labels, sort buttons and pop-up menu.
// The filter and statistics pages are built in games_browser_pages.cpp.
#include "ui/games_browser_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "gamesdb/save_as_pdn.h"
#include "gamesdb/store_game.h"
#include "shell/protocol_sink.h"
#include "ui/browser_window_port.h"
#include "ui/games_browser_models.h"
#include "ui/load_progress_panel.h"
#include "ui/ui_texts.h"

namespace velmora::ui {

namespace {

// Text table entries (English entry numbers).
constexpr int kWhiteEntry = 650;
constexpr int kBlackEntry = 655;
constexpr int kResultEntry = 1365;
constexpr int kEventsEntry = 1345;
constexpr int kSiteEntry = 1360;
constexpr int kDateEntry = 1355;
// The count of moves and the moves themselves get titles apart; the
// narrow count column says what it counts in its button's hint.
constexpr int kMovesCountEntry = 310;       // " Moves"
constexpr int kMoveCountHintEntry = 2115;   // "Number of moves"
constexpr int kGameMovesTitleEntry = 2120;  // "Game moves"
constexpr int kCommentEntry = 1430;
constexpr int kRefreshEntry = 1740;
constexpr int kFilterEntry = 1755;
constexpr int kListPageEntry = 1750;
constexpr int kWindowEntry = 1380;      // "Games DB"
constexpr int kSaveDbEntry = 1765;      // "Save PDN DB to disk"
constexpr int kDeleteEntry = 1460;      // "Delete"
constexpr int kExportEntry = 2040;      // "Export"
constexpr int kEditHeaderEntry = 2045;  // "Edit header"
constexpr int kShowOnBoardEntry = 2050; // "Show on the board"
constexpr int kAnalyseEntry = 2055;     // "Analyse"
constexpr int kSelectedEntry = 2105;    // "Selected"
constexpr int kNoSelectionEntry = 1795;  // "No select item(s)!"
constexpr std::string_view kMultiselect = "Multiselect is not availabled";
constexpr std::string_view kCaption = "Velmora";

constexpr int kGridFontSize = 9;

// The sort buttons, in the order they stand over the columns, with the
// column each stands over and its caption.
struct SortButtonPlace {
  // Used as the index into sort_buttons_, an array of eight, so its enum values have to stay
  // within 0 to 7 whatever order this table has.
  SortButton button;
  const char* name;
  int column;
  int caption_entry;
};
constexpr std::array<SortButtonPlace, 8> kSortButtons{{
    {SortButton::White, "W_sort", 1, kWhiteEntry},
    {SortButton::Black, "b_sort", 2, kBlackEntry},
    {SortButton::Result, "R_sort", 3, kResultEntry},
    {SortButton::Moves, "m_sort", 4, kMovesCountEntry},
    {SortButton::Event, "E_sort", 5, kEventsEntry},
    {SortButton::Site, "s_sort", 6, kSiteEntry},
    {SortButton::Date, "D_sort", 7, kDateEntry},
    {SortButton::List, "l_sort", 8, kGameMovesTitleEntry},
}};

// The shield that marks the sort button of a filtered column.
QIcon ShieldIcon() {
  QPixmap pixmap(14, 14);
  // A new pixmap starts with undefined contents, so the part outside the shield has to be cleared
  // before painting.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath shield;
  shield.moveTo(7, 1);
  shield.lineTo(13, 3);
  shield.cubicTo(13, 9, 10, 12, 7, 13);
  shield.cubicTo(4, 12, 1, 9, 1, 3);
  shield.closeSubpath();
  painter.fillPath(shield, QColor(40, 90, 200));
  painter.setPen(QPen(Qt::white, 1.5));
  painter.drawLine(QPointF(7, 3.5), QPointF(7, 11));
  return QIcon(pixmap);
}

// Sets both flags on its own copy of the font, so an earlier bold or italic never lingers, and a
// style that is neither gives a plain caption.
QFont CaptionFont(QFont font, CaptionStyle style) {
  font.setBold(style == CaptionStyle::Bold);
  font.setItalic(style == CaptionStyle::Italic);
  return font;
}

// A game analysis that is not there: the command reports it.
class AbsentGameAnalysis final : public GameAnalysisPort {
 public:
  // AnalyseSelected passes this object when no analysis is connected, so analyse_rows always gets
  // a valid reference.
  bool enabled() const override { return false; }
  void analyse_game(GameRecord&, WorkerTables&, std::ostream&) override {}
};

}  // namespace

GamesBrowserWindow::GamesBrowserWindow(GamesBrowserContext context, GamesBrowserHooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(std::move(context)), hooks_(std::move(hooks)) {
  setObjectName("form7");
  // The list model must exist before BuildListPage, which hands it to the view and then connects
  // to the view's selection model.
  list_model_ = std::make_unique<GamesListModel>(context_.db, browser_);
  auto* layout = new QVBoxLayout(this);
  // The tabs are added without titles, since Relabel sets them by position: list 0, filter 1, then
  // the statistics pages from 2 in the order of the loop below. Changing that order means changing
  // the caption array in Relabel too.
  pages_ = new QTabWidget(this);
  pages_->addTab(BuildListPage(), {});
  pages_->addTab(BuildFilterPage(), {});
  for (const NameField field : {NameField::White, NameField::Black, NameField::Event, NameField::Date, NameField::Site})
    pages_->addTab(BuildStatisticsPage(field), {});
  // Connected only after the pages are added, because inserting the first tab already emits
  // currentChanged and would call OnPageChanged on a half-built window.
  connect(pages_, &QTabWidget::currentChanged, this, &GamesBrowserWindow::OnPageChanged);
  layout->addWidget(pages_, 1);
  import_panel_ = new LoadProgressPanel(context_.texts, this);
  import_panel_->setObjectName("im_gr");
  import_panel_->what_label()->setObjectName("im_l");
  import_panel_->bar()->setObjectName("ggg");
  import_panel_->setMaximumWidth(485);
  layout->addWidget(import_panel_);
  // The port takes a reference to the import panel, so the panel has to be created first.
  port_ = std::make_unique<BrowserWindowPort>(context_.window, *import_panel_);
  BuildPopupMenu();
  resize(980, 560);
  // Has to come last: it dereferences the views, buttons, statistics models, menu and import panel
  // made above.
  Relabel();
}

// Defined here and not in the header, where the model and port types are only forward declared:
// the unique_ptr members need the complete types to delete them.
GamesBrowserWindow::~GamesBrowserWindow() = default;

// --- The list page ---------------------------------------------------------------

QWidget* GamesBrowserWindow::BuildListPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  layout->setSpacing(0);
  list_view_ = new QTableView(page);
  list_view_->setObjectName("Grid_parts_from_file");
  // Setting a model gives the view a new selection model. The selectionChanged connection below
  // hangs on that object, so the model must be set first and not replaced later without connecting
  // again.
  list_view_->setModel(list_model_.get());
  list_view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_view_->setWordWrap(false);
  list_view_->setContextMenuPolicy(Qt::CustomContextMenu);
  // Fixed row heights keep a list of 100,000 games as quick as a short one.
  list_view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  list_view_->verticalHeader()->setDefaultSectionSize(list_view_->fontMetrics().height() + 4);
  list_view_->verticalHeader()->hide();
  list_view_->horizontalHeader()->setStretchLastSection(true);
  // The sort buttons over the columns are their header.
  list_view_->horizontalHeader()->hide();
  // The width for column 0 is a placeholder: the loop starts at 1, and Relabel hides column 0.
  const std::array<int, kListColumns> widths = {0, 140, 140, 40, 50, 150, 90, 80, 230, 120};
  for (int column = 1; column < kListColumns; ++column)
    list_view_->setColumnWidth(column, widths[static_cast<std::size_t>(column)]);
  layout->addWidget(BuildSortButtons());
  layout->addWidget(list_view_, 1);
  layout->addWidget(BuildLabels());
  connect(list_view_, &QTableView::doubleClicked, this, [this] { ShowSelected(); });
  // A scroll area reports the menu position in viewport coordinates, so the viewport, not the
  // view, must do the mapping. The menu is built after this page, which works because popup_ is
  // read only when the signal arrives.
  connect(list_view_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& point) { popup_->popup(list_view_->viewport()->mapToGlobal(point)); });
  connect(list_view_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { ShowLabels(); });
  // The hidden header still holds the column geometry and signals changes to it. Resizing and
  // scrolling both move the columns, so both must realign the buttons.
  connect(list_view_->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { AlignSortButtons(); });
  connect(list_view_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { AlignSortButtons(); });
  return page;
}

// Creates the buttons without a layout, as AlignSortButtons sets their geometry by hand. Their
// captions come later from Relabel.
QWidget* GamesBrowserWindow::BuildSortButtons() {
  sort_bar_ = new QWidget(this);
  for (std::size_t i = 0; i < kSortButtons.size(); ++i) {
    auto* button = new QPushButton(sort_bar_);
    button->setObjectName(kSortButtons[i].name);
    // Keeps the keyboard focus where it was, so the arrow keys still move through the list after a
    // click on a sort button.
    button->setFocusPolicy(Qt::NoFocus);
    sort_buttons_[static_cast<std::size_t>(kSortButtons[i].button)] = button;
    const SortButton which = kSortButtons[i].button;
    connect(button, &QPushButton::clicked, this, [this, which] { SortBy(which); });
  }
  // Without a layout the bar has no size hint of its own, so its height is taken from a button.
  // This must follow the loop, which fills sort_buttons_.
  sort_bar_->setFixedHeight(sort_buttons_[0]->sizeHint().height());
  return sort_bar_;
}

// The buttons stand over their columns, however these are resized or scrolled.
void GamesBrowserWindow::AlignSortButtons() {
  // The vertical header is hidden, so only the frame separates the view's edge from the first
  // column. With a frame of 1 and column 1 140 wide, White stands at x = 1 and Black at x = 141.
  // Scrolled right by 100 pixels, they move to -99 and 41, and the bar clips what falls outside
  // it.
  const QHeaderView* header = list_view_->horizontalHeader();
  const int left = list_view_->frameWidth();
  for (const SortButtonPlace& place : kSortButtons) {
    QPushButton* button = sort_buttons_[static_cast<std::size_t>(place.button)];
    const int x = left + header->sectionViewportPosition(place.column);
    button->setGeometry(x, 0, header->sectionSize(place.column), sort_bar_->height());
  }
}

QWidget* GamesBrowserWindow::BuildLabels() {
  auto* bar = new QWidget(this);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 4, 0, 0);
  position_filter_ = new QCheckBox(bar);
  position_filter_->setObjectName("setfilteron");
  // Checked before the signal is connected. Otherwise the handler would run here, while
  // export_plus_ is still null because the pop-up menu is built later.
  position_filter_->setChecked(true);
  connect(position_filter_, &QCheckBox::toggled, this, [this](bool checked) {
    // The flag must be set before Refresh, as fill_games_list reads the browser state it is given.
    browser_.position_filter_on = checked;
    export_plus_->setEnabled(checked);
    Refresh();
  });
  refresh_ = new QPushButton(bar);
  refresh_->setObjectName("BitBtn1");
  connect(refresh_, &QPushButton::clicked, this, [this] {
    // After a manual refresh the captions other than List go back to plain; the sort state itself
    // is not touched here.
    Refresh();
    ShowSortCaptions(true);
  });
  total_ = PlainLabel(bar);
  total_->setObjectName("total");
  total_fen_ = PlainLabel(bar);
  total_fen_->setObjectName("Total_fen");
  total_trans_ = PlainLabel(bar);
  total_trans_->setObjectName("Total_trans");
  deleted_ = PlainLabel(bar);
  deleted_->setObjectName("Deleted");
  deleted_->setStyleSheet("color: red; font-weight: bold;");
  // QLabel has no double-click signal, so eventFilter catches the event on this label and calls
  // RecoverDeleted.
  deleted_->installEventFilter(this);
  selected_ = PlainLabel(bar);
  selected_->setObjectName("l_convert");
  row->addWidget(position_filter_);
  row->addWidget(refresh_);
  row->addSpacing(12);
  for (QLabel* label : {total_, total_fen_, total_trans_, deleted_, selected_}) row->addWidget(label);
  row->addStretch(1);
  return bar;
}

void GamesBrowserWindow::BuildPopupMenu() {
  popup_ = new QMenu(this);
  const auto item = [this](const char* name, const QString& caption, auto handler) {
    QAction* action = popup_->addAction(caption);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, handler);
    return action;
  };
  // Their captions come with the language (Relabel).
  item("to_pdn", {}, [this] { ExportSelected(false); });
  export_plus_ = item("to_pdn_plus", {}, [this] { ExportSelected(true); });
  popup_->addSeparator();
  item("Del", {}, [this] { DeleteSelected(); });
  item("Edit_name", {}, [this] { EditSelected(); });
  item("show1", {}, [this] { ShowSelected(); });
  item("n6", {}, [this] { AnalyseSelected(); });
  popup_->addSeparator();
  item("list_games1", {}, [this] { SaveDatabaseAsPdn(); });
}

// --- Opening and language ------------------------------------------------------------

void GamesBrowserWindow::Open() {
  if (!opened_before_) {
    opened_before_ = true;
    browser_.sort_state = kUnsorted;
    ShowSortCaptions(false);
  }
  Relabel();
  // The list follows the board and the database as they are now: a list
  // kept from an earlier opening would show an older position's games.
  Refresh();
  show();
  raise();
  activateWindow();
}

void GamesBrowserWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The widths set in BuildListPage come before the resize signal is connected, so the buttons are
  // aligned again whenever the window is shown.
  AlignSortButtons();
}

void GamesBrowserWindow::MarkStale() {
  // Only sets flags, which makes it cheap to call repeatedly during an import. The list is
  // refilled by the next Open or Refresh.
  stale_ = true;
  browser_.players.stale = true;
  browser_.events.stale = true;
}

void GamesBrowserWindow::Relabel() {
  const InterfaceTexts& texts = context_.texts;
  browser_.transliterate = texts.language() != Language::Russian;
  setWindowTitle(TextOf(texts, kWindowEntry));
  pages_->setTabText(0, TextOf(texts, kListPageEntry));
  pages_->setTabText(1, TextOf(texts, kFilterEntry));
  const std::array<int, 5> statistics_pages = {kWhiteEntry, kBlackEntry, kEventsEntry, kDateEntry, kSiteEntry};
  for (std::size_t i = 0; i < statistics_pages.size(); ++i) {
    pages_->setTabText(static_cast<int>(i) + 2, TextOf(texts, statistics_pages[i]));
    statistics_models_[i]->SetHeaders({QStringLiteral("№"), TextOf(texts, statistics_pages[i]),
                                       TextOf(texts, 765), QStringLiteral(" 1-0"), QStringLiteral(" 0-1"),
                                       QStringLiteral(" 1/2-1/2")});
    statistics_refresh_[i]->setText(TextOf(texts, kRefreshEntry));
  }
  std::vector<QString> headers = {QStringLiteral("№")};
  for (const SortButtonPlace& place : kSortButtons) {
    const QString caption = TextOf(texts, place.caption_entry);
    sort_buttons_[static_cast<std::size_t>(place.button)]->setText(caption);
    headers.push_back(caption.trimmed());
  }
  sort_buttons_[static_cast<std::size_t>(SortButton::Moves)]->setToolTip(TextOf(texts, kMoveCountHintEntry));
  headers.push_back(TextOf(texts, kCommentEntry));
  list_model_->SetHeaders(std::move(headers));
  // Column 0 holds the game number for the commands; nobody needs to see it.
  list_view_->setColumnHidden(0, true);
  QFont grid_font = list_view_->font();
  grid_font.setPointSize(kGridFontSize);
  for (QTableView* grid : {list_view_, players_view_, events_view_}) grid->setFont(grid_font);
  for (QTableView* grid : statistics_views_) grid->setFont(grid_font);
  position_filter_->setText(TextOf(texts, kFilterEntry));
  refresh_->setText(TextOf(texts, kRefreshEntry));
  struct PopupCaption {
    const char* item;
    int entry;
    const char* suffix;
  };
  // "Export++" continues the current game with the selected ones.
  constexpr PopupCaption kPopupCaptions[] = {{"list_games1", kSaveDbEntry, ""}, {"to_pdn", kExportEntry, ""},
                                             {"to_pdn_plus", kExportEntry, "++"}, {"Del", kDeleteEntry, ""},
                                             {"Edit_name", kEditHeaderEntry, ""}, {"show1", kShowOnBoardEntry, ""},
                                             {"n6", kAnalyseEntry, ""}};
  for (const PopupCaption& caption : kPopupCaptions)
    popup_->findChild<QAction*>(caption.item)->setText(TextOf(texts, caption.entry) + caption.suffix);
  selected_->setToolTip(TextOf(texts, kSelectedEntry));
  import_panel_->Relabel();
  list_model_->Redraw();
  ShowNameLists();
  ShowLabels();
}

// --- Refreshing and drawing ----------------------------------------------------------

void GamesBrowserWindow::Refresh() {
  // fill_games_list is given a callback that pumps window events, so a click on a filter or
  // refresh control can arrive in the middle of a fill. This return stops a second fill from
  // starting inside the first.
  if (browser_.filling) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const BoardOnScreen board = context_.board_on_screen ? context_.board_on_screen() : BoardOnScreen{};
  const bool ok = fill_games_list(context_.db, browser_, board, context_.protocol,
                                  [this] { context_.window.PumpEvents(); });
  // Override cursors stack, so this restore must match the set above. It stands before the failure
  // return so that the wait cursor goes away on both paths.
  QApplication::restoreOverrideCursor();
  stale_ = false;
  // On failure the program is asked to shut down and nothing is redrawn, so the views do not show
  // a partly filled list.
  if (!ok) {
    if (hooks_.shut_down) hooks_.shut_down();
    return;
  }
  ShowList();
  ShowNameLists();
  ShowFilters();
}

void GamesBrowserWindow::ShowList() {
  list_model_->Reload();
  ShowLabels();
}

void GamesBrowserWindow::ShowLabels() {
  const int selected = list_view_ != nullptr ? static_cast<int>(SelectedRows().size()) : 0;
  const BrowserLabels labels = browser_labels(context_.db, browser_, selected, context_.texts);
  total_->setText(Utf8(labels.total));
  total_fen_->setText(Utf8(labels.setup));
  total_trans_->setText(Utf8(labels.mirrored));
  total_trans_->setVisible(!labels.mirrored.empty());
  deleted_->setText(Utf8(labels.deleted));
  deleted_->setVisible(!labels.deleted.empty());
  selected_->setText(labels.selected.empty() ? QString()
                                             : TextOf(context_.texts, kSelectedEntry) + QStringLiteral(": ") +
                                                   Utf8(labels.selected));
  selected_->setVisible(!labels.selected.empty());
}

void GamesBrowserWindow::ShowSortCaptions(bool keep_only_list_button) {
  for (const SortButtonPlace& place : kSortButtons) {
    QPushButton* button = sort_buttons_[static_cast<std::size_t>(place.button)];
    // With keep_only_list_button set, a bold White caption turns plain while List keeps the style
    // its sort state gives it. Without it, each button follows the sort state.
    const bool keep = !keep_only_list_button || place.button == SortButton::List;
    // Starts from the window's font, not the button's own, so styles do not build up from one call
    // to the next.
    button->setFont(CaptionFont(font(), keep ? caption_style(place.button, browser_.sort_state) : CaptionStyle::Plain));
  }
}

// The filter fields, and the shield on the sort button of each filtered column.
void GamesBrowserWindow::ShowFilters() {
  white_filter_->setText(Utf8(browser_.filter.white));
  black_filter_->setText(Utf8(browser_.filter.black));
  event_filter_->setText(Utf8(browser_.filter.event));
  // Made on first use and then kept. A pixmap needs the running application object, so this cannot
  // become a namespace-level constant.
  static const QIcon shield = ShieldIcon();
  const std::array<std::pair<SortButton, const std::string*>, 3> marked = {
      {{SortButton::White, &browser_.filter.white},
       {SortButton::Black, &browser_.filter.black},
       {SortButton::Event, &browser_.filter.event}}};
  // Setting an empty icon removes the shield once the filter is cleared.
  for (const auto& [button, filter] : marked) sort_button(button)->setIcon(filter->empty() ? QIcon() : shield);
}

void GamesBrowserWindow::SortBy(SortButton button) {
  // Must run first: it updates the browser state that the reloaded model and the captions then
  // show.
  click_sort_button(context_.db, browser_, button);
  list_model_->Reload();
  ShowSortCaptions(false);
}

std::vector<int> GamesBrowserWindow::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : list_view_->selectionModel()->selectedRows()) rows.push_back(index.row());
  // Qt does not promise the selected rows in list order. Sorting gives the commands the games from
  // top to bottom, as the export hook expects.
  std::sort(rows.begin(), rows.end());
  return rows;
}

std::vector<int> GamesBrowserWindow::SelectedGames() const {
  std::vector<int> games;
  // A row is only a place in the current list, while the game number identifies the entry in the
  // database. After sorting, row 0 may hold game 57. The rows must come from the list as it stands
  // now, since the index is not range checked.
  for (const int row : SelectedRows()) games.push_back(browser_.list.rows[static_cast<std::size_t>(row)].game);
  return games;
}

// --- The pop-up menu ---------------------------------------------------------------

void GamesBrowserWindow::DeleteSelected() {
  // A false result leaves the list and selection untouched and tells no one of a change.
  if (!delete_rows(context_.db, browser_, SelectedRows(), *port_, context_.texts)) return;
  // The selection is dropped before ShowList, so the labels no longer count the rows the command
  // worked on.
  list_view_->clearSelection();
  ShowList();
  AfterGamesChanged();
}

void GamesBrowserWindow::RecoverDeleted() {
  const BoardOnScreen board = context_.board_on_screen ? context_.board_on_screen() : BoardOnScreen{};
  if (!recover_games(context_.db, browser_, board, *port_, context_.texts, context_.protocol)) return;
  ShowList();
  ShowNameLists();
  AfterGamesChanged();
}

void GamesBrowserWindow::ShowSelected() {
  // Asked before show_row, so a refusal leaves the current game record as it is. game_shown is
  // called only after show_row succeeds.
  if (hooks_.before_show && !hooks_.before_show()) return;
  if (!show_row(context_.db, browser_, SelectedRows(), context_.record, context_.tables, *port_, context_.texts,
                context_.protocol))
    return;
  if (hooks_.game_shown) hooks_.game_shown();
}

void GamesBrowserWindow::EditSelected() {
  // Editing takes exactly one game: none or several end in a message, with nothing changed.
  const std::vector<int> games = SelectedGames();
  if (games.empty()) {
    port_->Inform(kCaption, context_.texts.Text(BaseOf(kNoSelectionEntry)));
    return;
  }
  if (games.size() > 1) {
    port_->Inform(kCaption, kMultiselect);
    return;
  }
  const EditEntryResult result = edit_entry(context_.db, games.front(), *port_);
  if (!result.confirmed) return;
  // The flags are set before Refresh so that the refill finds them. A list whose names did not
  // change is not marked.
  if (result.players_changed) browser_.players.stale = true;
  if (result.events_changed) browser_.events.stale = true;
  Refresh();
  AfterGamesChanged();
}

void GamesBrowserWindow::AnalyseSelected() {
  // Declared outside the choice below because the reference may be bound to it and must stay valid
  // until analyse_rows returns.
  AbsentGameAnalysis absent;
  GameAnalysisPort& analysis = hooks_.analysis != nullptr ? *hooks_.analysis : absent;
  const std::filesystem::path last = context_.last_games_file ? context_.last_games_file() : std::filesystem::path();
  std::error_code error;
  // The folder of the last games file, so /games/a.pdn gives /games. A bare a.pdn or an empty path
  // has no parent, and the current directory is used. The error code overload returns an empty
  // path on failure and does not throw.
  const std::filesystem::path folder =
      last.has_parent_path() ? last.parent_path() : std::filesystem::current_path(error);
  analyse_rows(context_.db, browser_, SelectedRows(), context_.record, context_.tables, analysis, folder, *port_,
               context_.texts, context_.protocol);
}

void GamesBrowserWindow::ExportSelected(bool export_plus) {
  const std::vector<int> games = SelectedGames();
  if (games.empty()) {
    port_->Inform(kCaption, context_.texts.Text(BaseOf(kNoSelectionEntry)));
    return;
  }
  // The menu item is disabled while the position filter is off, but this method is public and can
  // be called without the menu, so it checks again.
  if (export_plus && !browser_.position_filter_on) return;
  if (hooks_.export_games) hooks_.export_games(games, export_plus);
}

void GamesBrowserWindow::SaveDatabaseAsPdn() {
  // The selection plays no part here: the call gets the database itself. Without a last file the
  // path passed on is empty.
  const std::filesystem::path last = context_.last_games_file ? context_.last_games_file() : std::filesystem::path();
  save_as_pdn(context_.db, last, context_.tables, *port_, context_.texts);
  ShowLabels();
}

void GamesBrowserWindow::AfterGamesChanged() {
  if (hooks_.games_changed) hooks_.games_changed();
}

bool GamesBrowserWindow::eventFilter(QObject* watched, QEvent* event) {
  // Returning true ends the event here, so the label does not handle the double click as well.
  if (watched == deleted_ && event->type() == QEvent::MouseButtonDblClick) {
    RecoverDeleted();
    return true;
  }
  // The null check matters during construction: the filter is already on the deleted label before
  // the filter page creates the players list. Mouse events go to the viewport, not the view. The x
  // position is stored because an item view's click signal carries only the index, and the press
  // still passes on so that the view handles it.
  if (players_view_ != nullptr && watched == players_view_->viewport() && event->type() == QEvent::MouseButtonPress)
    pressed_x_ = static_cast<QMouseEvent*>(event)->position().toPoint().x();
  return QWidget::eventFilter(watched, event);
}

}  // namespace velmora::ui
