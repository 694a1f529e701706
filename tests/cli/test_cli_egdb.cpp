// velmora-cli egdb: probe, info and bench over a folder of test databases,
// in the output forms outside checks read.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <vector>
#include <string>
#include <thread>

#include "endgame/class_files.h"
#include "endgame/open_end_db.h"
#include "records/notation.h"
#include "rules/move_generation.h"
#include "support/cli_runner.h"
#include "support/endgame_file_writers.h"
#include "support/temporary_folder.h"

namespace velmora {
namespace {

using testing::RunCli;
using testing::TinySolution;

// Each test gets its own folder with a pair of two-piece databases, one for the ordinary game and
// one for give-away. Expected values come from the solution in memory, so the files and the
// expectations share one source.
class CliEgdbTest : public ::testing::Test {
 protected:
  CliEgdbTest() {
    // Both variants are written every time, so a test picks between them purely by the --variant
    // switch.
    for (const bool giveaway : {false, true}) {
      const TinySolution& solution = TinySolution::TwoPieces(giveaway);
      const testing::ClassLayout layout = testing::LayOutClasses(solution.classes());
      testing::WriteFlatFile(folder_ / (giveaway ? kFlatGiveawayFileName : kFlatFileName), layout.table,
                             testing::ValueBlocks(layout, solution), 3);
    }
  }

  // A position of the solution with the given value for its side to move.
  static std::string FenWithValue(int value, bool giveaway = false) {
    // An empty string doubles as the "not found yet" mark: the first match in visiting order is
    // kept, and a value that never occurs comes back as an empty FEN.
    std::string fen;
    TinySolution::TwoPieces(giveaway).ForEach([&](const Position& p, int side, const testing::SolvedValue& v) {
      if (fen.empty() && v.value == value) fen = position_to_fen(p, side);
    });
    return fen;
  }

  std::string Dir() const { return "--dir " + folder_.path().string(); }

  testing::TemporaryFolder folder_;
};

TEST_F(CliEgdbTest, ProbePrintsTheValueFromTheSideToMoveAndTheAbsoluteScore) {
  const std::string win = FenWithValue(1);
  const std::string loss = FenWithValue(-1);
  const std::string draw = FenWithValue(0);
  const std::string three_pieces = "W:WK29,K30:B1.";  // a class the file does not hold
  const std::string nine_pieces = "W:W21,22,23,24,25:B1,2,3,4.";
  {
    // The inner block closes the stream, and so flushes it, before the tool opens the file.
    std::ofstream input(folder_ / "positions.txt");
    // The blank line must give no output line, and the two leading spaces must not be echoed: the
    // expected text below holks exactly five lines, each starting with the plain FEN.
    input << win << "\n\n  " << loss << "\n" << draw << "\n" << three_pieces << "\n" << nine_pieces << "\n";
  }
  const testing::CliOutput out = RunCli("egdb probe " + Dir() + " < " + (folder_ / "positions.txt").string());
  EXPECT_EQ(out.exit_code, 0) << out.text;
  // The word is seen from the side to move, the number from White. A win for Black to move
  // therefore prints "win -29200", and a loss for Black to move prints "loss 29200".
  const int win_side = win[0] == 'W' ? 1 : -1;
  const int loss_side = loss[0] == 'W' ? 1 : -1;
  const std::string expected = win + " win " + std::to_string(29200 * win_side) + "\n" + loss + " loss " +
                               std::to_string(-29200 * loss_side) + "\n" + draw + " draw 0\n" + three_pieces +
                               " unknown\n" + nine_pieces + " unknown\n";
  EXPECT_EQ(out.text, expected);
}

TEST_F(CliEgdbTest, ProbeTakesOnePositionAndTheVariant) {
  const std::string fen = FenWithValue(1, true);
  const testing::CliOutput giveaway = RunCli("egdb probe " + Dir() + " --variant giveaway --fen " + fen);
  EXPECT_EQ(giveaway.exit_code, 0);
  // The 5 added characters are " win " with both its spaces; the score after them is left
  // unchecked.
  EXPECT_EQ(giveaway.text.substr(0, fen.size() + 5), fen + " win ");
  // Exit code 2 stands for arguments that are refused outright. A malformed line on standard
  // input, tested below, gives 1 instead.
  EXPECT_EQ(RunCli("egdb probe " + Dir() + " --fen W:W99").exit_code, 2);
  EXPECT_EQ(RunCli("egdb probe --fen " + fen).exit_code, 2);  // no folder
  EXPECT_EQ(RunCli("egdb probe " + Dir() + " --variant chess").exit_code, 2);
  {
    std::ofstream input(folder_ / "bad.txt");
    input << "not a position\n" << fen << "\n";
  }
  const testing::CliOutput bad = RunCli("egdb probe " + Dir() + " < " + (folder_ / "bad.txt").string());
  EXPECT_EQ(bad.exit_code, 1);
  EXPECT_NE(bad.text.find("invalid position \"not a position\""), std::string::npos) << bad.text;
  EXPECT_NE(bad.text.find(fen + " "), std::string::npos);  // the good line is still answered
}

TEST_F(CliEgdbTest, InfoNamesTheFilesFormsVersionsAndClasses) {
  const testing::CliOutput out = RunCli("egdb info " + Dir());
  EXPECT_EQ(out.exit_code, 0);
  // The text stops before the number of positions, so that figure is not pinned here.
  EXPECT_NE(out.text.find("8-piece: Velmo_e8f.vdb form flat version 3 classes 3 positions "), std::string::npos)
      << out.text;
  // One digit for each piece kind in the order given: 0110 is king against king, 1010 a white man
  // against a black king, 1001 man against man. A white king against a black man, 0101, is not
  // listed.
  EXPECT_NE(out.text.find("8-piece classes (wm wk bk bm): 0110 1010 1001\n"), std::string::npos) << out.text;
  EXPECT_NE(out.text.find("distance: missing\n"), std::string::npos);
  EXPECT_NE(out.text.find("16: missing\n"), std::string::npos);
  EXPECT_NE(RunCli("egdb info " + Dir() + " --variant giveaway").text.find("Velmo_e8f_p.vdb"), std::string::npos);
}

TEST_F(CliEgdbTest, GoPlaysTheDatabaseMoveOfTheGiveAwayGame) {
  // A won position with a choice of moves: the probe's move, depth 99.
  std::string fen;
  auto tables = WorkerTables::Create();
  TinySolution::TwoPieces(true).ForEach([&](const Position& p, int side, const testing::SolvedValue& v) {
    // The position has to sit in slot 1 before the generator runs, because the generator and the
    // count read afterwards both use index 1.
    tables->position(1) = p;
    GenerateSuccessors(*tables, 1, side);
    if (fen.empty() && v.value == 1 && tables->kvs(1) >= 2) fen = position_to_fen(p, side);
  });
  const testing::CliOutput out =
      RunCli("go --home " + folder_.path().string() + " --variant giveaway --depth 4 --fen " + fen);
  EXPECT_EQ(out.exit_code, 0) << out.text;
  // The search is limited to depth 4, so a reported 99 can only come from the database answer.
  EXPECT_NE(out.text.find(" depth 99\n"), std::string::npos) << out.text;
  // The score is White's view again, hence the minus sign when Black is the winning side to move.
  EXPECT_NE(out.text.find(" score " + std::string(fen[0] == 'W' ? "" : "-") + "29200 "), std::string::npos) << out.text;
}

TEST_F(CliEgdbTest, BenchPrintsTheCachedProbeRate) {
  const testing::CliOutput out = RunCli("egdb bench " + Dir() + " --probes 2000");
  EXPECT_EQ(out.exit_code, 0) << out.text;
  // Searching backwards from position 0 matches only at the very start of the output.
  EXPECT_EQ(out.text.rfind("flat cached probes 2000 positions ", 0), 0u) << out.text;
  // The answered count equals the requested 2000, so not a single probe may miss.
  EXPECT_NE(out.text.find(" answered 2000 time_ms "), std::string::npos) << out.text;
  EXPECT_NE(out.text.find(" probes_per_second "), std::string::npos);
  testing::TemporaryFolder empty;
  // A folder without a database is a failed run, 1, not a usage error, 2.
  EXPECT_EQ(RunCli("egdb bench --dir " + empty.path().string()).exit_code, 1);
}

// generate and verify: the last lines outside checks read, and the exit
// code of a damaged database.
TEST(CliEgdbGenerate, GeneratesThenVerifiesAndReportsDamage) {
  testing::TemporaryFolder folder;
  const std::string dir = " --dir " + folder.path().string();
  const testing::CliOutput generated = RunCli("egdb generate" + dir + " --max-pieces 3 --threads 2");
  ASSERT_EQ(generated.exit_code, 0) << generated.text;
  // Nine classes: the three of two pieces plus six of two against one, where the pair is men, man
  // and king, or kings and the single piece is a man or a king. The last one, 2 0 0 1, is two
  // white men against a black man.
  EXPECT_NE(generated.text.find("class 9/9 (2 0 0 1)"), std::string::npos) << generated.text;
  // The last occurrence is taken, which skips earlier progress text. If the word is absent, substr
  // throws and the test fails.
  const std::string last = generated.text.substr(generated.text.rfind("generated"));
  // Placements count twice, once for each side to move, except in 0110 and 1001, which turn into
  // themselves when the colours are swapped. With men kept off their crowning row this gives 2 x
  // (98016 + 868) + 992 + 760 = 199520.
  EXPECT_TRUE(last.starts_with("generated 199520 positions in ")) << last;
  EXPECT_TRUE(last.ends_with(" ms\n")) << last;
  EXPECT_TRUE(std::filesystem::exists(folder / kDistanceFileName));

  // The bench measures the search's path with the distance file beside the values alone.
  const testing::CliOutput bench = RunCli("egdb bench" + dir + " --probes 4000");
  EXPECT_EQ(bench.exit_code, 0) << bench.text;
  // The two path lines use a tenth of the requested probes, 4000 giving 400. Their leading newline
  // ties each match to the start of a line.
  for (const char* line : {"flat cached probes 4000 positions ", "\nvalue path probes 400 positions 120 answered 400 ",
                           "\ndistance path probes 400 positions 120 answered 400 "})
    EXPECT_NE(bench.text.find(line), std::string::npos) << line << bench.text;

  testing::CliOutput checked = RunCli("egdb check" + dir);
  EXPECT_EQ(checked.exit_code, 0) << checked.text;
  EXPECT_EQ(checked.text.rfind("checked classes 9 refused 0 time_ms ", 0), 0u) << checked.text;

  testing::CliOutput verified = RunCli("egdb verify" + dir + " --max-pieces 3 --sample 1000");
  EXPECT_EQ(verified.exit_code, 0) << verified.text;
  EXPECT_TRUE(verified.text.ends_with("verified 1000 positions, 0 errors\n")) << verified.text;

  // Only classes up to three pieces were generated, so asking for four must fail on an absent
  // class and not quietly verify the rest.
  verified = RunCli("egdb verify" + dir + " --max-pieces 4 --sample 10");
  EXPECT_EQ(verified.exit_code, 1);
  EXPECT_NE(verified.text.find("is missing"), std::string::npos) << verified.text;
  EXPECT_EQ(RunCli("egdb verify --dir " + (folder / "none").string() + " --max-pieces 3").exit_code, 1);
  EXPECT_EQ(RunCli("egdb generate" + dir + " --max-pieces 1").exit_code, 2);

  // Damage inside the first class of the distance file.
  {
    // Opening with both in and out keeps the existing contents; out alone would empty the file.
    std::fstream file(folder / kDistanceFileName, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(100);
    // The temporary string lives until the end of the statement, so its data stays valid during
    // the write.
    file.write(std::string(1000, 'x').data(), 1000);
  }
  checked = RunCli("egdb check" + dir);
  EXPECT_EQ(checked.exit_code, 1) << checked.text;
  EXPECT_NE(checked.text.find("ERROR EGG1013 file=Velmo_e8_i1.vdb key="), std::string::npos) << checked.text;
  // The total is still 9: the check goes on past the refused class and counts it.
  EXPECT_NE(checked.text.find("checked classes 9 refused 1 "), std::string::npos) << checked.text;
}

// A database file cut short: `egdb check` fails and names it, and `go`
// says on its error stream which file it plays without.
TEST(CliEgdbCheck, NamesTruncatedFilesAndFails) {
  testing::TemporaryFolder folder;
  const std::string dir = " --dir " + folder.path().string();
  ASSERT_EQ(RunCli("egdb generate" + dir + " --max-pieces 3 --threads 2").exit_code, 0);
  const std::string distance = testing::ReadFile(folder / kDistanceFileName);
  const std::string flat = testing::ReadFile(folder / kFlatFileName);
  for (const std::size_t size : {std::size_t{0}, distance.size() / 2}) {
    testing::WriteFile(folder / kDistanceFileName, distance.substr(0, size));
    const testing::CliOutput checked = RunCli("egdb check" + dir);
    EXPECT_EQ(checked.exit_code, 1) << checked.text;
    EXPECT_NE(checked.text.find("unusable Velmo_e8_i1.vdb not used: truncated"), std::string::npos) << checked.text;
  }
  testing::WriteFile(folder / kDistanceFileName, distance);
  testing::WriteFile(folder / kFlatFileName, flat.substr(0, flat.size() / 2));
  const testing::CliOutput checked = RunCli("egdb check" + dir);
  EXPECT_EQ(checked.exit_code, 1) << checked.text;
  EXPECT_NE(checked.text.find("unusable Velmo_e8f.vdb not used: truncated"), std::string::npos) << checked.text;

  const testing::CliOutput go = RunCli("go --depth 2 --home " + folder.path().string() + " --fen W:WK22:B18");
  EXPECT_EQ(go.exit_code, 0) << go.text;
  EXPECT_NE(go.text.find("velmora-cli: endgame database Velmo_e8f.vdb not used: truncated"), std::string::npos)
      << go.text;
}

// One class computed alone, the plan and the assembly: the commands a
// cluster's jobs run, and their refusals.
TEST(CliEgdbGenerate, ComputesOneClassPlansAndAssembles) {
  testing::TemporaryFolder folder;
  const std::string dir = " --dir " + folder.path().string();
  testing::CliOutput out = RunCli("egdb generate" + dir + " --class 1110");
  EXPECT_EQ(out.exit_code, 1);
  EXPECT_NE(out.text.find("class 1110 needs classes not computed yet: 0210, 0110, 1010"), std::string::npos) << out.text;
  out = RunCli("egdb generate" + dir + " --class 0110 --memory-mb 1");
  EXPECT_EQ(out.exit_code, 1);
  EXPECT_NE(out.text.find("class 0110 needs about "), std::string::npos) << out.text;
  EXPECT_NE(out.text.find(" MiB, the limit is 1 MiB"), std::string::npos) << out.text;
  EXPECT_EQ(RunCli("egdb generate" + dir + " --class 0011").exit_code, 2);

  out = RunCli("egdb plan --max-pieces 3");
  ASSERT_EQ(out.exit_code, 0) << out.text;
  std::istringstream lines(out.text);
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    const std::string key = line.substr(6, 4);
    const testing::CliOutput one = RunCli("egdb generate" + dir + " --class " + key);
    ASSERT_EQ(one.exit_code, 0) << one.text;
    EXPECT_EQ(one.text.rfind("generated class " + key + " positions ", 0), 0u) << one.text;
  }
  EXPECT_EQ(RunCli("egdb generate" + dir + " --class 0110").text, "class 0110 is computed already\n");
  EXPECT_EQ(RunCli("egdb assemble" + dir + " --max-pieces 4").exit_code, 1);
  out = RunCli("egdb assemble" + dir + " --max-pieces 3");
  EXPECT_EQ(out.text.rfind("assembled 199520 positions in ", 0), 0u) << out.text;
  EXPECT_EQ(RunCli("egdb check" + dir).exit_code, 0);
}

pid_t StartCli(const std::vector<std::string>& words) {
  const pid_t child = ::fork();
  if (child == 0) {
    std::vector<char*> argv;
    const std::string cli = testing::CliPath();
    argv.push_back(const_cast<char*>(cli.c_str()));
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execv(cli.c_str(), argv.data());
    ::_exit(127);
  }
  return child;
}

int ClassesFinished(const std::filesystem::path& class_folder) {
  int count = 0;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(class_folder, ignored))
    if (entry.path().extension() == ".sum") ++count;
  return count;
}

// Killed twice at different points, then finished: the files are those of
// a run never stopped.
TEST(CliEgdbGenerate, AKilledRunStartedAgainGivesTheSameFiles) {
  testing::TemporaryFolder whole, killed;
  ASSERT_EQ(RunCli("egdb generate --dir " + whole.path().string() + " --max-pieces 3 --threads 1").exit_code, 0);
  const std::vector<std::string> run = {"egdb", "generate", "--dir", killed.path().string(), "--max-pieces", "3",
                                        "--threads", "1"};
  const std::filesystem::path class_folder = ClassFolderOf(killed.path(), false);
  for (const int finished : {2, 6}) {
    const pid_t child = StartCli(run);
    ASSERT_GT(child, 0);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ClassesFinished(class_folder) < finished && std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it was killed";
    EXPECT_FALSE(std::filesystem::exists(killed / kFlatFileName));
  }
  const testing::CliOutput resumed = RunCli("egdb generate --dir " + killed.path().string() + " --max-pieces 3");
  ASSERT_EQ(resumed.exit_code, 0) << resumed.text;
  for (const char* name : {kFlatFileName, kDistanceFileName, "Velmo_e8f.vdb.sum"})
    EXPECT_EQ(testing::ReadFile(killed / name), testing::ReadFile(whole / name)) << name;
  EXPECT_FALSE(std::filesystem::exists(class_folder));
}

}  // namespace
}  // namespace velmora
