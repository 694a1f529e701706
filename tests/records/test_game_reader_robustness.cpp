// Files no one should write: the reader reports them and neither crashes,
// hangs, writes past a table nor harms the games already stored.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "positiondb/position_key.h"
#include "support/game_reading.h"

namespace velmora {
namespace {

using testing::GameReading;
using testing::TestDataFile;

// Five half-moves in three games, with one comment on the first row. More than one game is needed
// so that the read goes into the database and there is something to protect.
const char* const kStoredGames =
    "[Event \"A\"]\n1. c3-d4 {one} f6-g5 1-0\n\n[Event \"B\"]\n1. c3-b4 b6-a5 0-1\n\n[Event \"C\"]\n1. e3-f4 *\n";

// Every row of the games database where it belongs.
void ExpectConsistent(const GamesDb& db) {
  // Adds up the lengths of all ranges; the total must equal the row count, so no row is left
  // outside a game.
  int rows = 0;
  for (int g = 1; g <= db.games_count(); ++g) {
    const GamesDb::MoveRange range = db.moves_of(g);
    // A fatal check, because the loop below uses the range to index rows; the function then
    // returns early.
    ASSERT_GE(range.first, 1) << g;
    // A game without moves may start one past the last row, where its range is empty.
    ASSERT_LE(range.first, db.moves_count() + 1) << g;
    for (int row = range.first; row < range.end; ++row) {
      EXPECT_EQ(db.move(row).game, g);
      EXPECT_EQ(db.move(row).ordinal, row - range.first + 1);
      EXPECT_TRUE(decode_key(db.move(row).key).has_value());
      const int comment = db.move(row).comment;
      // Comment number 0 means that the move has none. Otherwise the link must hold both ways: the
      // comment names the row that names it.
      if (comment != 0) {
        EXPECT_EQ(db.comment(comment).move_row, row);
      }
    }
    rows += range.end - range.first;
  }
  EXPECT_EQ(rows, db.moves_count());
}

// Puts the first games into one text, so a single comparison covers their events, moves and first
// comments. The count is passed in because games added later must stay out of it.
std::string Snapshot(GameReading& reading, int games) {
  std::string text;
  for (int g = 1; g <= games; ++g) {
    text += reading.db.game(g).event + ":";
    for (const std::string& move : reading.StoredMoveTexts(g)) text += move + " ";
    const GamesDb::MoveRange range = reading.db.moves_of(g);
    // A game without moves has no first row to ask for a comment.
    if (range.first < range.end) text += std::string(reading.db.comment_of_move(range.first));
    text += "|";
  }
  return text;
}

std::vector<std::pair<std::string, std::string>> HostileTexts() {
  // A fixed seed gives the same garbage on every run, so a failure can be repeated.
  std::mt19937 random(12345);
  std::string garbage(64 * 1024, '\0');
  for (char& c : garbage) c = static_cast<char>(random() & 0xFF);
  const std::string megabyte(1 << 20, 'x');
  // Kept as an array because a std::string made from a plain pointer would end at the first zero
  // byte. The size given in the list below keeps the inner zeros and drops only the closing one.
  constexpr char kZeros[] = "[Event \"a\0b\"]\n1. c3\0-d4 *\n";
  std::string hundred_thousand_commas;
  // 50000 turns of two characters give a square list 100000 characters long.
  for (int i = 0; i < 50000; ++i) hundred_thousand_commas += "1,";
  return {
      {"empty", ""},
      {"binary garbage", garbage},
      {"garbage between games", std::string(kStoredGames) + garbage + "\n" + kStoredGames},
      {"a megabyte line", megabyte},
      {"a megabyte of moves", "[Event \"m\"]\n" + [] {
         std::string moves;
         while (moves.size() < (1u << 20)) moves += "a1-b2 h4-g3 b2-a1 g3-h4 ";
         // The set-up position is needed for the king moves to be legal; without it the reader
         // would stop at the first move instead of running over its limit.
         return "[FEN \"W:WK29:BK20\"]\n" + moves;
       }()},
      {"a megabyte tag", "[Event \"" + megabyte + "\"]\n[White \"" + megabyte + "\n1. c3-d4 *\n"},
      {"an unclosed comment", "[Event \"x\"]\n1. c3-d4 { never closed f6-g5\n\n[Event \"y\"]\n1. c3-d4 f6-g5 *\n"},
      {"unbalanced variations", "[Event \"x\"]\n1. c3-d4 (((( f6-g5 ) 2. b2-c3\n[Event \"y\"]\n1. c3-d4 ))) }}} f6-g5\n"},
      {"empty FEN", "[Event \"x\"]\n[FEN \"\"]\n1. c3-d4 *\n"},
      {"FEN off the board", "[Event \"x\"]\n[FEN \"W:W99,0:B-5\"]\n1. c3-d4 *\n"},
      {"FEN without pieces", "[Event \"x\"]\n[FEN \"W:W:B\"]\n1. c3-d4 *\n"},
      {"a long FEN", "[Event \"x\"]\n[FEN \"W:W" + hundred_thousand_commas + "\"]\n1. c3-d4 *\n"},
      {"brackets only", "[\n[\n[[[[[[\n]]]]\n"},
      {"zero bytes", std::string(kZeros, sizeof kZeros - 1)},
      {"absurd ratings", "[Event \"x\"]\n[Whiterate \"99999999999999999999\"]\n[Blackrate \"-\"]\n1. c3-d4 *\n"},
      {"as-written moves off the board", "[Event \"x\"]\n[Opening \"z9>c3 c3>c3 a1>h8\"]\n1. 99>1 c3>x9 *\n"},
  };
}

TEST(GameReaderRobustness, HostileFilesLeaveTheStoredGamesIntact) {
  for (const auto& [name, text] : HostileTexts()) {
    // Both names are tried because plain text is read by more lenient rules than PDN.
    for (const char* file : {"hostile.pdn", "hostile.txt"}) {
      GameReading reading;
      reading.Read(kStoredGames);
      ASSERT_EQ(reading.db.games_count(), 3);
      const std::string before = Snapshot(reading, 3);
      // No to replacing, Yes to adding. A text with fewer than two games may leave these answers
      // unused.
      reading.window.yes_no_answers = {false, true};  // add to the stored games
      const ReadReport report = reading.Read(text, file);
      // Bad content is not the same as a file that cannot be opened, so this outcome is ruled out
      // for each text, even the empty one.
      EXPECT_NE(report.outcome, ReadReport::Outcome::Unreadable) << name;
      EXPECT_EQ(Snapshot(reading, 3), before) << name << " " << file;
      ExpectConsistent(reading.db);
    }
  }
}

TEST(GameReaderRobustness, AFileThatCannotBeReadIsReported) {
  GameReading reading;
  const ReadReport report = reading.ReadFile(reading.folder / "missing.pdn");
  EXPECT_EQ(report.outcome, ReadReport::Outcome::Unreadable);
  // The message names the file, so the user can tell which one failed.
  EXPECT_NE(report.message.find("missing.pdn"), std::string::npos);
}

// Random bytes and random damage to the real files, read under the
// sanitizers: whatever comes out, the database stays consistent.
TEST(GameReaderRobustness, SurvivesDamagedRealFiles) {
  std::mt19937 random(2024);
  std::vector<std::string> files;
  for (const char* name : {"pdn/ussr1947.pdn", "pdn/abatsiev.pdn", "pdn/mrcd2007.pdn"}) {
    std::ifstream in(TestDataFile(name), std::ios::binary);
    files.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Characters that carry meaning in a game text, so an inserted one is likely to open or close
  // something or alter a move.
  const std::string marks = "{}()[]\"-:x.>/ \n\r0123456789abcdefgh";
  for (int round = 0; round < 40; ++round) {
    // Each round damages a fresh copy, so damage does not build up from round to round.
    std::string text = files[static_cast<std::size_t>(round) % files.size()];
    const int damages = 1 + static_cast<int>(random() % 200);
    // Erasing can use up the whole text, and the remainder by its size below would then divide by
    // zero.
    for (int d = 0; d < damages && !text.empty(); ++d) {
      const std::size_t at = random() % text.size();
      switch (random() % 4) {
        case 0: text[at] = static_cast<char>(random() & 0xFF); break;
        case 1: text.insert(at, 1, marks[random() % marks.size()]); break;
        // An erase that runs past the end is cut off there by std::string, as is the substr in the
        // next case.
        case 2: text.erase(at, 1 + random() % 40); break;
        default: text.insert(at, text.substr(random() % text.size(), random() % 200)); break;
      }
    }
    // Rounds 7, 15, 23, 31 and 39 drop the damaged text for 1 to 4096 bytes of pure noise.
    if (round % 8 == 7) {
      text.resize(1 + random() % 4096);
      for (char& c : text) c = static_cast<char>(random() & 0xFF);
    }
    GameReading reading;
    reading.Read(kStoredGames);
    const std::string before = Snapshot(reading, 3);
    reading.window.yes_no_answers = {false, true};
    // The names alternate by two and the files by three, so six rounds in a row cover every
    // pairing.
    reading.Read(text, round % 2 == 0 ? "damaged.pdn" : "damaged.txt");
    EXPECT_EQ(Snapshot(reading, 3), before) << round;
    ExpectConsistent(reading.db);
  }
}

TEST(GameReaderRobustness, AHundredThousandGamesAreImported) {
  std::string text;
  for (int g = 0; g < 100000; ++g) text += "[Event \"e\"]\n1. c3-d4 f6-g5 *\n";
  GameReading reading;
  const ReadReport report = reading.Read(text);
  EXPECT_EQ(report.games, 100000);
  EXPECT_EQ(reading.db.games_count(), 100000);
  // Two half-moves for each game, so none was dropped at the far end of the tables.
  EXPECT_EQ(reading.db.moves_count(), 200000);
  // Sized once for all: games + 10000, 65 half-moves a game, a comment a game.
  EXPECT_EQ(reading.db.capacities().games, 110000);
  EXPECT_EQ(reading.db.capacities().moves, 102000 * 65);
  EXPECT_EQ(reading.db.capacities().comments, 100000);
  // A long import has to give the window a turn at least once while it runs.
  EXPECT_GT(reading.window.pumps, 0);
}

}  // namespace
}  // namespace velmora
