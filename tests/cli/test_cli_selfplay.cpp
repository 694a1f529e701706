// velmora-cli selfplay: the games it writes are legal from their start,
// end where the rules end them, and carry the matching result.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "records/notation.h"
#include "rules/move_execution.h"
#include "rules/move_generation.h"
#include "support/cli_runner.h"
#include "support/temporary_folder.h"

namespace velmora {
namespace {

using testing::ReadFile;
using testing::RunCli;
using testing::TemporaryFolder;

// One game as read from the PDN text, with moves still in their written notation. The result is
// kept twice, from the tag and from the end of the moves, so that the two can be compared. An
// empty fen means the usual starting position.
struct PdnGame {
  std::string result;
  std::string fen;
  std::vector<std::string> moves;
  std::string final_token;
};

// Takes the text between the first and the last quote, so [Result "1-0"] gives 1-0. A line without
// a pair of quotes gives an empty string.
std::string TagValue(const std::string& line) {
  const std::size_t open = line.find('"');
  const std::size_t close = line.rfind('"');
  return open == std::string::npos || close <= open ? std::string() : line.substr(open + 1, close - open - 1);
}

bool IsTagLine(const std::string& line) { return !line.empty() && line[0] == '['; }

// A game begins with its first tag line; move numbers ("12." or "12...")
// may stand apart or be glued to the move.
std::vector<PdnGame> ParseGames(const std::string& text) {
  std::vector<PdnGame> games;
  std::istringstream in(text);
  // Remembers whether the previous line was a tag, so only the first tag line of a block opens a
  // new game and the others add to it.
  bool in_tags = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // When the games are printed instead of saved, the tool's summary follows them; its words
    // would otherwise be taken for moves.
    if (line.rfind("played ", 0) == 0) break;
    if (IsTagLine(line) && !in_tags) games.emplace_back();
    in_tags = IsTagLine(line);
    // This comes after in_tags is updated, so an empty line still ends the tag block. Text before
    // the first game is ignored.
    if (games.empty() || line.empty()) continue;
    PdnGame& game = games.back();
    if (line.rfind("[Result ", 0) == 0) game.result = TagValue(line);
    if (line.rfind("[FEN ", 0) == 0 || line.rfind("[Fen ", 0) == 0) game.fen = TagValue(line);
    if (in_tags) continue;
    std::istringstream words(line);
    for (std::string word; words >> word;) {
      if (word == "1-0" || word == "0-1" || word == "1/2-1/2" || word == "*") {
        game.final_token = word;
        continue;
      }
      // Cutting after the last dot handles both spellings: "12...c3-d4" leaves "c3-d4", while
      // "12." leaves nothing and is dropped. Anything else is kept as a move, so a comment in the
      // text would make the replay fail.
      const std::size_t number_end = word.find_last_of('.');
      if (number_end != std::string::npos) word.erase(0, number_end + 1);
      if (!word.empty()) game.moves.push_back(word);
    }
  }
  return games;
}

// Replays the game under the rules; the side to move at its end, and
// whether it still had a move.
struct Replay {
  bool legal = true;
  int side_at_end = kWhite;
  int moves_at_end = 0;
};

// Plays the written moves one by one, looking each up among the moves generated for the side to
// move. It stops at the first move that is not found. The position after the last move is then
// generated once more, to learn whether the game was really over.
Replay ReplayGame(const PdnGame& game) {
  auto tables = WorkerTables::Create();
  Position position = Position::Initial();
  int side = kWhite;
  if (!game.fen.empty()) {
    const FenResult fen = fen_to_position(game.fen);
    position = fen.position;
    side = fen.side;
  }
  Replay replay;
  // A square in either notation: "22" or "c3".
  auto square = [](const std::string& text) {
    return std::isalpha(static_cast<unsigned char>(text[0])) ? square_from_text(text) : square_from_number(std::stoi(text));
  };
  for (const std::string& move : game.moves) {
    const std::size_t separator = move.find_first_of("-x:");
    const int from = square(move.substr(0, separator));
    const int to = square(move.substr(separator + 1));
    // Ply 1 is reused for every move: the current position goes in there, and MakeMoveRecord
    // leaves the result at ply 2.
    tables->position(1) = position;
    GenerateMoveRecords(*tables, 1, side);
    int index = 0;
    // Takes the first record with the same start and end squares. Captures that differ only in
    // their route are not told apart, since the written move does not name it.
    for (int i = 1; i <= tables->kvs(1) && index == 0; ++i)
      if (tables->record(1, i).from() == from && tables->record(1, i).to() == to) index = i;
    // The separator must agree with the generated list: "-" only when there is no capture, "x" or
    // ":" only when there is one. With 22-18 written where a capture is due, the replay is
    // illegal.
    if (index == 0 || (move[separator] != '-') != (tables->count(1).capture_count > 0)) {
      replay.legal = false;
      return replay;
    }
    MakeMoveRecord(*tables, 1, index);
    position = tables->position(2);
    position[0] = kBorder;
    // The two sides are opposite numbers, so changing the sign passes the move to the other one.
    side = -side;
  }
  tables->position(1) = position;
  // The tables still describe the ply before the last move, so the moves are generated again for
  // the side that would play next.
  GenerateMoveRecords(*tables, 1, side);
  replay.side_at_end = side;
  replay.moves_at_end = tables->kvs(1);
  return replay;
}

// An ASSERT here returns from this helper only, so the remaining games are skipped but the calling
// test continues.
void ExpectGamesEndByTheRules(const std::vector<PdnGame>& games, bool giveaway = false) {
  for (const PdnGame& game : games) {
    ASSERT_FALSE(game.moves.empty());
    EXPECT_EQ(game.result, game.final_token);
    const Replay replay = ReplayGame(game);
    ASSERT_TRUE(replay.legal) << "an illegal move in the game";
    if (game.result == "1-0" || game.result == "0-1") {
      // The side to move has no move left: it lost, or in the give-away game won.
      EXPECT_EQ(replay.moves_at_end, 0);
      const int winner = game.result == "1-0" ? kWhite : kBlack;
      // For "1-0" the winner is White, so in the normal game Black must be the side without a
      // move. In the give-away game it is White itself that has run out.
      EXPECT_EQ(replay.side_at_end, giveaway ? winner : -winner);
    } else {
      // An unfinished game marked "*" also lands here and fails, because only a draw is accepted
      // besides a win.
      EXPECT_EQ(game.result, "1/2-1/2");
      EXPECT_GT(replay.moves_at_end, 0);  // drawn by a rule, not by the board
    }
  }
}

TEST(CliSelfplay, WritesWholeGamesWithTheirResults) {
  TemporaryFolder folder;
  const std::string out = (folder / "games.pdn").string();
  const testing::CliOutput output =
      RunCli("selfplay --games 2 --movetime 20 --home " + folder.path().string() + " --out " + out);
  ASSERT_EQ(output.exit_code, 0) << output.text;
  // With --out the games go to the file, so the summary is all that is printed.
  EXPECT_EQ(output.text, "played 2 games\n");
  const std::vector<PdnGame> games = ParseGames(ReadFile(out));
  ASSERT_EQ(games.size(), 2u);
  ExpectGamesEndByTheRules(games);
}

TEST(CliSelfplay, StartsEveryGameFromTheGivenPosition) {
  TemporaryFolder folder;
  // A few pieces and a short time per move keep the game quick. Without --games one game is
  // played, and without --out it is printed ahead of the summary.
  const std::string fen = "W:WK29,22,23:B9,K4";
  const testing::CliOutput output = RunCli("selfplay --movetime 10 --fen " + fen + " --home " + folder.path().string());
  ASSERT_EQ(output.exit_code, 0) << output.text;
  EXPECT_NE(output.text.find("[SetUp \"1\"]"), std::string::npos);
  EXPECT_NE(output.text.find("played 1 games"), std::string::npos);
  const std::vector<PdnGame> games = ParseGames(output.text);
  ASSERT_EQ(games.size(), 1u);
  const FenResult written = fen_to_position(games[0].fen);
  const FenResult given = fen_to_position(fen);
  ASSERT_TRUE(written.ok);
  // The boards are compared rather than the texts, because the same position can be written in
  // more than one way.
  EXPECT_TRUE(written.position.SameSquares(given.position));
  ExpectGamesEndByTheRules(games);
}

TEST(CliSelfplay, PlaysTheGiveAwayGame) {
  TemporaryFolder folder;
  const testing::CliOutput output = RunCli("selfplay --variant giveaway --movetime 10 --fen W:W21,22,23:B9,10,11 --home " +
                                           folder.path().string());
  ASSERT_EQ(output.exit_code, 0) << output.text;
  EXPECT_NE(output.text.find("[Gametype \"26\"]"), std::string::npos) << output.text;
  const std::vector<PdnGame> games = ParseGames(output.text);
  ASSERT_EQ(games.size(), 1u);
  // The flag turns the expected winner round; with the normal rule a decided game would fail here.
  ExpectGamesEndByTheRules(games, true);
}

TEST(CliSelfplay, WritesChessNotationWhenAsked) {
  TemporaryFolder folder;
  const testing::CliOutput output =
      RunCli("selfplay --notation chess --movetime 10 --fen W:WK29,22,23:B9,K4 --home " + folder.path().string());
  ASSERT_EQ(output.exit_code, 0) << output.text;
  const std::vector<PdnGame> games = ParseGames(output.text);
  ASSERT_EQ(games.size(), 1u);
  ASSERT_FALSE(games[0].moves.empty());
  // A chess square starts with a letter and a numeric one with a digit, so the first character
  // tells the notation. The replay below accepts either.
  EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(games[0].moves[0][0]))) << output.text;
  ExpectGamesEndByTheRules(games);
}

TEST(CliSelfplay, RefusesBadArguments) {
  // Counts and times must be positive, and a position needs pieces on both sides. W1 is also
  // refused with an opponent present, since a white man cannot stand on its crowning row.
  for (const char* arguments : {"selfplay --games 0", "selfplay --movetime -5", "selfplay --fen W:W1", "selfplay extra",
                                "selfplay --fen W:W1:B9", "selfplay --variant russian", "selfplay --notation words",
                                "selfplay --fen W:W22:B"}) {
    const testing::CliOutput output = RunCli(arguments);
    EXPECT_EQ(output.exit_code, 2) << arguments << "\n" << output.text;
  }
}

}  // namespace
}  // namespace velmora
