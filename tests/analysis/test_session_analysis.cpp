/*
 * Runs the window's analysis commands on a whole game session: Request names the command, and the
 * Tick that follows does the work, so results are read after Tick. The fixture's harness supplies
 * the session, a temporary folder and a scripted window that answers and records questions. The
 * progress object lets a test look at or change the session while the work is still going on. The
 * tests then check the report file, the annotated record and the state flags.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "analysis/session_analysis.h"
#include "support/game_reading.h"
#include "support/game_session_setup.h"

namespace velmora {
namespace {

using testing::LinesOf;
using testing::ReadFile;
using testing::SessionHarness;

// The window's progress; a test can act when the window handles its events.
struct PumpingProgress final : AnalysisProgress {
  std::function<void()> on_pump;
  void PumpEvents() override {
    // An empty hook is skipped, since calling an empty std::function would throw, and many tests
    // leave it unset.
    if (on_pump) on_pump();
  }
};

// The window's analysis commands on a game session with a shallow engine.
struct SessionAnalysisTest : ::testing::Test {
  SessionAnalysisTest() : harness(PlayingMode::PlayerPlayer), analysis(*harness, progress) {
    GameSession& session = *harness;
    session.play.model = GameModel::Analytic;
    session.menus.analysis_items_enabled = true;
    DatabaseSwitches& on = session.engine().settings().databases;
    // Long work needs these switches on, so each test starts from the enabled state and turns off
    // just what it wants to examine.
    on.search_in_db = on.adv_search_in_db = on.selfteaching = on.endgames_db = true;
    // The report takes its name from this game file: played.pdn leads to played.anl in the same
    // folder.
    analysis.hooks.game_file = [this] { return std::optional(harness.folder / "played.pdn"); };
  }

  // Moves are generated again before each half move, because the list belongs to the position just
  // reached. A failed ASSERT leaves only this helper, so the calling test would still go on.
  void PlayFirstMoves(int half_moves) {
    for (int i = 0; i < half_moves; ++i) {
      harness->GenerateGameMoves();
      ASSERT_TRUE(harness->RecordHalfMove(1));
    }
  }

  // The order of these members matters: analysis is built from the other two, so it has to be
  // constructed last and destroyed first.
  SessionHarness harness;
  PumpingProgress progress;
  SessionAnalysis analysis;
};

TEST_F(SessionAnalysisTest, LongWorkNeedsTheDatabaseSwitchesAndTheAnalyticModel) {
  EXPECT_TRUE(analysis.Menu().game_enabled);
  // One switch off is enough to refuse the long work, although the model is still Analytic. The
  // short analysis does not depend on it and stays available.
  harness->engine().settings().databases.selfteaching = false;
  EXPECT_FALSE(analysis.Menu().middle_enabled);
  analysis.Request(AnalysisCommand::Game);
  analysis.Tick();
  EXPECT_FALSE(analysis.last_game().has_value());
  EXPECT_TRUE(analysis.Menu().short_enabled);
}

TEST_F(SessionAnalysisTest, GameAnalysisAsksThenWritesAndAnnotatesTheGame) {
  PlayFirstMoves(3);
  const Position board = harness->board();
  const int side = harness->side_to_move();
  harness.window.yes_no_answers = {true};
  int pumps = 0;
  // These checks run inside Tick, the one moment when the flags are raised. The count afterwards
  // proves that the hook really ran, at least once for each of the three half moves.
  progress.on_pump = [&] {
    ++pumps;
    EXPECT_TRUE(harness->input.handling_drop);  // no drop on the board meanwhile
    EXPECT_TRUE(harness->flags.analysis_running);
  };
  analysis.Request(AnalysisCommand::Game);
  analysis.Tick();
  EXPECT_GE(pumps, 3);
  EXPECT_FALSE(harness->input.handling_drop);
  ASSERT_TRUE(analysis.last_game().has_value());
  EXPECT_EQ(analysis.last_game()->analysed.size(), 3u);
  ASSERT_EQ(harness.window.questions.size(), 1u);
  EXPECT_NE(harness.window.questions[0].find("Game analyze is finished. Details will be save in file "),
            std::string::npos);
  const std::vector<std::string> report = LinesOf(ReadFile(harness.folder / "played.anl"));
  // Eight lines in all; the second 3 stands for the half moves played above.
  EXPECT_EQ(report.size(), 3u + 1u + 3u + 1u);
  EXPECT_FALSE(comment_of(harness->record(), 1).empty());
  EXPECT_EQ(harness->record().evaluations[3].valid, 1);
  // The board and the side to move are as before, and the flags are down.
  EXPECT_TRUE(harness->board().SameSquares(board));
  EXPECT_EQ(harness->side_to_move(), side);
  EXPECT_FALSE(harness->flags.analysis_running);
  EXPECT_TRUE(harness->play.autocapture);
}

// The games database browser writes the separator line of each game and
// hands the loaded game to the port, which adds the rest of the report.
TEST_F(SessionAnalysisTest, TheGamesDatabasePortAddsOneGamesReportAfterTheSeparator) {
  PlayFirstMoves(3);
  const Position board = harness->board();
  SessionGameAnalysisPort port(analysis);
  ASSERT_TRUE(port.enabled());
  std::ostringstream report;
  port.analyse_game(harness->record(), harness->tables(), report);
  const std::vector<std::string> lines = LinesOf(report.str());
  ASSERT_EQ(lines.size(), 1u + 1u + 3u) << report.str();  // program line, column heading, three moves
  // The first line must not begin with '=', as the caller has already written the separator; a '='
  // further along the line would pass.
  EXPECT_NE(lines[0].find('='), 0u);
  EXPECT_TRUE(harness.window.questions.empty());
  EXPECT_TRUE(harness->board().SameSquares(board));
  EXPECT_FALSE(harness->flags.analysis_running);
  EXPECT_FALSE(analysis.Running());
}

TEST_F(SessionAnalysisTest, DecliningTheQuestionWritesNothing) {
  PlayFirstMoves(1);
  bool protocol_shown = false;
  // No yes_no_answers are scripted in this test, so the question counts as declined; the protocol
  // is shown in place of a written report.
  analysis.hooks.show_protocol = [&] { protocol_shown = true; };
  analysis.Request(AnalysisCommand::Game);
  analysis.Tick();
  EXPECT_FALSE(std::filesystem::exists(harness.folder / "played.anl"));
  EXPECT_TRUE(protocol_shown);
}

TEST_F(SessionAnalysisTest, ClosingTheProgramDuringTheAnalysisWritesNothing) {
  PlayFirstMoves(2);
  harness.window.yes_no_answers = {true};
  // The close request arrives in the middle of the work, at the first pump. The scripted yes is
  // therefore not used: the run ends before the question and leaves no result.
  progress.on_pump = [this] { harness->flags.close_requested = true; };
  analysis.Request(AnalysisCommand::Game);
  analysis.Tick();
  ASSERT_TRUE(analysis.last_game().has_value() == false);
  EXPECT_TRUE(harness.window.questions.empty());
  EXPECT_FALSE(std::filesystem::exists(harness.folder / "played.anl"));
}

TEST_F(SessionAnalysisTest, ShortAnalysisUsesTheSetUpSideAndUnlocksTheBoard) {
  harness->display.setup_panel_shown = true;
  // With the setup panel shown, the side comes from whites_begin, so the starting position is
  // analysed for Black, who also has seven moves there.
  harness->display.whites_begin = false;
  analysis.Request(AnalysisCommand::Short);
  analysis.Tick();
  ASSERT_EQ(analysis.last_short().lines.size(), 7u);
  EXPECT_EQ(analysis.last_short().lines[0].move[1], '6');  // a Black move, from row 6
  EXPECT_FALSE(harness->display.board_locked);
  EXPECT_FALSE(harness->flags.short_analysis_running);
}

}  // namespace
}  // namespace velmora
