// velmora-cli analyze: the short list, the position rounds and the game
// report with its annotated game, as outside checks read them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/temporary_folder.h"

namespace {

using velmora::testing::ReadFile;
using velmora::testing::RunCli;
using velmora::testing::TemporaryFolder;
using velmora::testing::WriteFile;

// Drops a trailing CR so that files with either line ending compare alike. Empty lines inside the
// text are kept, so a fixed index such as report[4] still points at the right line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Splits at runs of blanks, so columns can be counted whatever their padding.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Searching backwards from position 0 can match only at the start, so the rest of the text is not
// scanned.
bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

TEST(CliAnalyze, ShortListsEveryLegalMove) {
  TemporaryFolder home;
  const auto output = RunCli("analyze short --fen W:W21-32:B1-12 --movetime 20 --home " + home.path().string());
  ASSERT_EQ(output.exit_code, 0) << output.text;
  const std::vector<std::string> lines = Lines(output.text);
  ASSERT_EQ(lines.size(), 7u) << output.text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::vector<std::string> words = Words(lines[i]);
    ASSERT_EQ(words.size(), 5u) << lines[i];
    EXPECT_EQ(words[0], std::to_string(i + 1));
    // A dash marks a quiet move; no capture is possible in the starting position.
    EXPECT_NE(words[1].find('-'), std::string::npos) << lines[i];
  }
}

TEST(CliAnalyze, PositionPrintsRoundsAndResult) {
  TemporaryFolder home;
  const auto output = RunCli("analyze position --fen W:W21-32:B1-12 --mode middle --rounds 1 --movetime 5 --home " +
                             home.path().string());
  ASSERT_EQ(output.exit_code, 0) << output.text;
  const std::vector<std::string> lines = Lines(output.text);
  // One round gives one line, and the result line follows it.
  ASSERT_EQ(lines.size(), 2u) << output.text;
  EXPECT_EQ(Words(lines[0]).size(), 5u);
  EXPECT_EQ(Words(lines[0])[0], "1");
  EXPECT_TRUE(StartsWith(lines[1], "result ")) << lines[1];
  EXPECT_NE(lines[1].find(" rounds 1"), std::string::npos);
}

TEST(CliAnalyze, BadModeIsAUsageError) {
  const auto output = RunCli("analyze position --fen W:W21-32:B1-12 --mode quick");
  EXPECT_NE(output.exit_code, 0);
  EXPECT_NE(output.text.find("--mode must be middle or long"), std::string::npos) << output.text;
}

TEST(CliAnalyze, GameWritesTheReportBesideTheFileAndAnAnnotatedGame) {
  TemporaryFolder home;
  WriteFile(home / "two.pdn",
            "[Event \"a\"]\n\n1. 22-18 11-15 2. 18x11 8x15 *\n\n[Event \"b\"]\n\n1. 21-17 9-13 *\n");
  const std::string annotated = (home / "annotated.pdn").string();
  const auto output = RunCli("analyze game " + (home / "two.pdn").string() + " --movetime 10 --home " +
                             home.path().string() + " --annotate " + annotated);
  ASSERT_EQ(output.exit_code, 0) << output.text;
  int progress = 0;
  for (const std::string& line : Lines(output.text))
    progress += StartsWith(line, "game ") && line.find(" analysed)") != std::string::npos;
  EXPECT_EQ(progress, 6) << output.text;

  const std::vector<std::string> report = Lines(ReadFile(home / "two.anl"));
  int moves = 0, headings = 0;
  for (const std::string& line : report) {
    headings += StartsWith(line, "================================ Game analyze is finished.");
    // A move line has its number right-aligned in three columns, so the dot is at index 3, as in "
    // 1.". The length test keeps the index inside short and empty lines.
    moves += line.size() > 4 && line[3] == '.';
  }
  EXPECT_EQ(headings, 2);
  EXPECT_EQ(moves, 6) << ReadFile(home / "two.anl");

  // The annotated file is read back by the program itself: the added comments must leave both
  // games readable, with no errors.
  const auto stats = RunCli("pdn stats --notation numeric " + annotated);
  EXPECT_EQ(stats.exit_code, 0) << stats.text;
  EXPECT_NE(stats.text.find("games 2 errors 0"), std::string::npos) << stats.text << ReadFile(home / "annotated.pdn");
}

TEST(CliAnalyze, OneGameOfTheFileToAChosenReport) {
  TemporaryFolder home;
  WriteFile(home / "two.pdn", "[Event \"a\"]\n\n1. 22-18 11-15 *\n\n[Event \"b\"]\n\n1. 21-17 *\n");
  const std::string out = (home / "second.anl").string();
  const auto output = RunCli("analyze game " + (home / "two.pdn").string() + " --game 2 --movetime 10 --home " +
                             home.path().string() + " --out " + out);
  ASSERT_EQ(output.exit_code, 0) << output.text;
  const std::vector<std::string> report = Lines(ReadFile(out));
  // The chosen game has a single half move. Its line is the fifth, after four heading lines, so
  // the size is asserted before index 4 is read.
  ASSERT_GE(report.size(), 5u);
  EXPECT_TRUE(StartsWith(report[4], "  1... ")) << ReadFile(out);
  // A report path given with --out replaces the default one, so nothing may appear beside the game
  // file.
  EXPECT_FALSE(std::filesystem::exists(home / "two.anl"));
  // The file holds two games, so asking for the third must fail rather than end quietly with an
  // empty report.
  EXPECT_NE(RunCli("analyze game " + (home / "two.pdn").string() + " --game 3 --home " + home.path().string()).exit_code,
            0);
}

}  // namespace
