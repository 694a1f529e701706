/*
 * Checks the storage under the games database: tables of games, moves and comments that refer to
 * each other by row numbers counted from 1. An import first sizes the tables, then appends a game
 * and after it that game's moves, and the tests follow the same order through AppendGame. The
 * tables may grow past the sized capacity, but not past the row limit given to the constructor.
 */
#include "gamesdb/games_db.h"

#include <gtest/gtest.h>

#include "shell/protocol_sink.h"

namespace velmora {
namespace {

TEST(GamesDb, IsSizedOncePerImportAndOnlyGrows) {
  struct Case {
    int stored, incoming, largest;
    TableCapacities expected;
  };
  // Stored and incoming games are added first. For 20,000 + 5,000 the tables get 25,000 + 10,000
  // games, (25,000 + 2,000) * 65 moves and 25,000 * 5 comments. For 150,000 games the comments
  // stay at 150,000 instead of five times the total. Small totals get the fixed sizes of the first
  // row, and zeros mean that nothing is resized.
  const Case cases[] = {
      {0, 100, 0, {30000, 2100000, 90000}},
      {19000, 1000, 0, {30000, 2100000, 90000}},
      {20000, 5000, 0, {35000, 27000 * 65, 125000}},
      {0, 150000, 0, {160000, 152000 * 65, 150000}},
      {20000, 5000, 30000, {0, 0, 0}},  // sized for more before: the tables stay
  };
  for (const Case& c : cases) {
    const TableCapacities got = capacities_for(c.stored, c.incoming, c.largest);
    EXPECT_EQ(got.games, c.expected.games) << c.stored << "+" << c.incoming;
    EXPECT_EQ(got.moves, c.expected.moves) << c.stored << "+" << c.incoming;
    EXPECT_EQ(got.comments, c.expected.comments) << c.stored << "+" << c.incoming;
  }
  GamesDb db;
  NullProtocol protocol;
  ASSERT_TRUE(db.size_for_import(100, protocol).ok);
  EXPECT_EQ(db.capacities().moves, 2100000);
  ASSERT_TRUE(db.size_for_import(25000, protocol).ok);
  EXPECT_EQ(db.capacities().games, 35000);
  ASSERT_TRUE(db.size_for_import(100, protocol).ok);
  EXPECT_EQ(db.capacities().games, 35000);
}

// A game of `moves` half-moves appended as an import does.
void AppendGame(GamesDb& db, int moves) {
  GameEntry entry;
  // Must be set before the moves are appended: it names the row that the next move will take. A
  // game without moves then shares this number with the game after it.
  entry.first_move = db.moves_count() + 1;
  ASSERT_TRUE(db.append_game(entry));
  for (int i = 1; i <= moves; ++i) {
    MoveEntry row;
    row.game = db.games_count();
    row.ordinal = static_cast<std::int16_t>(i);
    row.text = ShortMoveText("c3-d4");
    ASSERT_TRUE(db.append_move(row));
  }
}

TEST(GamesDb, AGamesMovesRunToTheNextGamesFirstMove) {
  GamesDb db;
  NullProtocol protocol;
  db.size_for_import(3, protocol);
  AppendGame(db, 3);
  AppendGame(db, 0);
  AppendGame(db, 2);
  // Ranges are half-open. Games of 3, 0 and 2 half-moves take the rows 1 to 3, none, and 4 to 5. A
  // game number past the last one gives an empty range, and dropping game 3 takes its two rows
  // away as well.
  EXPECT_EQ(db.moves_of(1).first, 1);
  EXPECT_EQ(db.moves_of(1).end, 4);
  EXPECT_EQ(db.moves_of(2).end - db.moves_of(2).first, 0);
  EXPECT_EQ(db.moves_of(3).first, 4);
  EXPECT_EQ(db.moves_of(3).end, 6);
  EXPECT_EQ(db.moves_of(4).end - db.moves_of(4).first, 0);
  db.drop_last_game();
  EXPECT_EQ(db.games_count(), 2);
  EXPECT_EQ(db.moves_count(), 3);
}

TEST(GamesDb, TheTablesGrowPastTheRowsSizedForAnImport) {
  // 25,000 games of 100 half-moves: the import sizes the move table for
  // 1,755,000 rows, and every one of the 2,500,000 is stored.
  GamesDb db;
  RecordingProtocol protocol;
  ASSERT_TRUE(db.size_for_import(25000, protocol).ok);
  // Guards the test itself: if the sizing ever reserved enough rows, the loop below would no
  // longer show growth.
  ASSERT_LT(db.capacities().moves, 2500000);
  for (int g = 0; g < 25000; ++g) AppendGame(db, 100);
  EXPECT_EQ(db.games_count(), 25000);
  EXPECT_EQ(db.moves_count(), 2500000);
  EXPECT_EQ(db.moves_of(25000).end - db.moves_of(25000).first, 100);
  EXPECT_GE(db.capacities().moves, db.moves_count());
  // Comments past the reserved rows are kept too.
  const int reserved = db.capacities().comments;
  // One comment more than reserved. The move numbers repeat from 1 to 1000, so many comments share
  // a move and each still takes a row of its own.
  for (int c = 0; c <= reserved; ++c) db.add_comment("{x}", 1 + c % 1000, protocol);
  EXPECT_EQ(db.comments_count(), reserved + 1);
  EXPECT_EQ(db.dropped_comments(), 0);
  EXPECT_FALSE(protocol.Contains("COM1925"));
}

TEST(GamesDb, RowsPastTheLimitAreRefusedAndDroppedCommentsCounted) {
  // The limit of 4 rows holds for comments and moves alike. One comment and three more fill the
  // first table; the two moves of the game and two more fill the second.
  GamesDb db(4);
  RecordingProtocol protocol;
  AppendGame(db, 2);
  // A comment of blanks alone takes no row.
  db.add_comment("   ", 1, protocol);
  EXPECT_EQ(db.comments_count(), 0);
  db.add_comment("{a}", 2, protocol);
  EXPECT_EQ(db.comment_of_move(2), "{a}");
  EXPECT_EQ(db.comment(1).move_row, 2);
  for (int c = 0; c < 3; ++c) db.add_comment("{x}", 1, protocol);
  EXPECT_EQ(db.comments_count(), 4);
  db.add_comment("{one too many}", 1, protocol);
  EXPECT_EQ(db.comments_count(), 4);
  EXPECT_EQ(db.dropped_comments(), 1);
  EXPECT_TRUE(protocol.Contains(" ERRROR COM1925  kol_moves_pdn_db_comment=5"));
  MoveEntry row;
  row.game = 1;
  EXPECT_TRUE(db.append_move(row));
  EXPECT_TRUE(db.append_move(row));
  EXPECT_FALSE(db.append_move(row));
  EXPECT_EQ(db.moves_count(), 4);
}

TEST(GamesDb, DeletedGamesAreMarkedAndRecovered) {
  GamesDb db;
  NullProtocol protocol;
  db.size_for_import(3, protocol);
  for (int g = 0; g < 3; ++g) AppendGame(db, 1);
  // Game 3 is named twice but counted once, and game 7 does not exist and is passed over, which
  // leaves two deleted games.
  db.mark_deleted({1, 3, 3, 7});
  EXPECT_EQ(db.deleted_games, 2);
  EXPECT_EQ(db.game(1).deleted, 1);
  EXPECT_EQ(db.game(2).deleted, 0);
  db.recover_deleted();
  EXPECT_EQ(db.deleted_games, 0);
  EXPECT_EQ(db.game(3).deleted, 0);
  // Closing empties the tables and goes back to the smallest capacity; the return value tells
  // whether there was anything to close.
  EXPECT_TRUE(close_db(db));
  EXPECT_EQ(db.games_count(), 0);
  EXPECT_EQ(db.capacities().games, 30000);
  EXPECT_FALSE(close_db(db));  // nothing loaded: the window has nothing to close
}

}  // namespace
}  // namespace velmora
