#include <gtest/gtest.h>

#include "analysis/analysis_report.h"
#include "analysis/game_analysis.h"
#include "analysis/game_annotation.h"
#include "analysis/game_collections.h"
#include "support/game_reading.h"
#include "support/analysis_fixture.h"

namespace velmora {
namespace {

using testing::AnalysisFixture;
using testing::GameReading;
using testing::LinesOf;
using testing::ReadFile;

// White's f2-g3 lets Black sacrifice e5-d4: c3 must take it and f6 then
// takes three men. Black plays g7-h6 instead and misses it.
constexpr const char* kMissedShotGame =
    "[FEN \"W:Wa1,c3,e3,f2:Bc5,e5,f6,g7,b8\"]\n[SetUp \"1\"]\n\n1. f2-g3 g7-h6 *\n";

// The record, its folder and the engine's context live as long as one test, so files and records
// do not carry over between tests.
class GameAnalysisTest : public ::testing::Test {
 protected:
  // The count is checked with EXPECT because ASSERT can only be used in functions that return
  // void.
  GameAnalysis Analyse(const std::string& pdn) {
    const ReadReport read = reading_.Read(pdn);
    EXPECT_EQ(read.games, 1) << pdn;
    return game_analysis(fixture_.context, reading_.record);
  }

  // Date, system and time per move are fixed so that the heading can be compared letter by letter;
  // 2000 ms must appear as "0 min 2 sec.".
  AnlReportSettings Settings() const {
    AnlReportSettings settings;
    settings.game_file = reading_.folder / "game.pdn";
    settings.report_file = reading_.folder / "game.anl";
    settings.date_time = "2026-12-15 01:00:00";
    settings.os_text = "Linux 6.1";
    settings.time_control.game_clock = false;
    settings.time_control.time_for_move_ms = 2000;
    return settings;
  }

  GameReading reading_;
  AnalysisFixture fixture_;
};

TEST_F(GameAnalysisTest, OneHalfMoveGivesTheHeadingLinesAndOneMoveLine) {
  const GameAnalysis analysis = Analyse("1. c3-d4 *\n");
  ASSERT_EQ(analysis.half_moves, 1);
  ASSERT_EQ(analysis.analysed.size(), 1u);
  const std::vector<std::string> lines = report_lines(analysis, Settings());
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "================================ Game analyze is finished. Details will be save in file " +
                          (reading_.folder / "game.anl").string() + " =============================");
  EXPECT_EQ(lines[1], "Game has been loading from file " + (reading_.folder / "game.pdn").string());
  EXPECT_EQ(lines[2], "Velmora Version 6.55.0.14  2026-12-15 01:00:00 OS Linux 6.1 Time per move: 2.0 sec.");
  EXPECT_EQ(lines[3], "     move           time    ");
  EXPECT_EQ(lines[4].substr(0, 17), "  1...  c3-d4    ");
  EXPECT_NE(lines[4].find(" ("), std::string::npos);
  EXPECT_EQ(lines[5], std::string(65, '='));
}

// Under a minute the time per move keeps its tenths; from a minute on it
// reads as the protocol writes it.
TEST_F(GameAnalysisTest, HeaderGivesTheTimePerMoveInSecondsUnderAMinute) {
  const GameAnalysis analysis = Analyse("1. c3-d4 *\n");
  const std::pair<std::int64_t, std::string> cases[] = {
      {200, "Time per move: 0.2 sec."},
      {1500, "Time per move: 1.5 sec."},
      {59900, "Time per move: 59.9 sec."},
      {60000, "Time per move: 1 min 0 sec."},
      {185000, "Time per move: 3 min 5 sec."},
  };
  for (const auto& [ms, text] : cases) {
    AnlReportSettings settings = Settings();
    settings.time_control.time_for_move_ms = ms;
    const std::string line = report_lines(analysis, settings)[2];
    EXPECT_EQ(line.substr(line.size() - text.size()), text) << ms;
  }
}

TEST_F(GameAnalysisTest, StopAfterThreeHalfMovesKeepsTheLastThree) {
  // The request comes from inside the analysis, after its third half-move. The analysis works from
  // the end of the game backwards, so half-moves 4 to 6 are done by then and 1 to 3 are missing.
  fixture_.progress.after_half_move = [this](int analysed) {
    if (analysed == 3) fixture_.stop.Request();
  };
  const GameAnalysis analysis = Analyse("1. c3-d4 f6-g5 2. g3-h4 g7-f6 3. b2-c3 h8-g7 *\n");
  EXPECT_FALSE(analysis.finished);
  ASSERT_EQ(analysis.analysed.size(), 3u);
  // Although worked out backwards, the results stand in game order.
  EXPECT_EQ(analysis.analysed.front().move.half_move, 4);
  EXPECT_EQ(analysis.analysed.back().move.half_move, 6);

  const std::vector<std::string> lines = report_lines(analysis, Settings());
  EXPECT_NE(lines[0].find("Game analyze is not finished. Details will be save in file "), std::string::npos);
  // Four heading lines, three moves and the closing rule. Half-move 4 is Black's second move and
  // shows "2.", while half-move 6 comes last and shows "3...".
  ASSERT_EQ(lines.size(), 3u + 4u + 1u);
  EXPECT_EQ(lines[4].substr(0, 4), "  2.");
  EXPECT_EQ(lines[6].substr(0, 6), "  3...");
}

TEST_F(GameAnalysisTest, SingleLegalMoveShowsDashesAndNoScore) {
  // After f6-e5 White's d4:f6 is the only legal move.
  const GameAnalysis analysis = Analyse("1. c3-d4 f6-e5 2. d4:f6 g7:e5 *\n");
  ASSERT_EQ(analysis.analysed.size(), 4u);
  // Index 2 is the third half-move, White's forced capture.
  const AnalysedHalfMove& forced = analysis.analysed[2];
  EXPECT_TRUE(forced.only_move);
  EXPECT_TRUE(forced.suggestion.empty());
  const std::string line = report_move_line(forced, false);
  // Dashes fill the places of suggestion and score, and no depths in brackets follow. The 4 + 6 +
  // 14 characters before them are as wide as the part before the suggestion in a line for Black.
  EXPECT_EQ(line, "  2." + std::string(" d4:f6") + std::string(2 + 12, ' ') + " ----" + " " + " ---  " + "  -----");
  EXPECT_EQ(line.find('('), std::string::npos);
}

TEST(GameAnalysisReport, MoveLineColumnsAndMarks) {
  AnalysedHalfMove half_move;
  half_move.move.full_move = 12;
  half_move.move.side = kBlack;
  half_move.move.played = "f6-g5 ";
  half_move.score = -40;
  half_move.depth = 9;
  half_move.next_depth = 8;
  half_move.variation = "e5-d4 c3:e5 ";

  struct Case {
    std::string suggestion;
    int next_score;
    std::string mark;
  };
  // Black moves at -40 (White's side): a rise of White's score is Black's loss.
  const Case cases[] = {
      {"f6-g5 ", 400, "    "},  // the move played: no mark whatever the drop
      {"e5-d4 ", -35, "    "},  {"e5-d4 ", -29, " .  "}, {"e5-d4 ", -15, " !  "},
      {"e5-d4 ", 11, " !! "},   {"e5-d4 ", 61, " !!!"},
      // Moves that did better for Black than the suggestion lost nothing.
      {"e5-d4 ", -91, "    "},  {"e5-d4 ", -400, "    "},
  };
  for (const Case& c : cases) {
    half_move.suggestion = c.suggestion;
    half_move.next_score = c.next_score;
    const std::string line = report_move_line(half_move, false);
    const std::string suggestion_column = c.suggestion == "f6-g5 " ? "      " : " e5-d4";
    EXPECT_EQ(line, " 12." + std::string(9, ' ') + " f6-g5" + "  " + "   " + suggestion_column + c.mark +
                        "      -40 ( 9,  8) e5-d4 c3:e5 ")
        << c.suggestion << " " << c.next_score;
  }
  half_move.move.side = kWhite;
  half_move.move.played = "c3-d4 ";
  half_move.suggestion = "c3-d4 ";
  EXPECT_EQ(report_move_line(half_move, true),
            " 12... " + std::string(" c3-d4") + "  " + std::string(12, ' ') + std::string(6, ' ') + "    " +
                "      -40 ( 9,  8) e5-d4 c3:e5 ");
}

// A game whose scores rise and fall for both sides: only the moves that
// lost from their mover's side are marked, in the report and in the PDN,
// and the "better" move named in the comment is better for the mover.
TEST(GameAnalysisReport, MarksFallOnlyOnMovesThatLostForTheMover) {
  struct Step {
    int side;
    int score;       // before the move, White's side
    int next_score;  // after it
    const char* mark;
    const char* annotation;
  };
  const Step steps[] = {
      {kWhite, -4, 21, "    ", ""},       // White improved by 25
      {kBlack, 21, 10, "    ", ""},       // Black improved
      {kWhite, -337, -257, "    ", ""},   // White improved by 80
      {kBlack, -257, -100, " !!!", "??"},  // Black lost 157
      {kWhite, 300, 240, " !! ", "??"},    // White lost 60
      {kBlack, 240, 270, " !  ", "?"},     // Black lost 30
      {kWhite, 50, 38, " .  ", ""},        // White lost 12
      {kBlack, 38, 500, "    ", ""},       // the move played was the suggestion
  };
  for (const Step& step : steps) {
    AnalysedHalfMove half_move;
    half_move.move.side = step.side;
    half_move.move.played = "c3-d4 ";
    half_move.suggestion = step.next_score == 500 ? "c3-d4 " : "e3-f4 ";
    half_move.score = step.score;
    half_move.next_score = step.next_score;
    EXPECT_EQ(drop_mark(half_move), step.mark) << step.score << " -> " << step.next_score;
    EXPECT_EQ(pdn_annotation(half_move), step.annotation) << step.score << " -> " << step.next_score;
    const std::string comment = analysis_comment(half_move);
    if (std::string(step.annotation).empty()) {
      EXPECT_EQ(comment.find("better"), std::string::npos) << comment;
    } else {
      EXPECT_EQ(comment, "Velmora " + std::to_string(step.next_score) + "; better e3-f4 " + std::to_string(step.score));
    }
  }
}

TEST_F(GameAnalysisTest, PlantedShotIsMarkedAndTheMissedWinSuggested) {
  const GameAnalysis analysis = Analyse(kMissedShotGame);
  ASSERT_EQ(analysis.analysed.size(), 2u);
  const AnalysedHalfMove& blunder = analysis.analysed[0];
  const std::string blunder_mark = drop_mark(blunder);
  // The exact drop depends on what the search finds, so either of the two strongest marks will do.
  EXPECT_TRUE(blunder_mark == " !! " || blunder_mark == " !!!") << report_move_line(blunder, false);
  const AnalysedHalfMove& miss = analysis.analysed[1];
  // Black's reply is a mistake of its own: the winning sacrifice must be suggested in place of
  // g7-h6.
  EXPECT_EQ(miss.suggestion, "e5-d4 ") << report_move_line(miss, true);
  EXPECT_TRUE(drop_mark(miss) == " !! " || drop_mark(miss) == " !!!") << report_move_line(miss, true);
  EXPECT_EQ(pdn_annotation(blunder), "??");
}

TEST_F(GameAnalysisTest, AnnotatedGameReadsBackWithItsComments) {
  const GameAnalysis analysis = Analyse(kMissedShotGame);
  const std::string pdn = annotated_pdn(reading_.record, analysis);
  EXPECT_NE(pdn.find("??"), std::string::npos) << pdn;
  // The better line goes in as a variation in numeric notation, where e5-d4 is 15-18.
  EXPECT_NE(pdn.find("(1... 15-18 "), std::string::npos) << pdn;

  GameReading again;
  ReaderOptions numeric;
  // The annotated text writes squares as numbers, so the reader has to be told; f2-g3 comes back
  // as 27-24 and g7-h6 as 8-12.
  numeric.notation = Notation::Numeric;
  const ReadReport read = again.Read(pdn, "annotated.pdn", numeric);
  EXPECT_EQ(read.games, 1);
  EXPECT_EQ(read.errors, 0) << pdn;
  EXPECT_EQ(again.MoveTexts(), (std::vector<std::string>{"27-24", "8-12"}));
  EXPECT_NE(comment_of(again.record, 1).find("Velmora "), std::string::npos) << pdn;
}

TEST_F(GameAnalysisTest, AnnotatedGameKeepsTheGamesOwnComments) {
  const GameAnalysis analysis = Analyse("1. c3-d4 {a quiet start} f6-g5 *\n");
  const std::string pdn = annotated_pdn(reading_.record, analysis);
  // The player's comment stays in front, and the analysis text joins it inside the same braces.
  EXPECT_NE(pdn.find("{a quiet start Velmora "), std::string::npos) << pdn;
  EXPECT_NE(pdn.find("1... "), std::string::npos) << pdn;
}

TEST_F(GameAnalysisTest, AnnotatingTheRecordFillsCommentsAndEvaluations) {
  const GameAnalysis analysis = Analyse(kMissedShotGame);
  annotate_record(reading_.record, analysis);
  // Comments and evaluations in the record count half-moves from 1, the analysed list from 0, so
  // entry 1 belongs to analysed[0].
  EXPECT_EQ(comment_of(reading_.record, 1), "{" + analysis_comment(analysis.analysed[0]) + "}");
  EXPECT_EQ(reading_.record.evaluations[1].valid, 1);
  // The value stored with a move is the score after it, not the one before.
  EXPECT_EQ(reading_.record.evaluations[1].value, analysis.analysed[0].next_score);
  // A second annotation does not repeat the text; a comment of the game
  // keeps its braces around both texts.
  reading_.record.header.comments[2] = "{a slip}";
  // Comment 1 still holds its analysis text and must not grow. Comment 2 has just lost its text to
  // "{a slip}", so this call adds it again behind those words.
  annotate_record(reading_.record, analysis);
  EXPECT_EQ(comment_of(reading_.record, 1), "{" + analysis_comment(analysis.analysed[0]) + "}");
  EXPECT_EQ(comment_of(reading_.record, 2), "{a slip " + analysis_comment(analysis.analysed[1]) + "}");
}

TEST_F(GameAnalysisTest, ReportIsAppendedAndTheQuestionDecides) {
  const GameAnalysis analysis = Analyse("1. c3-d4 *\n");
  const AnlReportSettings settings = Settings();
  testing::RecordingWindow window;
  // No answer has been prepared for the window, which counts as a refusal: the call returns false
  // and creates no file.
  EXPECT_FALSE(confirm_and_write_report(analysis, settings, window));
  EXPECT_FALSE(std::filesystem::exists(settings.report_file));
  ASSERT_EQ(window.questions.size(), 1u);
  EXPECT_NE(window.questions[0].find("Game analyze is finished. Details will be save in file "), std::string::npos);

  window.yes_no_answers = {true, true};
  EXPECT_TRUE(confirm_and_write_report(analysis, settings, window));
  EXPECT_TRUE(confirm_and_write_report(analysis, settings, window));
  // Two reports of six lines each, so the second was added behind the first and did not replace
  // it.
  EXPECT_EQ(LinesOf(ReadFile(settings.report_file)).size(), 12u);
}

TEST_F(GameAnalysisTest, GamesDatabaseReportHasSeparatorsAndNoHeading) {
  // Run for its side effect of filling reading_.record; the analysis itself is not used.
  const GameAnalysis first = Analyse("1. c3-d4 *\n");
  (void)first;
  analyse_game_from_database(fixture_.context, reading_.record, reading_.folder.path(), Settings());
  analyse_game_from_database(fixture_.context, reading_.record, reading_.folder.path(), Settings());
  const std::vector<std::string> lines = LinesOf(ReadFile(reading_.folder / kGamesDatabaseReportName));
  // Four lines a game, each group opened by a rule of 75 signs, which puts the second game's rule
  // at index 4.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], std::string(75, '='));
  EXPECT_EQ(lines[4], std::string(75, '='));
  EXPECT_EQ(lines[2], "     move           time    ");
}


TEST_F(GameAnalysisTest, FolderRunWritesOneReportPerGameFile) {
  const std::filesystem::path folder = reading_.folder / kAnalysisFolderName;
  std::filesystem::create_directory(folder);
  testing::WriteFile(folder / "first.txt", "1. c3-d4 f6-g5\n");
  testing::WriteFile(folder / "second.txt", "1. e3-f4\n");
  ReaderContext reader = reading_.Context();
  // The call gets the parent folder and looks for the games in the subfolder by itself.
  const FolderAnalysisResult result =
      game_analysis_folder(fixture_.context, reading_.folder.path(), reader, Settings(), {});
  EXPECT_EQ(result.games, 2);
  EXPECT_FALSE(result.stopped);
  ASSERT_EQ(result.reports.size(), 2u);
  const std::vector<std::string> first = LinesOf(ReadFile(folder / "first.anl"));
  // Four heading lines, two half-moves and the closing rule; second.txt has one half-move and so
  // one line less.
  ASSERT_EQ(first.size(), 7u);
  // The heading names the file the game came from, not the game.pdn given in the settings.
  EXPECT_EQ(first[1], "Game has been loading from file " + (folder / "first.txt").string());
  EXPECT_EQ(LinesOf(ReadFile(folder / "second.anl")).size(), 6u);
}

}  // namespace
}  // namespace velmora
