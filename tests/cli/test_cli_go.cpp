// The command-line tool's go and bench output, as outside checks read it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/temporary_folder.h"

namespace {

using Output = velmora::testing::CliOutput;
using velmora::testing::RunCli;

// A closing newline does not add an empty last line, so lines.back() is the last line printed.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The legal moves of a position as divide lists them ("22-18", "22x15").
std::vector<std::string> LegalMoves(const std::string& fen) {
  std::vector<std::string> moves;
  // With depth 1 divide prints one line for each move and a total. The move is what stands before
  // the first space.
  for (const std::string& line : Lines(RunCli("divide --fen " + fen + " 1").text))
    if (line.rfind("total", 0) != 0) moves.push_back(line.substr(0, line.find(' ')));
  return moves;
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

bool IsNumber(const std::string& word) {
  // At least one digit must follow the optional minus, so "-" and an empty word are both refused.
  const std::size_t start = !word.empty() && word[0] == '-' ? 1 : 0;
  return word.size() > start && word.find_first_not_of("0123456789", start) == std::string::npos;
}

// "22-18" or "22x15".
bool IsMove(const std::string& word) {
  // The word is split at its first separator. Since IsNumber accepts a minus sign, the extra tests
  // keep out "22--18", whose second part would otherwise pass as -18. A capture written through
  // several squares, such as "22x15x8", is refused too.
  const std::size_t separator = word.find_first_of("-x");
  return separator != std::string::npos && separator > 0 && IsNumber(word.substr(0, separator)) &&
         word[0] != '-' && IsNumber(word.substr(separator + 1)) && word[separator + 1] != '-';
}

// Words at even places are the given keys, the others numbers; then the rest.
bool HasKeysAndNumbers(const std::vector<std::string>& words, const std::vector<std::string>& keys) {
  // Guards the indexing below. Extra words are allowed, so callers that need an exact length check
  // it themselves.
  if (words.size() < 2 * keys.size()) return false;
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (words[2 * i] != keys[i] || !IsNumber(words[2 * i + 1])) return false;
  return true;
}

// "info depth <d> score <s> nodes <n> time_ms <t> pv <moves...>".
bool IsInfoLine(const std::string& line) {
  const std::vector<std::string> words = Words(line);
  // Eleven words is the least: info, four pairs in places 1 to 8, pv in place 9 and one move.
  if (words.size() < 11 || words[0] != "info" || words[9] != "pv") return false;
  if (!HasKeysAndNumbers({words.begin() + 1, words.begin() + 9}, {"depth", "score", "nodes", "time_ms"})) return false;
  for (std::size_t i = 10; i < words.size(); ++i)
    if (!IsMove(words[i])) return false;
  return true;
}

// A move of the forecast without its move number: "1.22-18" and
// "1...11-15" both give the move.
std::string WithoutMoveNumber(const std::string& word) {
  // The number is removed only if digits stand before the first dot; other words come back
  // unchanged.
  const std::size_t dot = word.find('.');
  if (dot == std::string::npos || dot == 0 || !IsNumber(word.substr(0, dot))) return word;
  const std::size_t move = word.find_first_not_of('.', dot);
  const std::size_t dots = move == std::string::npos ? 0 : move - dot;
  // One dot marks White's move and three mark Black's. In "1...11-15" the move starts at 4 and the
  // dot is at 1, giving 3. Two dots, or a number with no move after it, give an empty string,
  // which IsMove then refuses.
  return dots == 1 || dots == 3 ? word.substr(move) : "";
}

// "forecast 1.22-18 11-15 2.24-20 ..." beginning with the best move.
bool IsForecastLine(const std::string& line, const std::string& best) {
  const std::vector<std::string> words = Words(line);
  // The first forecast move has to be the move actually chosen, so the two lines cannot disagree.
  if (words.size() < 2 || words[0] != "forecast" || WithoutMoveNumber(words[1]) != best) return false;
  for (std::size_t i = 1; i < words.size(); ++i)
    if (!IsMove(WithoutMoveNumber(words[i]))) return false;
  return true;
}

// The best move of go's output, after checking every line's form: the
// iterations, the forecast, the assessment, then the move.
std::string BestMove(const Output& out) {
  const std::vector<std::string> lines = Lines(out.text);
  if (lines.size() < 3) return "";
  // The last three lines have fixed roles, and everything before them must be an iteration.
  // Writing i + 3 avoids an unsigned subtraction. Output with no iterations at all is accepted.
  for (std::size_t i = 0; i + 3 < lines.size(); ++i) EXPECT_TRUE(IsInfoLine(lines[i])) << lines[i];
  // "bestmove <move> score <s> depth <d>".
  const std::vector<std::string> words = Words(lines.back());
  // A malformed last line gives an empty string, which callers see as no move, while faults in the
  // other lines are recorded as failures and the move is still returned.
  if (words.size() != 6 || words[0] != "bestmove" || !IsMove(words[1])) return "";
  if (!HasKeysAndNumbers({words.begin() + 2, words.end()}, {"score", "depth"})) return "";
  EXPECT_TRUE(IsForecastLine(lines[lines.size() - 3], words[1])) << lines[lines.size() - 3];
  EXPECT_EQ(lines[lines.size() - 2].rfind("assessment ", 0), 0u) << lines[lines.size() - 2];
  return words[1];
}

TEST(CliGo, PrintsIterationsThenALegalBestMove) {
  struct Case {
    const char* fen;
    const char* options;
  };
  // The cases vary the side to move, the piece kinds, the kind of limit, the level and the
  // variant, as each takes the tool through different options.
  const Case cases[] = {
      {"W:W21-32:B1-12", "--depth 8"},
      {"B:W18,21,23-32:B1-12", "--depth 7"},
      {"W:WK29,K30,20:BK4,K12,9", "--depth 8"},         // kings
      {"W:W25,26,27:B22,15,14,7,6", "--depth 6"},        // a long capture
      {"W:W21-32:B1-12", "--movetime 300 --level easy"},
      {"B:W21-32:B1-12", "--depth 6 --variant giveaway"},
  };
  for (const Case& c : cases) {
    const Output out = RunCli(std::string("go --fen ") + c.fen + " " + c.options);
    EXPECT_EQ(out.exit_code, 0) << out.text;
    const std::string best = BestMove(out);
    // The tool's own divide command supplies the legal moves, so the list comes from a separate
    // run and not from the search's output.
    const std::vector<std::string> legal = LegalMoves(c.fen);
    EXPECT_NE(std::find(legal.begin(), legal.end(), best), legal.end()) << c.fen << "\n" << out.text;
  }
}

TEST(CliGo, PrintsMovesInChessNotationWhenAsked) {
  const Output out = RunCli("go --fen W:W25,26,27:B22,15,14,7,6 --depth 4 --notation chess");
  ASSERT_EQ(out.exit_code, 0) << out.text;
  const std::vector<std::string> lines = Lines(out.text);
  ASSERT_GE(lines.size(), 3u);
  const std::vector<std::string> last = Words(lines.back());
  ASSERT_EQ(last.size(), 6u) << lines.back();
  std::vector<std::string> legal;
  // LegalMoves asks divide for its default notation, so the list is gathered here again in chess
  // form.
  for (const std::string& line : Lines(RunCli("divide --notation chess --fen W:W25,26,27:B22,15,14,7,6 1").text))
    if (line.rfind("total", 0) != 0) legal.push_back(line.substr(0, line.find(' ')));
  EXPECT_NE(std::find(legal.begin(), legal.end(), last[1]), legal.end()) << out.text;
  EXPECT_NE(last[1].find(':'), std::string::npos) << "a capture in chess notation: " << last[1];
  // The first iteration already has to print its line in the same notation, and to begin with the
  // move finally played.
  EXPECT_NE(lines[0].find(" pv " + last[1]), std::string::npos) << lines[0];
}

TEST(CliGo, ReturnsWithinItsMoveTime) {
  // A steady clock is used so that a change of the system time cannot spoil the measurement.
  const auto begin = std::chrono::steady_clock::now();
  const Output out = RunCli("go --movetime 500");
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin).count();
  EXPECT_EQ(out.exit_code, 0);
  EXPECT_FALSE(BestMove(out).empty()) << out.text;
  EXPECT_LT(elapsed, 3000);  // generous: the sanitizers and a busy machine slow the start
  // The move may come from the iteration the clock cut short, but the
  // figures are those of the last finished one.
  const std::vector<std::string> lines = Lines(out.text);
  // Three closing lines plus at least one iteration; the line fourth from the end is then the last
  // finished iteration.
  ASSERT_GE(lines.size(), 4u);
  const std::vector<std::string> last_info = Words(lines[lines.size() - 4]);
  const std::vector<std::string> bestmove = Words(lines.back());
  ASSERT_EQ(bestmove.size(), 6u);
  // Places differ between the two lines: depth is word 5 of bestmove but word 2 of info, and the
  // score is word 3 against word 4.
  EXPECT_EQ(bestmove[5], last_info[2]) << out.text;
  EXPECT_EQ(bestmove[3], last_info[4]) << out.text;
}

TEST(CliGo, ASingleLegalMoveIsPlayedAndASideWithoutMovesIsReported) {
  // Capturing is compulsory, so the man on 22 must jump the one on 18.
  EXPECT_EQ(BestMove(RunCli("go --fen W:W22:B18,1 --movetime 200")), "22x15");
  const Output none = RunCli("go --fen W:W29:B25,22");  // a1 blocked by b2 and c3
  // Having no move is a result of the game and not an error, so the exit code stays 0.
  EXPECT_EQ(none.exit_code, 0);
  EXPECT_NE(none.text.find("White to move has no legal move"), std::string::npos) << none.text;
  EXPECT_NE(none.text.find("bestmove none score -30000 depth 0"), std::string::npos) << none.text;
}

TEST(CliGo, RefusesBadInputClearly) {
  struct Case {
    const char* arguments;
    const char* message;
  };
  // Each message fragment names the switch or the rule at fault, so a command refused for some
  // other reason would not pass. In the FEN case a white man stands on 1, in the row where it
  // would already be a king.
  const Case cases[] = {
      {"go --movetime 100 --depth 4", "not both"},
      {"go --level expert", "--level"},
      {"go --variant russian", "--variant"},
      {"go --fen W:W1:B20", "crowning row"},
      {"go --depth 0", "--depth"},
      {"go --home /no/such/folder", "--home"},
      {"go --lang de", "--lang"},
  };
  for (const Case& c : cases) {
    const Output out = RunCli(c.arguments);
    EXPECT_EQ(out.exit_code, 2) << c.arguments;
    EXPECT_NE(out.text.find(c.message), std::string::npos) << c.arguments << "\n" << out.text;
  }
}

TEST(CliGo, TheAssessmentIsInTheLanguageAsked) {
  // White to move wins: c3-b4 leaves Black's man only losing moves.
  const std::string win = "go --fen W:W21,22:B14 --depth 6";
  const Output english = RunCli(win);
  // The leading newline ties the words to the start of the assessment line.
  EXPECT_NE(english.text.find("\nassessment White will have a win"), std::string::npos) << english.text;
  const Output russian = RunCli(win + " --lang ru");
  EXPECT_NE(russian.text.find("\nassessment Белые выиграют"), std::string::npos) << russian.text;
  // The language may change the wording only. BestMove also checks that both outputs keep the same
  // line forms.
  EXPECT_EQ(BestMove(english), BestMove(russian));

  // The opening position is not decided at this depth, so another kind of sentence is tested, in a
  // third language.
  const Output quiet = RunCli("go --depth 4 --lang fr");
  EXPECT_NE(quiet.text.find("\nassessment Prévision : "), std::string::npos) << quiet.text;
}

TEST(CliGo, AcceptsTheDatabaseSwitchesAndTheProgramFolder) {
  // The folder exists but is empty: the learning and book switches must still leave a normal
  // search with a move. A folder that does not exist is refused, as the test above shows.
  const velmora::testing::TemporaryFolder folder;
  const Output out = RunCli("go --depth 6 --learn --book --home " + folder.path().string());
  EXPECT_EQ(out.exit_code, 0) << out.text;
  EXPECT_FALSE(BestMove(out).empty());
}

TEST(CliBench, EndsWithItsFigures) {
  const Output out = RunCli("bench");
  EXPECT_EQ(out.exit_code, 0);
  const std::vector<std::string> lines = Lines(out.text);
  ASSERT_GE(lines.size(), 9u);  // at least eight positions, then the figures
  const std::vector<std::string> words = Words(lines.back());
  // The size is tested first, so the range after the leading word is valid, and exactly three
  // pairs follow it.
  EXPECT_TRUE(words.size() == 7 && words[0] == "bench" &&
              HasKeysAndNumbers({words.begin() + 1, words.end()}, {"nodes", "time_ms", "nps"}))
      << lines.back();
  // The longest the window would have stood without its events pumped.
  const std::vector<std::string> gap = Words(lines[lines.size() - 2]);
  // HasKeysAndNumbers lets extra words pass, so the size of 2 is required separately.
  EXPECT_TRUE(gap.size() == 2 && HasKeysAndNumbers(gap, {"pump_gap_ms"})) << lines[lines.size() - 2];
}

}  // namespace
