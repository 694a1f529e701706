/*
 * Compares the move table's lookup by position key with a plain walk over the table. Rows count
 * from 1, and following a key from its newest row to older ones ends at 0. The helpers append
 * games made of chosen keys, so row numbers can be worked out by hand, and games are dropped from
 * the end to see that no link to a removed row stays behind.
 */
#include "gamesdb/move_key_index.h"

#include <gtest/gtest.h>

#include <map>

#include "gamesdb/games_db.h"
#include "support/game_reading.h"

namespace velmora {
namespace {

// The rows of `key` as the index gives them, oldest first.
std::vector<int> IndexedRows(const GamesDb& db, const PositionKey& key) {
  std::vector<int> rows;
  for (int row = db.newest_row_with_key(key); row != 0; row = db.older_row_with_same_key(row)) rows.push_back(row);
  // The chain runs from newest to oldest, so it is turned round to match the scan.
  return {rows.rbegin(), rows.rend()};
}

// The rows of every key, found by walking the whole move table.
std::map<PositionKey, std::vector<int>> ScannedRows(const GamesDb& db) {
  std::map<PositionKey, std::vector<int>> rows;
  for (int row = 1; row <= db.moves_count(); ++row) rows[db.move(row).key].push_back(row);
  return rows;
}

void ExpectIndexMatchesTheTable(const GamesDb& db) {
  for (const auto& [key, rows] : ScannedRows(db)) ASSERT_EQ(IndexedRows(db, key), rows);
}

TEST(MoveKeyIndex, FindsTheSameRowsAsAScanOfRealGames) {
  testing::GameReading reading;
  ReaderOptions options;
  options.import_always = true;
  for (const char* file : {"ussr1947.pdn", "mrcd2006.pdn"})
    reading.ReadFile(testing::TestDataFile(std::string("pdn/") + file), options);
  // With an empty table the comparison below would pass without comparing anything.
  ASSERT_GT(reading.db.moves_count(), 5000);
  ExpectIndexMatchesTheTable(reading.db);
}

// A game given by the keys of its half-moves.
void AppendGame(GamesDb& db, const std::vector<PositionKey>& keys) {
  GameEntry entry;
  // The game goes in before its moves, and first_move names the row that the next append_move will
  // fill.
  entry.first_move = db.moves_count() + 1;
  ASSERT_TRUE(db.append_game(entry));
  for (std::size_t i = 0; i < keys.size(); ++i) {
    MoveEntry row;
    row.game = db.games_count();
    row.ordinal = static_cast<std::int16_t>(i + 1);
    row.key = keys[i];
    ASSERT_TRUE(db.append_move(row));
  }
}

PositionKey KeyNumber(int n) {
  // For n below 1024 the positions differ: n = 40 puts the man on 9 and the king on 2. When both
  // fall on one square, as for n = 33, the king replaces the man.
  Position position = Position::Empty();
  position[n % 32 + 1] = kWhiteMan;
  position[(n / 32) % 32 + 1] = kBlackKing;
  return key_of(position, n % 2 == 0 ? kWhite : kBlack);
}

// A game that could not be read to its end leaves nothing in the index,
// and the index grows past its first table without losing a row.
TEST(MoveKeyIndex, StaysCurrentWhenTheLastGameIsDroppedAndWhenItGrows) {
  GamesDb db;
  std::vector<PositionKey> many;
  for (int n = 0; n < 1000; ++n) many.push_back(KeyNumber(n));
  AppendGame(db, {KeyNumber(1), KeyNumber(2), KeyNumber(1)});
  AppendGame(db, many);
  AppendGame(db, {KeyNumber(2), KeyNumber(7)});
  db.drop_last_game();
  // Game 1 takes rows 1 to 3 and game 2 rows 4 to 1003, so KeyNumber(n) of game 2 stands in row n
  // + 4.
  EXPECT_EQ(IndexedRows(db, KeyNumber(2)), (std::vector<int>{2, 6}));
  EXPECT_EQ(IndexedRows(db, KeyNumber(1)), (std::vector<int>{1, 3, 5}));
  db.drop_last_game();
  EXPECT_EQ(IndexedRows(db, KeyNumber(7)), std::vector<int>{});
  EXPECT_EQ(IndexedRows(db, KeyNumber(2)), (std::vector<int>{2}));
  AppendGame(db, {KeyNumber(7), KeyNumber(2)});
  ExpectIndexMatchesTheTable(db);
  db.clear();
  EXPECT_EQ(db.newest_row_with_key(KeyNumber(1)), 0);
}

TEST(GamesDbStarts, GamesAreFoundByTheirStartSquares) {
  GamesDb db;
  AppendGame(db, {KeyNumber(1)});
  GameEntry set_up;
  set_up.start = fen_to_position("W:WK30:BK1").position.Squares();
  set_up.first_move = db.moves_count() + 1;
  ASSERT_TRUE(db.append_game(set_up));
  AppendGame(db, {});
  // AppendGame leaves the start at its default, which equals the empty board; game 3 is found
  // though it has no moves.
  EXPECT_EQ(db.games_starting_from(Position::Empty().Squares()), (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(db.games_starting_from(set_up.start), std::vector<std::int32_t>{2});
  EXPECT_EQ(db.games_starting_from(Position::Initial().Squares()), std::vector<std::int32_t>{});
  db.drop_last_game();
  db.drop_last_game();
  EXPECT_EQ(db.games_starting_from(set_up.start), std::vector<std::int32_t>{});
  EXPECT_EQ(db.games_starting_from(Position::Empty().Squares()), std::vector<std::int32_t>{1});
  EXPECT_EQ(db.half_moves_of(1), 1);
}

}  // namespace
}  // namespace velmora
