// velmora-cli games export and posdb moves, as outside checks run them.
#include <gtest/gtest.h>

#include <string>

#include "positiondb/position_database.h"
#include "positiondb/position_key.h"
#include "records/notation.h"
#include "support/cli_runner.h"
#include "support/temporary_folder.h"

namespace velmora {
namespace {

using testing::ReadFile;
using testing::RunCli;
using testing::TemporaryFolder;
using testing::WriteFile;

// The first two games share 1. c3-b4 b6-c5 and then part, while the third opens differently. Only
// the first names its players, and the third has no Result tag, so counts of 1, 2 and 3 below tell
// these cases apart.
const char* const kGames =
    "[Event \"A\"]\n[White \"Ann\"]\n[Black \"Bob\"]\n[Result \"1-0\"]\n"
    "1. c3-b4 b6-c5 2. b2-c3 f6-e5 3. e3-f4 {note} g7-f6 1-0\n\n"
    "[Event \"B\"]\n[Result \"0-1\"]\n1. c3-b4 b6-c5 2. g3-h4 f6-g5 0-1\n\n"
    "[Event \"C\"]\n1. c3-d4 f6-g5 *\n";

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  // The search resumes one character further on, so overlapping matches count too: "aa" occurs
  // twice in "aaa".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class CliGamesExport : public ::testing::Test {
 protected:
  void SetUp() override { WriteFile(folder_ / "games.pdn", kGames); }
  std::string In() const { return (folder_ / "games.pdn").string(); }
  std::string Out(const std::string& name) const { return (folder_ / name).string(); }

  TemporaryFolder folder_;
};

TEST_F(CliGamesExport, WritesEveryListedGameInTheChosenForm) {
  const testing::CliOutput pdn = RunCli("games export --form pdn " + In() + " " + Out("all.pdn"));
  ASSERT_EQ(pdn.exit_code, 0) << pdn.text;
  EXPECT_EQ(pdn.text, "exported 3 games to " + Out("all.pdn") + "\n");
  const std::string text = ReadFile(folder_ / "all.pdn");
  EXPECT_EQ(Count(text, "[Gametype \"26\"]"), 3);
  // Only the third game is unfinished, so the bare star appears once.
  EXPECT_EQ(Count(text, "[Result *]"), 1);
  // The space before and the line ends after restrict this to the result closing the moves; the
  // tag has a quote there instead. The input uses plain newlines, so the carriage returns are the
  // exporter's own.
  EXPECT_EQ(Count(text, " 1-0\r\n\r\n"), 1);

  ASSERT_EQ(RunCli("games export --form txt " + In() + " " + Out("all.txt")).exit_code, 0);
  EXPECT_EQ(ReadFile(folder_ / "all.txt").find("[Event"), std::string::npos);
  ASSERT_EQ(RunCli("games export --form app " + In() + " " + Out("all.app")).exit_code, 0);
  // Nine line ends in all for the three games.
  EXPECT_EQ(Count(ReadFile(folder_ / "all.app"), "\r\n"), 9);
  ASSERT_EQ(RunCli("games export --form doc " + In() + " " + Out("all.doc")).exit_code, 0);
  const std::string document = ReadFile(folder_ / "all.doc");
  // The doc form is RTF text, so it can be searched as a plain string.
  EXPECT_EQ(document.rfind("{\\rtf1", 0), 0u);
  EXPECT_EQ(Count(document, "\\pngblip"), 0);  // no set-up game, no picture
  WriteFile(folder_ / "setup.pdn", "[Event \"S\"]\n[FEN \"W:W22,23:B9,10\"]\n1. c3-d4 b6-a5 *\n");
  // Several inputs may be given, and the last path is the output. Of the four games only the one
  // with a FEN tag brings a picture.
  ASSERT_EQ(RunCli("games export --form doc " + Out("setup.pdn") + " " + In() + " " + Out("setup.doc")).exit_code, 0);
  EXPECT_EQ(Count(ReadFile(folder_ / "setup.doc"), "\\pngblip"), 1);
}

TEST_F(CliGamesExport, WithAPositionOnlyTheGamesThatReachItAreWritten) {
  // No game reaches two lone kings: nothing to write.
  const testing::CliOutput position = RunCli("games export --fen \"W:WK1:BK32\" --form pdn " + In() + " " + Out("none.pdn"));
  EXPECT_EQ(position.exit_code, 1) << position.text;
  // The output file must not be created, not even empty, when no game matches.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "none.pdn"));

  // Export++: the games that reach the position after 1. c3-b4 b6-c5 continue it.
  WriteFile(folder_ / "current.pdn", "[Event \"Now\"]\n[Site \"Club\"]\n1. c3-b4 b6-c5 *\n");
  // The position comes from where the current game ends, so no --fen is needed.
  const testing::CliOutput plus = RunCli("games export --current " + Out("current.pdn") + " --form pdn " + In() + " " +
                                         Out("plus.pdn"));
  ASSERT_EQ(plus.exit_code, 0) << plus.text;
  EXPECT_EQ(plus.text, "exported 2 games to " + Out("plus.pdn") + "\n");
  const std::string text = ReadFile(folder_ / "plus.pdn");
  // The exported games take their site from the current game, marked with a star; the source games
  // have no Site tag at all.
  EXPECT_EQ(Count(text, "[Site \"*Club\"]"), 2);
  // The second match has no player names, so this heading appears once while the move note below
  // appears twice.
  EXPECT_EQ(Count(text, "{ From game: Ann-Bob, "), 1);
  EXPECT_EQ(Count(text, "after move №1 }"), 2);
  // The copied moves resume at move 2, after the shared opening, and keep the source game's own
  // remark.
  EXPECT_NE(text.find("2.b2-c3 f6-e5 3.e3-f4 {note}"), std::string::npos) << text;
  EXPECT_NE(text.find("2.g3-h4 f6-g5"), std::string::npos) << text;
}

TEST_F(CliGamesExport, MistakesAreRefusedWithTheUsage) {
  EXPECT_EQ(RunCli("games export " + In() + " " + Out("x.pdn")).exit_code, 2);                    // no --form
  EXPECT_EQ(RunCli("games export --form rtf " + In() + " " + Out("x.pdn")).exit_code, 2);         // unknown form
  EXPECT_EQ(RunCli("games export --form pdn " + Out("x.pdn")).exit_code, 2);                      // no OUT
  EXPECT_EQ(RunCli("games export --form pdn --fen nonsense " + In() + " " + Out("x.pdn")).exit_code, 2);
  // The arguments are in order here and only reading fails, hence 1 in place of the 2 above.
  const testing::CliOutput missing = RunCli("games export --form pdn " + Out("missing.pdn") + " " + Out("x.pdn"));
  EXPECT_EQ(missing.exit_code, 1) << missing.text;
  // Checked last, so it covers the refused commands as well as the failed read.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "x.pdn"));
}

TEST(CliPosdbMoves, PrintsTheRowsOfTheDatabaseMovesWindow) {
  TemporaryFolder folder;
  const std::string start = position_to_fen(Position::Initial(), kWhite);
  const std::string command = "posdb moves --home " + folder.path().string() + " --fen " + start;
  EXPECT_EQ(RunCli(command).text, "No database records\n");
  EXPECT_FALSE(std::filesystem::exists(folder / kWorkingDbFile));  // looking creates nothing
  {
    // The protocol and window are declared before the database and so are destroyed after it. The
    // block ends before the tool is run on the same folder.
    NullProtocol protocol;
    SilentWindow window;
    PositionDatabase db(folder.path(), protocol, window);
    ASSERT_TRUE(db.Open());
    const PositionKey key = key_of(Position::Initial(), kWhite);
    db.table().Append({.pk = 0, .key = key, .deep = 100, .ocen = 15, .ver = 655, .fr = 9, .to = 13, .note = "kol"});
    db.table().Append({.pk = 0, .key = key, .deep = 40, .ocen = -5, .ver = 650, .fr = 10, .to = 14, .note = ""});
    db.table().Append({.pk = 0, .key = key, .deep = 1100, .ocen = 5, .ver = 655, .fr = 11, .to = 15, .note = ""});
  }
  const testing::CliOutput out = RunCli(command);
  EXPECT_EQ(out.exit_code, 0);
  // The stored squares are numbered from the other end of the board, so 9 to 13 prints as 21-17. A
  // depth of 40 prints as 41 while 100 prints as 100d, and the note gains a capital.
  EXPECT_EQ(out.text, " 1\t21-17\t15\t100d\tKol\t655\n 2\t22-18\t-5\t41\t\t650\n");
  // Eight characters: the padded row number, a tab and the five of the move.
  EXPECT_EQ(RunCli(command + " --notation chess").text.substr(0, 8), " 1\ta3-b4");
  // All three records share one key. The one with depth 1100 shows up only for give-away, and the
  // other two only without that switch.
  EXPECT_EQ(RunCli(command + " --variant giveaway").text, " 1\t23-19\t5\t1100d\t\t655\n");
}

}  // namespace
}  // namespace velmora
