// The games browser as a user works it over a real collection: the list
// filtered by clicks in the players list, sorted by its buttons, and games
// deleted and recovered; and the statistics grid of the board position
// after a move is played.
#include "ui/games_browser_window.h"

#include <QCheckBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <set>

#include "gamesdb/position_statistics.h"
#include "records/notation.h"
#include "rules/move_execution.h"
#include "support/game_reading.h"
#include "ui/games_browser_models.h"
#include "ui/position_statistics_panel.h"

namespace velmora::ui {
namespace {

using velmora::testing::GameReading;
using velmora::testing::TestDataFile;

// A collection of tournament games imported into the games database, and
// the browser over it with the standard start on the board.
struct BrowserDesk {
  // Declared before the window and so destroyed after it: the browser works on the database,
  // tables, texts and message window held here.
  GameReading reading;
  std::unique_ptr<GamesBrowserWindow> window;

  explicit BrowserDesk(const char* file = "pdn/mrcd2006.pdn") {
    ReaderOptions options;
    options.import_always = true;
    const ReadReport report = reading.ReadFile(TestDataFile(file), options);
    // A constructor cannot use the ASSERT macros, so a failed import is only recorded here and the
    // test runs on.
    EXPECT_EQ(report.outcome, ReadReport::Outcome::Read) << report.message;
    GamesBrowserContext context{reading.db,       reading.record, *reading.tables, reading.texts,
                                reading.protocol, reading.window, [] { return BoardOnScreen{}; },
                                {}};
    window = std::make_unique<GamesBrowserWindow>(std::move(context), GamesBrowserHooks{});
    window->Open();
  }

  GamesDb& db() { return reading.db; }
  // The rows hold game numbers, not games: rows[n].game is what db().game() takes.
  const GamesList& list() { return window->browser().list; }
  int listed() { return static_cast<int>(list().rows.size()); }
  // Columns are counted as in the model, so the hidden column 0 can be read here too.
  std::string Cell(int row, int column) {
    return window->list_model().index(row, column).data().toString().toStdString();
  }
  void ClickListPage() { window->pages()->setCurrentIndex(0); }
  void ClickFilterPage() { window->pages()->setCurrentIndex(1); }

  // A click in the left or right half of a row of the players list.
  void ClickPlayerRow(int row, bool right_half, bool twice = false) {
    QTableView* view = window->players_list();
    // Callers show the window and turn to the filter page first, so that the view is laid out. A
    // failed ASSERT below leaves only this helper, not the test that called it.
    const QRect cell = view->visualRect(view->model()->index(row, 0));
    ASSERT_TRUE(cell.isValid()) << "row " << row << " not drawn";
    // Four pixels in from the left or right edge, which is clearly in one half whatever the width
    // of the view.
    const QPoint point(right_half ? view->viewport()->width() - 4 : 4, cell.center().y());
    // A double click arrives after the click of its first press.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, point);
    if (twice) QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, point);
  }
  std::string PlayerAt(int row) {
    return window->players_list()->model()->index(row, 0).data().toString().toStdString();
  }
  // Selects exactly these rows. The old selection is dropped first; each index is taken from
  // column 1, since column 0 is hidden, and the Rows flag widens it to the whole row.
  void SelectRows(std::initializer_list<int> rows) {
    QTableView* view = window->games_list();
    view->clearSelection();
    for (const int row : rows)
      view->selectionModel()->select(view->model()->index(row, 1),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // Counts by walking the database itself, without the browser's filter, so the result can serve
  // as the expected value for what the browser lists. Games are numbered from 1 up to and
  // including games_count(), and deleted ones are left out.
  int GamesWith(const std::function<bool(const GameEntry&)>& wanted) {
    int count = 0;
    for (int g = 1; g <= db().games_count(); ++g) count += db().game(g).deleted == 0 && wanted(db().game(g));
    return count;
  }
};

TEST(GamesBrowserWindow, ListsEveryGameFromTheStartPositionWithItsLabels) {
  BrowserDesk desk;
  // With an empty or tiny collection the comparisons below would hold without proving much.
  ASSERT_GT(desk.db().games_count(), 10);
  EXPECT_EQ(desk.window->objectName(), "form7");
  EXPECT_EQ(desk.listed(), desk.db().games_count());
  EXPECT_TRUE(desk.window->games_list()->isColumnHidden(0));
  EXPECT_EQ(desk.window->total_label()->text().toStdString(), "Total:" + std::to_string(desk.db().games_count()));
  EXPECT_EQ(desk.window->setup_label()->text().toStdString(), "[> 0]");
  EXPECT_TRUE(desk.window->mirrored_label()->isHidden());
  EXPECT_TRUE(desk.window->deleted_label()->isHidden());
  // The List column of a game found at the start shows its first six half-moves.
  EXPECT_EQ(desk.Cell(0, 8).rfind("a3-b4 b6-c5 b2-a3 f6-e5 b4-a5 c5-d4", 0), 0u) << desk.Cell(0, 8);
}

TEST(GamesBrowserWindow, PlayerClicksFilterByColourAndTheHeaderClearsThem) {
  BrowserDesk desk;
  desk.window->show();
  desk.ClickFilterPage();
  const std::string player = desk.PlayerAt(0);
  ASSERT_FALSE(player.empty());
  const int as_white = desk.GamesWith([&](const GameEntry& g) { return g.white == player; });
  const int as_black = desk.GamesWith([&](const GameEntry& g) { return g.black == player; });
  // Counted on its own and not as the sum of the two above, which would count a game twice if the
  // player had both colours in it.
  const int either = desk.GamesWith([&](const GameEntry& g) { return g.white == player || g.black == player; });
  ASSERT_GT(as_white + as_black, 0);

  struct Case {
    const char* what;
    bool right_half;
    bool twice;
    int expected;
    std::string white_filter, black_filter;
  };
  // The same name in both filters asks for games with the player in either colour, not for games
  // where he sits on both sides; that is why the last case expects the either count.
  const Case cases[] = {
      {"left half: as White", false, false, as_white, player, ""},
      {"right half: as Black", true, false, as_black, "", player},
      {"double click: either colour", false, true, either, player, player},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    desk.ClickFilterPage();
    // sectionClicked is a signal, and calling it emits it just as a click on the header would.
    // Each case thus begins without the names the previous one left in the filter.
    desk.window->players_list()->horizontalHeader()->sectionClicked(0);  // start from no filter
    desk.ClickPlayerRow(0, c.right_half, c.twice);
    EXPECT_EQ(desk.window->browser().filter.white, c.white_filter);
    EXPECT_EQ(desk.window->browser().filter.black, c.black_filter);
    desk.ClickListPage();
    EXPECT_EQ(desk.listed(), c.expected);
    // With a filter on, the label gives the listed games first and all games in parentheses;
    // unfiltered it is the bare total, as the first test checks.
    EXPECT_EQ(desk.window->total_label()->text().toStdString(),
              "Total:" + std::to_string(c.expected) + "(" + std::to_string(desk.db().games_count()) + ")");
  }
  // The sort buttons of the filtered columns carry the shield.
  EXPECT_FALSE(desk.window->sort_button(SortButton::White)->icon().isNull());
  // No event was chosen, so this button has no icon: the mark follows the filtered columns and is
  // not put on all buttons at once.
  EXPECT_TRUE(desk.window->sort_button(SortButton::Event)->icon().isNull());

  desk.ClickFilterPage();
  desk.window->players_list()->horizontalHeader()->sectionClicked(0);
  // Compared as a whole, so a leftover in any field of the filter that takes part in the
  // comparison would show.
  EXPECT_EQ(desk.window->browser().filter, GamesFilter{});
  desk.ClickListPage();
  EXPECT_EQ(desk.listed(), desk.db().games_count());
  EXPECT_TRUE(desk.window->sort_button(SortButton::White)->icon().isNull());
}

TEST(GamesBrowserWindow, EventClickFiltersAndRenamingAPlayerChangesBothColours) {
  BrowserDesk desk;
  desk.window->show();
  desk.ClickFilterPage();
  const std::string event = desk.window->events_list()->model()->index(0, 0).data().toString().toStdString();
  desk.window->ClickEvent(0);
  desk.ClickListPage();
  EXPECT_EQ(desk.listed(), desk.GamesWith([&](const GameEntry& g) { return g.event == event; }));

  const std::string player = desk.PlayerAt(0);
  // Must be counted before the renaming. The event filter is still on, but this count covers the
  // whole database, and the renaming has to reach all of these games, not only the listed ones.
  const int games = desk.GamesWith([&](const GameEntry& g) { return g.white == player || g.black == player; });
  // Goes through the model's setData, the way an item view hands over an edited cell; a false
  // result would mean the edit was refused.
  ASSERT_TRUE(desk.window->players_list()->model()->setData(desk.window->players_list()->model()->index(0, 0),
                                                            QStringLiteral("Renamed, R.")));
  EXPECT_EQ(desk.GamesWith([&](const GameEntry& g) { return g.white == player || g.black == player; }), 0);
  EXPECT_EQ(desk.GamesWith([](const GameEntry& g) { return g.white == "Renamed, R." || g.black == "Renamed, R."; }),
            games);
  ASSERT_FALSE(desk.reading.window.messages.empty());
  // rfind with position 0 can match only at the very start, so a result of 0 means that the
  // message begins with this text. What follows the parenthesis is left open.
  EXPECT_EQ(desk.reading.window.messages.back().rfind("Velmora: Replaced " + std::to_string(games) + "(", 0), 0u)
      << desk.reading.window.messages.back();
}

TEST(GamesBrowserWindow, SortButtonsToggleDirectionAndCaptionStyle) {
  BrowserDesk desk;
  QPushButton* moves = desk.window->sort_button(SortButton::Moves);
  // Reads the Moves column as it is shown now, so it has to be called again after every click.
  // stoi throws on a cell that does not begin with a number.
  const auto moves_column = [&] {
    std::vector<int> values;
    for (int row = 0; row < desk.listed(); ++row) values.push_back(std::stoi(desk.Cell(row, 4)));
    return values;
  };

  QTest::mouseClick(moves, Qt::LeftButton);
  // The first click sorts downwards and the second upwards, with a state one higher: 8 and then 9
  // for Moves. The first click on White gives 0. The caption shows the same thing, bold for
  // downwards and italic for upwards.
  EXPECT_EQ(desk.window->browser().sort_state, 8);
  EXPECT_TRUE(moves->font().bold());
  std::vector<int> values = moves_column();
  // Sorted when read backwards means descending, with equal neighbours allowed.
  EXPECT_TRUE(std::is_sorted(values.rbegin(), values.rend()));

  QTest::mouseClick(moves, Qt::LeftButton);
  EXPECT_EQ(desk.window->browser().sort_state, 9);
  EXPECT_TRUE(moves->font().italic());
  EXPECT_FALSE(moves->font().bold());
  values = moves_column();
  EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));

  // Another button: its descending state, and the first button plain again.
  QPushButton* white = desk.window->sort_button(SortButton::White);
  QTest::mouseClick(white, Qt::LeftButton);
  EXPECT_EQ(desk.window->browser().sort_state, 0);
  EXPECT_TRUE(white->font().bold());
  EXPECT_FALSE(moves->font().bold() || moves->font().italic());
}

TEST(GamesBrowserWindow, DeleteAsksForSeveralRowsAndRecoverBringsThemBack) {
  BrowserDesk desk;
  const int games = desk.db().games_count();

  // Emptied so that the check below speaks of this deletion alone.
  desk.reading.window.questions.clear();
  // One row goes without a question.
  const std::string first = desk.Cell(0, 0);
  desk.SelectRows({0});
  desk.window->DeleteSelected();
  EXPECT_TRUE(desk.reading.window.questions.empty());
  EXPECT_EQ(desk.listed(), games - 1);
  // Column 0 is hidden but still tells the rows apart: a different value in the top row means the
  // game that stood there is gone.
  EXPECT_NE(desk.Cell(0, 0), first);

  // Two rows: asked first; "No" keeps them.
  desk.SelectRows({0, 1});
  // Put in place before the call, because the question is asked and answered while DeleteSelected
  // runs.
  desk.reading.window.yes_no_answers = {false};
  desk.window->DeleteSelected();
  ASSERT_EQ(desk.reading.window.questions.size(), 1u);
  EXPECT_EQ(desk.reading.window.questions[0], "Velmora: 2 Delete records. Are you sure?");
  EXPECT_EQ(desk.listed(), games - 1);

  // The rows are not selected again: the refused attempt has to leave the selection as it was.
  // With the single row deleted earlier, 1 + 2 makes the 3 checked below.
  desk.reading.window.yes_no_answers = {true};
  desk.window->DeleteSelected();
  EXPECT_EQ(desk.listed(), games - 3);
  EXPECT_EQ(desk.db().deleted_games, 3);
  EXPECT_FALSE(desk.window->deleted_label()->isHidden());
  EXPECT_EQ(desk.window->deleted_label()->text(), "3");
  EXPECT_EQ(desk.window->deleted_label()->palette().color(QPalette::WindowText), QColor(Qt::red));

  // A double click on the red count recovers them after the question.
  desk.reading.window.yes_no_answers = {true};
  // Deleting only marks games in the database, so recovering can bring back the full list and set
  // the count of deleted games to 0.
  QTest::mouseDClick(desk.window->deleted_label(), Qt::LeftButton);
  EXPECT_EQ(desk.listed(), games);
  EXPECT_EQ(desk.db().deleted_games, 0);
  EXPECT_TRUE(desk.window->deleted_label()->isHidden());
}

TEST(GamesBrowserWindow, CommandsOnNoRowSayNothingIsSelected) {
  BrowserDesk desk;
  desk.reading.window.messages.clear();  // the import's report
  desk.window->games_list()->clearSelection();
  desk.window->DeleteSelected();
  desk.window->ShowSelected();
  desk.window->EditSelected();
  // One message for each of the three commands; with no row selected none of them may pick a row
  // by itself.
  ASSERT_EQ(desk.reading.window.messages.size(), 3u);
  for (const std::string& message : desk.reading.window.messages) EXPECT_EQ(message, "Velmora: No select item(s)!");
  EXPECT_EQ(desk.db().deleted_games, 0);
}

TEST(GamesBrowserWindow, StatisticsPageCountsResultsPerValue) {
  BrowserDesk desk;
  // The grid is filled by its refresh button. click() presses it without a mouse event, so its
  // page need not be the current one.
  desk.window->statistics_refresh(NameField::Event)->click();
  QTableView* grid = desk.window->statistics_grid(NameField::Event);
  std::set<std::string> events;
  for (int g = 1; g <= desk.db().games_count(); ++g) events.insert(desk.db().game(g).event);
  ASSERT_EQ(grid->model()->rowCount(), static_cast<int>(events.size()));
  // Column 2 holds the number of games for the value in its row. One row for each distinct event
  // and a sum equal to the number of games show that the counts cover the collection.
  int total = 0;
  for (int row = 0; row < grid->model()->rowCount(); ++row) total += grid->model()->index(row, 2).data().toInt();
  EXPECT_EQ(total, desk.db().games_count());
  EXPECT_EQ(desk.window->statistics_label(NameField::Event)->text().toStdString(),
            "Total:" + std::to_string(events.size()));
}

TEST(GamesBrowserWindow, PlayerNamesAreShownAsPlainText) {
  BrowserDesk desk;
  // Written straight into the database, past the browser, so the model has to be told to reload
  // before its cell is read.
  desk.db().game(desk.list().rows[0].game).white = "<b>Bold</b>";
  desk.window->list_model().Reload();
  const QModelIndex cell = desk.window->list_model().index(0, 1);
  EXPECT_EQ(cell.data().toString(), "<b>Bold</b>");
  // Item views draw their text as it stands; the labels say so explicitly.
  EXPECT_EQ(desk.window->total_label()->textFormat(), Qt::PlainText);
}

// --- The statistics grid of the board position ---------------------------------------

// The position after `text` is played from `position` with `side` to move.
Position AfterMove(WorkerTables& tables, const Position& position, int side, const std::string& text) {
  // The order matters: the position and the side to move must be in place before the moves are
  // generated, and the texts are read from the generated records. This overwrites the tables at
  // kScratchPly, and playing the move puts the result one ply further.
  tables.position(kScratchPly) = position;
  tables.SetSideToMove(kScratchPly, side);
  GenerateMoveRecords(tables, kScratchPly, side);
  // Move records are numbered from 1, and kvs gives the last number.
  for (int number = 1; number <= tables.kvs(kScratchPly); ++number) {
    if (move_text(tables, kScratchPly, number, Notation::Chess).text != text) continue;
    MakeMoveRecord(tables, kScratchPly, number);
    // Built anew from the squares alone, so that nothing else kept with the tables' position comes
    // along.
    return Position::FromSquares(tables.position(kScratchPly + 1).Squares());
  }
  // The test is marked as failed, but a value must still be returned, so the caller gets the
  // unchanged position.
  ADD_FAILURE() << "no move " << text;
  return position;
}

TEST(PositionStatisticsPanel, FollowsTheBoardAfterAMove) {
  GameReading reading;
  ReaderOptions options;
  options.import_always = true;
  ASSERT_EQ(reading.ReadFile(TestDataFile("pdn/mrcd2006.pdn"), options).outcome, ReadReport::Outcome::Read);
  PositionStatisticsPanel panel(reading.db, reading.texts);
  panel.show();
  QTableView* grid = panel.grid();
  EXPECT_EQ(grid->objectName(), "sg_l_parts");

  // Off: nothing is counted or shown.
  panel.Refresh(Position::Initial(), kWhite, false, Notation::Chess);
  EXPECT_TRUE(grid->isHidden());

  panel.SetSwitchOn(true);
  panel.Refresh(Position::Initial(), kWhite, false, Notation::Chess);
  ASSERT_FALSE(grid->isHidden());
  // Asks the grid's model at each call, so the same helper reads the new rows after the next
  // Refresh.
  const auto cell = [&](int row, int column) { return grid->model()->index(row, column).data().toString(); };
  EXPECT_EQ(cell(0, 1), "board");
  // Row 0 is the position on the board itself, and column 6 its number of games; every game of
  // this collection passes through the start position.
  EXPECT_EQ(cell(0, 6), QString::number(reading.db.games_count()));
  // The role may carry a vertical flag as well, so only the AlignRight bit is compared.
  EXPECT_EQ(grid->model()->index(0, 6).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, Qt::AlignRight);
  // The first move of the grid and how often it was played.
  ASSERT_GE(grid->model()->rowCount(), 2);
  EXPECT_EQ(cell(1, 0), "1");
  // The move and its count are copied out now, because the next Refresh puts other rows in the
  // grid.
  const std::string best_move = cell(1, 1).toStdString();
  const QString best_move_count = cell(1, 6);
  const PositionGamesStatistics& start = panel.shown();
  // One pixel for each percent: a share of 40 percent is a bar 40 pixels wide.
  EXPECT_EQ(panel.bar(0)->width(), start.win_percent);
  EXPECT_EQ(panel.bar(1)->width(), start.draw_percent);
  EXPECT_EQ(panel.bar(2)->width(), start.loss_percent);

  // The move is played: the grid now counts the position after it.
  const Position after = AfterMove(*reading.tables, Position::Initial(), kWhite, best_move);
  panel.Refresh(after, kBlack, false, Notation::Chess);
  ASSERT_FALSE(grid->isHidden());
  // The games in which the move was played are the games that reached this position, so both
  // counts must agree.
  EXPECT_EQ(cell(0, 6), best_move_count);
  // Black to move: the lime bar is Black's share of wins.
  const PositionGamesStatistics& now = panel.shown();
  EXPECT_EQ(now.position.wins, now.position.counts.black_wins);
  EXPECT_EQ(panel.bar(0)->width(), now.win_percent);
}

TEST(PositionStatisticsPanel, HiddenWhereNoStoredGameWent) {
  GameReading reading;
  ReaderOptions options;
  options.import_always = true;
  ASSERT_EQ(reading.ReadFile(TestDataFile("pdn/mrcd2006.pdn"), options).outcome, ReadReport::Outcome::Read);
  PositionStatisticsPanel panel(reading.db, reading.texts);
  panel.SetSwitchOn(true);
  panel.Refresh(Position::Initial(), kWhite, false, Notation::Chess);
  // The grid must be seen to appear first; otherwise a panel that never showed anything would pass
  // the last check too. isHidden() works here although the panel itself is not shown, as it asks
  // about the grid's own state.
  ASSERT_FALSE(panel.grid()->isHidden());
  // White to move with a single man on 32 against a single man on 1, a position that no game of
  // the collection reached.
  const FenResult lone = fen_to_position("W:W32:B1");
  ASSERT_TRUE(lone.ok);
  panel.Refresh(lone.position, lone.side, false, Notation::Chess);
  EXPECT_TRUE(panel.grid()->isHidden());
}

}  // namespace
}  // namespace velmora::ui
