// Game files through every command that reads or writes them: both
// notations are read without being named, a file whose moves cannot be
// read is an error, and the files written replace only regular files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/cli_runner.h"
#include "support/temporary_folder.h"

namespace velmora {
namespace {

using testing::ReadFile;
using testing::RunCli;
using testing::TemporaryFolder;
using testing::WriteFile;

namespace fs = std::filesystem;

// The same two games in each notation: 8 half-moves in all.
const char* const kNumericGames =
    "[Event \"a\"]\n\n1. 22-18 11-15 2. 18x11 8x15 *\n\n[Event \"b\"]\n\n1. 21-17 9-13 2. 17-14 10x17 *\n";
const char* const kChessGames =
    "[Event \"a\"]\n\n1. c3-d4 f6-e5 2. d4:f6 g7:e5 *\n\n[Event \"b\"]\n\n1. a3-b4 b6-a5 2. b4-c5 d6:b4 *\n";

class CliGameFiles : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  std::string Home() const { return " --home " + folder_.path().string(); }
  // The counts `pdn stats` gives for a file written by a command.
  std::string StatsOf(const std::string& file) const {
    const testing::CliOutput stats = RunCli("pdn stats " + file);
    return stats.text.substr(stats.text.rfind("games "));
  }

  TemporaryFolder folder_;
};

TEST_F(CliGameFiles, EveryReadingCommandReadsBothNotationsUnasked) {
  for (const char* games : {kNumericGames, kChessGames}) {
    SCOPED_TRACE(games);
    WriteFile(folder_ / "in.pdn", games);
    const std::string in = Path("in.pdn");
    const testing::CliOutput stats = RunCli("pdn stats " + in);
    EXPECT_EQ(stats.exit_code, 0) << stats.text;
    EXPECT_NE(stats.text.find("games 2 errors 0 moves 8"), std::string::npos) << stats.text;

    ASSERT_EQ(RunCli("pdn convert " + in + " " + Path("converted.pdn")).exit_code, 0);
    EXPECT_EQ(StatsOf(Path("converted.pdn")), "games 2 errors 0 moves 8 comments 0\n");
    ASSERT_EQ(RunCli("games export --form pdn " + in + " " + Path("exported.pdn")).exit_code, 0);
    EXPECT_EQ(StatsOf(Path("exported.pdn")), "games 2 errors 0 moves 8 comments 0\n");

    const testing::CliOutput show = RunCli("pdn show --game 2 " + in);
    EXPECT_EQ(show.exit_code, 0) << show.text;
    EXPECT_NE(show.text.find("2."), std::string::npos) << show.text;
    const testing::CliOutput list = RunCli("games list " + in);
    EXPECT_EQ(list.exit_code, 0) << list.text;
    const testing::CliOutput position_stats = RunCli("games stats " + in);
    EXPECT_NE(position_stats.text.find("board 0 0 0 0 2"), std::string::npos) << position_stats.text;

    const testing::CliOutput analysed = RunCli("analyze game " + in + " --game 1 --movetime 5" + Home());
    EXPECT_EQ(analysed.exit_code, 0) << analysed.text;
    EXPECT_NE(analysed.text.find("game 1 half-moves 4"), std::string::npos) << analysed.text;
  }
}

TEST_F(CliGameFiles, MovesThatCannotBeReadInTheChosenNotationAreAnError) {
  WriteFile(folder_ / "in.pdn", kNumericGames);
  const std::string in = Path("in.pdn");
  for (const std::string& command :
       {"pdn stats --notation chess " + in, "pdn convert --notation chess " + in + " " + Path("out.pdn"),
        "games export --notation chess --form pdn " + in + " " + Path("out.pdn"), "games list --notation chess " + in,
        "analyze game --notation chess " + in + " --movetime 5" + Home()}) {
    SCOPED_TRACE(command);
    const testing::CliOutput output = RunCli(command);
    EXPECT_EQ(output.exit_code, 1) << output.text;
    EXPECT_NE(output.text.find("no move could be read in 2 of 2 games"), std::string::npos) << output.text;
  }
  EXPECT_FALSE(fs::exists(folder_ / "out.pdn"));
}

TEST_F(CliGameFiles, AutoplayTypesTheLinesInEitherNotation) {
  WriteFile(folder_ / "numeric.txt", "2218 1115\n");
  WriteFile(folder_ / "chess.txt", "c3d4 f6e5\n");
  std::string fens[2];
  int n = 0;
  for (const char* lines : {"numeric.txt", "chess.txt"}) {
    const testing::CliOutput run =
        RunCli("autoplay " + Path(lines) + " --out " + Path("games.pdn") + " --movetime 5" + Home());
    ASSERT_EQ(run.exit_code, 0) << run.text;
    const std::string games = ReadFile(folder_ / "games.pdn");
    const std::size_t fen = games.find("[Fen ");
    ASSERT_NE(fen, std::string::npos) << games;
    fens[n++] = games.substr(fen, games.find('\n', fen) - fen);
  }
  EXPECT_EQ(fens[0], fens[1]);
  // A line whose moves were not typed would start from the start position.
  EXPECT_NE(fens[0], "[Fen \"W:W29,30,31,32,25,26,27,28,21,22,23,24:B9,10,11,12,5,6,7,8,1,2,3,4.\"]");
}

TEST_F(CliGameFiles, AFifoIsRefusedAndALinkNamedByTheUserIsFollowed) {
  WriteFile(folder_ / "in.pdn", kNumericGames);
  const std::string in = Path("in.pdn");
  ASSERT_EQ(::mkfifo((folder_ / "fifo.pdn").c_str(), 0600), 0);
  for (const std::string& command : {"pdn convert " + in + " " + Path("fifo.pdn"),
                                     "games export --form pdn " + in + " " + Path("fifo.pdn")}) {
    SCOPED_TRACE(command);
    const testing::CliOutput output = RunCli(command);
    EXPECT_EQ(output.exit_code, 1) << output.text;
    EXPECT_NE(output.text.find("is a FIFO, not a regular file"), std::string::npos) << output.text;
    EXPECT_TRUE(fs::is_fifo(folder_ / "fifo.pdn"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder_ / "fifo.pdn_prev")));
  }

  fs::create_directory(folder_ / "store");
  WriteFile(folder_ / "store" / "games.pdn", "old");
  fs::create_symlink(folder_ / "store" / "games.pdn", folder_ / "games.pdn");
  ASSERT_EQ(RunCli("pdn convert " + in + " " + Path("games.pdn")).exit_code, 0);
  EXPECT_TRUE(fs::is_symlink(folder_ / "games.pdn"));
  EXPECT_EQ(StatsOf(Path("games.pdn")), "games 2 errors 0 moves 8 comments 0\n");
  EXPECT_EQ(ReadFile(folder_ / "store" / "games.pdn_prev"), "old");
}

}  // namespace
}  // namespace velmora
