/*
 * Drives the games browser without a real window, over the seven small games that the fixture
 * loads. Clicks change the filters or the sort order held in the browser, fill_games_list turns
 * them into rows, and the tests read the rows back as a string of game numbers. A filter click
 * shows its effect only after the next Fill(), while sorting, deleting and recovering are checked
 * without one. Rows are counted from 0 and games from 1, so in the unfiltered, unsorted list row 4
 * is game 5.
 */
#include "gamesdb/games_browser.h"

#include <gtest/gtest.h>

#include "gamesdb/small_games_db.h"

namespace velmora {
namespace {

using testing::GameReading;

class GamesBrowserTest : public ::testing::Test {
 protected:
  // A failed ASSERT inside ReadSmallGames returns from that helper alone; the wrapper makes it
  // stop the set-up too. The position filter is switched off before the first fill, so the default
  // BoardOnScreen that Fill() passes does not narrow the list.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(testing::ReadSmallGames(reading));
    browser.position_filter_on = false;
    ASSERT_TRUE(Fill());
  }

  bool Fill() { return fill_games_list(reading.db, browser, BoardOnScreen{}, reading.protocol); }

  // Game numbers are joined without a separator, which stays readable only while each number has
  // one digit.
  std::string Listed() const {
    std::string games;
    for (const ListedGame& listed : browser.list.rows) games += std::to_string(listed.game);
    return games;
  }

  GameReading reading;
  GamesBrowser browser;
};

TEST_F(GamesBrowserTest, NameListsAreDistinctExactNamesInLowerCaseOrder) {
  // Order ignores letter case but identity does not: "ivanov" and "Ivanov" stand side by side as
  // two names. "Kings" played both colours of game 5 and is listed once.
  EXPECT_EQ(browser.players.names,
            (std::vector<std::string>{"A", "B", "C", "D", "ivanov", "Ivanov", "Kings", "Petrov", "Sidorov"}));
  EXPECT_EQ(browser.events.names, (std::vector<std::string>{"Cup", "Kings", "League", "Set-up"}));
  EXPECT_EQ(players_list_header(browser.players, reading.texts), "      Players (9)");
  EXPECT_EQ(events_list_header(browser.events, reading.texts), "      Events (4)");
  sort_name_list(browser.events, false);
  EXPECT_EQ(browser.events.names.front(), "Set-up");
}

TEST(NameListLimits, MoreEventsThanTheListHoldsIsReported) {
  GamesDb db;
  // The loop runs to kMostEvents inclusive, which gives one distinct event more than the list
  // holds.
  for (int n = 0; n <= kMostEvents; ++n) {
    GameEntry game;
    game.event = "Event " + std::to_string(n);
    ASSERT_TRUE(db.append_game(game));
  }
  RecordingProtocol protocol;
  NameList events;
  EXPECT_FALSE(build_events_list(db, events, protocol));
  EXPECT_EQ(protocol.lines(), std::vector<std::string>{" ERROR-1589SP IN SORT_EVENTS"});
  // Names of deleted games are left out, so deleting one game brings the count down to exactly
  // kMostEvents and the same list can be built.
  db.mark_deleted({1});
  EXPECT_TRUE(build_events_list(db, events, protocol));
  EXPECT_EQ(events.names.size(), static_cast<std::size_t>(kMostEvents));
}

TEST_F(GamesBrowserTest, FilterPageClicksChooseTheListedGames) {
  // The last argument picks the colour: false sets the White filter, true the Black one. Petrov is
  // White in game 2 and Black in games 1 and 4.
  click_player(browser, "Petrov", false);
  EXPECT_TRUE(filters_changed(browser));
  ASSERT_TRUE(Fill());
  EXPECT_EQ(Listed(), "2");
  click_player(browser, "Petrov", true);  // then Petrov as Black as well
  ASSERT_TRUE(Fill());
  EXPECT_EQ(Listed(), "124");  // a name chosen for both colours: either colour
  click_player(browser, "", true);  // the header row clears the Black filter
  click_player(browser, "Ivanov", true);
  // With different names chosen, both must match: White is still Petrov and Black is Ivanov, which
  // leaves game 2.
  ASSERT_TRUE(Fill());
  EXPECT_EQ(Listed(), "2");
  // A double click sets the name for both colours and replaces Petrov as White. Ivanov is White in
  // game 1 and Black in game 2, both played in the Cup.
  double_click_player(browser, "Ivanov");
  click_event(browser, "Cup");
  ASSERT_TRUE(Fill());
  EXPECT_EQ(Listed(), "12");
  click_players_header(browser);
  click_events_header(browser);
  // The filters count as changed until a fill has applied them, so the same question gives false
  // after the Fill() below.
  EXPECT_TRUE(filters_changed(browser));
  ASSERT_TRUE(Fill());
  EXPECT_FALSE(filters_changed(browser));
  EXPECT_EQ(Listed(), "1234567");
}

TEST_F(GamesBrowserTest, SmallListsAreSortedAgainAfterARefresh) {
  click_sort_button(reading.db, browser, SortButton::Moves);
  EXPECT_EQ(browser.sort_state, 8);
  // Longest game first, counted in half-moves: game 5 has five, game 1 four, game 4 three, games
  // 3, 2 and 7 two each, and game 6 one. The second click gives the exact reverse, ties included.
  EXPECT_EQ(Listed(), "5143267");
  ASSERT_TRUE(Fill());
  EXPECT_EQ(Listed(), "5143267");
  click_sort_button(reading.db, browser, SortButton::Moves);
  EXPECT_EQ(Listed(), "6723415");
}

TEST_F(GamesBrowserTest, RenamingAPlayerChangesBothColoursOfGamesNotDeleted) {
  reading.db.mark_deleted({4});
  ASSERT_TRUE(Fill());
  const RenameOutcome outcome = rename_player(reading.db, browser, "Petrov", "Petrov P.", reading.texts);
  EXPECT_TRUE(outcome.renamed);
  // Petrov is Black in games 1 and 4 and White in game 2; game 4 is deleted, so two games change.
  EXPECT_EQ(outcome.message, "Replaced 2(2)games");
  EXPECT_EQ(reading.db.game(1).black, "Petrov P.");
  EXPECT_EQ(reading.db.game(2).white, "Petrov P.");
  EXPECT_EQ(reading.db.game(4).black, "Petrov");  // deleted
  EXPECT_TRUE(browser.players.stale);
  EXPECT_EQ(reading.db.changes, 2);
  // An empty new name is refused.
  EXPECT_FALSE(rename_player(reading.db, browser, "Ivanov", "", reading.texts).renamed);

  // Events: only when both names differ from the cell now being edited.
  EXPECT_FALSE(rename_event(reading.db, browser, "Cup", "Open", "Cup", reading.texts).renamed);
  const RenameOutcome event = rename_event(reading.db, browser, "Cup", "Open", "League", reading.texts);
  EXPECT_EQ(event.message, "Replaced 2(2) games");
  EXPECT_EQ(reading.db.game(1).event, "Open");
}

TEST_F(GamesBrowserTest, NameStatisticsCountAllGamesIgnoringLetterCase) {
  reading.db.mark_deleted({3});
  const std::vector<NameStatisticsRow> rows = name_statistics(reading.db, NameField::White);
  // The White players are A, C, Ivanov, Kings, Petrov and Sidorov once letter case is ignored,
  // unlike in the name lists, where the two spellings stay apart.
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[2].value, "Ivanov");
  EXPECT_EQ(rows[2].total, 2);  // "Ivanov" and the deleted "ivanov"
  EXPECT_EQ(rows[2].white_wins, 1);
  EXPECT_EQ(rows[2].draws, 1);
  EXPECT_EQ(name_statistics_label(rows, reading.texts), "Total:6");
}

TEST_F(GamesBrowserTest, DeletingAsksForSeveralRowsAndRecoverBringsThemBack) {
  EXPECT_EQ(browser_labels(reading.db, browser, 0, reading.texts).total, "Total:7");
  // A single row is deleted without a question. Several rows need a yes, and the queued answers
  // are used in order: the first attempt is refused, the second goes through.
  EXPECT_TRUE(delete_rows(reading.db, browser, {4}, reading.window, reading.texts));  // game 5, set-up
  EXPECT_TRUE(reading.window.questions.empty());
  reading.window.yes_no_answers = {false, true};
  EXPECT_FALSE(delete_rows(reading.db, browser, {0, 1}, reading.window, reading.texts));
  EXPECT_TRUE(delete_rows(reading.db, browser, {1, 0}, reading.window, reading.texts));
  EXPECT_EQ(reading.window.questions.back(), "Velmora: 2 Delete records. Are you sure?");
  EXPECT_EQ(Listed(), "3467");
  EXPECT_EQ(reading.db.deleted_games, 3);
  const BrowserLabels labels = browser_labels(reading.db, browser, 2, reading.texts);
  // The list was refreshed by the deletion itself: four rows are shown out of four games not
  // deleted.
  EXPECT_EQ(labels.total, "Total:4(4)");
  EXPECT_EQ(labels.deleted, "3");
  EXPECT_EQ(labels.selected, "2");
  // The database still counts game 5 among its set-up games after the deletion, so the label has
  // to subtract it.
  EXPECT_EQ(labels.setup, "[" + std::to_string(reading.db.fen_games - 1) + "]");

  EXPECT_FALSE(delete_rows(reading.db, browser, {}, reading.window, reading.texts));
  EXPECT_EQ(reading.window.messages.back(), "Velmora: No select item(s)!");

  // Recovering also asks first, then refills the list. The count of deleted set-up games must
  // return to 0, or the set-up label would stay too low.
  reading.window.yes_no_answers = {true};
  EXPECT_TRUE(recover_games(reading.db, browser, BoardOnScreen{}, reading.window, reading.texts, reading.protocol));
  EXPECT_EQ(Listed(), "1234567");
  EXPECT_EQ(browser.deleted_setup_games, 0);
  EXPECT_TRUE(browser_labels(reading.db, browser, 1, reading.texts).deleted.empty());
}

TEST_F(GamesBrowserTest, ThePositionFilterShowsTheMirroredCount) {
  browser.position_filter_on = true;
  ASSERT_TRUE(fill_games_list(reading.db, browser, BoardOnScreen{testing::PositionAfterC3D4(), kBlack, 1},
                              reading.protocol));
  const BrowserLabels labels = browser_labels(reading.db, browser, 0, reading.texts);
  // Games 1, 2 and 4 reach the position itself, and the fourth row is the one counted as mirrored.
  // The number in brackets is the seven games of the database.
  EXPECT_EQ(labels.total, "Total:4(7)");
  EXPECT_EQ(labels.mirrored, "[* 1]");
  EXPECT_EQ(labels.setup, "[> " + std::to_string(reading.db.fen_games) + "]");
}

TEST_F(GamesBrowserTest, ShowLoadsTheOneSelectedGame) {
  EXPECT_FALSE(show_row(reading.db, browser, {0, 1}, reading.record, *reading.tables, reading.window, reading.texts,
                        reading.protocol));
  EXPECT_EQ(reading.window.messages.back(), "Velmora: Multiselect is not availabled");
  // Row 1 is game 2, whose White is Petrov; the call above with two rows is turned away with a
  // message.
  ASSERT_TRUE(show_row(reading.db, browser, {1}, reading.record, *reading.tables, reading.window, reading.texts,
                       reading.protocol));
  EXPECT_EQ(reading.record.header.white, "Petrov");
}

// Stands in for the real analysis. It writes White's name to the report, so the report text shows
// which games were passed in and in what order, and the available switch lets a test play the case
// where analysis is not enabled.
class CountingAnalysis final : public GameAnalysisPort {
 public:
  bool enabled() const override { return available; }
  void analyse_game(GameRecord& record, WorkerTables&, std::ostream& report) override {
    report << record.header.white << '\n';
    ++games;
  }
  bool available = true;
  int games = 0;
};

TEST_F(GamesBrowserTest, AnalyseWritesEveryGameFromTheFirstSelectedRowToTheReport) {
  CountingAnalysis analysis;
  analysis.available = false;
  EXPECT_EQ(analyse_rows(reading.db, browser, {0}, reading.record, *reading.tables, analysis, reading.folder.path(),
                         reading.window, reading.texts, reading.protocol),
            0);
  EXPECT_EQ(reading.window.messages.back(),
            "Velmora: Option 'Game analyze' not enabled! Maybe Endgames DB not present...");
  analysis.available = true;
  // The order of the selection does not matter: the lowest row, 4, is the start, and the run goes
  // on to the end of the list. Rows 4, 5 and 6 are games 5, 6 and 7, hence the result 3 and the
  // names Kings, A and C.
  EXPECT_EQ(analyse_rows(reading.db, browser, {5, 4}, reading.record, *reading.tables, analysis,
                         reading.folder.path(), reading.window, reading.texts, reading.protocol),
            3);
  const std::string report = testing::ReadFile(reading.folder / kAnalysisFileName);
  EXPECT_EQ(report, std::string(75, '=') + "\nKings\n" + std::string(75, '=') + "\nA\n" + std::string(75, '=') + "\nC\n");
  EXPECT_NE(reading.window.messages.back().find("Game analyze is finished."), std::string::npos);
}

}  // namespace
}  // namespace velmora
