// put_db's rules and the opening entry from a user's move.
#include "positiondb/learning.h"

#include <gtest/gtest.h>

#include "positiondb/debut_entry.h"
#include "positiondb/posdb_fixture.h"

namespace velmora {
namespace {

using testing::Board;

// Exercises the rules by which a result enters the table: when it is appended, when it displaces
// or takes over a stored row, and when it is refused. Store seeds rows without applying these
// rules, Put sends a result through put_db, and Stored reads the rows back, because PutResult does
// not show what a surviving row now contains. Switches and tables belong to the fixture, so a
// switch governs the calls that follow it.
class Learning : public testing::PosDbTest {
 protected:
  // put_db for the start position with White to move, the root at ply 1.
  PutResult Put(int depth, int fr, int to, int ocen, int version = kProgramVersion, std::string note = "learned") {
    PlaceAt(1, start_, kWhite);
    // Both keys go in, the position with White to move and its colour mirror with Black to move,
    // so that the result can be weighed against rows stored under either form.
    return put_db(*db_, key_of(start_, kWhite), key_of(MirroredPosition(start_), kBlack), depth, version, fr, to, ocen,
                  note, *tables_);
  }
  std::vector<PositionRecord> Stored() { return Records(start_, kWhite); }
  // The start position is its own mirror with the other side to move.
  std::vector<PositionRecord> StoredForMirror() { return Records(start_, kBlack); }

  const Position start_ = Position::Initial();
};

// Depth comes before value: 18 loses against 30 although 25 is the better score for White.
TEST_F(Learning, AShallowResultDoesNotReplaceADeeperRecord) {
  Store(start_, kWhite, 9, 13, 30, 20);
  const PutResult result = Put(18, 10, 14, 25);
  EXPECT_FALSE(result.appended);
  ASSERT_EQ(Stored().size(), 1u);
  EXPECT_EQ(Stored()[0].deep, 30);
}

// The deeper result displaces the row of another move, 10-14 instead of 9-13. A replacement is one
// deletion plus one append, so both counters go up.
TEST_F(Learning, ADeeperResultDeletesTheShallowerRecord) {
  Store(start_, kWhite, 9, 13, 30, 20);
  const PutResult result = Put(35, 10, 14, 25);
  EXPECT_TRUE(result.appended);
  EXPECT_EQ(result.deleted, 1);
  const auto stored = Stored();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].deep, 35);
  EXPECT_EQ(stored[0].fr, 10);
  EXPECT_EQ(stored[0].note, "learned");
  EXPECT_EQ(db_->counters.writes, 1);
  EXPECT_EQ(db_->counters.deletions, 1);
}

// Move and depth are equal, so version and value decide. An older version gives way only while it
// agrees: 650 with value 20 against a stored 655 with 20 writes nothing, but 650 with 40 takes
// over, version number included.
TEST_F(Learning, TheSameMoveAtTheSameDepthFollowsTheVersion) {
  struct Case {
    const char* what;
    int stored_ver, new_ver, new_ocen;
    int expected_ver, expected_ocen;
  };
  const Case cases[] = {
      {"a newer version replaces", 650, 655, 20, 655, 20},
      {"the same version replaces", 655, 655, 24, 655, 24},
      {"an older version with the same value writes nothing", 655, 650, 20, 655, 20},
      {"an older version with another value replaces the doubtful record", 655, 650, 40, 650, 40},
  };
  for (const Case& c : cases) {
    db_->table().connection().Execute("DELETE FROM maindb15");
    Store(start_, kWhite, 9, 13, 30, 20, c.stored_ver);
    Put(30, 9, 13, c.new_ocen, c.new_ver);
    const auto stored = Stored();
    ASSERT_EQ(stored.size(), 1u) << c.what;
    EXPECT_EQ(stored[0].ver, c.expected_ver) << c.what;
    EXPECT_EQ(stored[0].ocen, c.expected_ocen) << c.what;
  }
}

// Measured from the stored value 20, a result of 22 is 2 away and joins it, while 26 is exactly 6
// away and drives it out. Version 650 is turned away although its value is just as close.
TEST_F(Learning, AnotherMoveAtTheSameDepthStandsBesideOrReplaces) {
  struct Case {
    const char* what;
    int new_ocen, new_ver;
    std::vector<int> expected_from;
  };
  const Case cases[] = {
      {"a close value becomes a further candidate", 22, 655, {9, 10}},
      {"a value 6 or more away replaces", 26, 655, {10}},
      {"an older version is kept out", 22, 650, {9}},
  };
  for (const Case& c : cases) {
    db_->table().connection().Execute("DELETE FROM maindb15");
    Store(start_, kWhite, 9, 13, 30, 20);
    Put(30, 10, 14, c.new_ocen, c.new_ver);
    std::vector<int> from;
    for (const PositionRecord& r : Stored()) from.push_back(r.fr);
    EXPECT_EQ(from, c.expected_from) << c.what;
  }
}

// The row is changed in place, so it is found again by its old pk. It takes the new value and
// version, but depth 27 instead of the 40 searched, and it loses its opening name.
TEST_F(Learning, ADecisiveResultForAnOpeningMoveTurnsItIntoALearnedEntry) {
  const std::int64_t opening = Store(start_, kWhite, 10, 14, kOpeningDepth, -29500, 640, "Kol");
  Put(40, 10, 14, 29500);
  const auto record = db_->table().Find(opening);
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->deep, 27);
  EXPECT_EQ(record->ocen, 29500);
  EXPECT_EQ(record->ver, 655);
  EXPECT_EQ(record->fr, 10);
  EXPECT_EQ(record->to, 14);
  EXPECT_EQ(record->note, "");
}

TEST_F(Learning, WithTheBookOffAnOpeningEntryTakesOverALoss) {
  db_->switches.opening_books = false;
  const std::int64_t opening = Store(start_, kWhite, 10, 14, kOpeningDepth, 50);
  // A loss for White, the side to move at the root, whatever the move.
  const PutResult result = Put(40, 9, 13, -29300);
  // The opening row receives the value -29300 but keeps its move 10-14, although the result was
  // found for 9-13.
  EXPECT_FALSE(result.appended);
  ASSERT_EQ(Stored().size(), 1u);
  EXPECT_EQ(db_->table().Find(opening)->ocen, -29300);
  EXPECT_EQ(db_->table().Find(opening)->fr, 10);
}

// Squares run from 1 to 32 and scores up to 30000, so 0, 33 and 30001 are the first values
// outside. The marked opening is refused for its value: the same depth with value 20 is accepted
// at the end.
TEST_F(Learning, ResultsThatAreNeverStored) {
  testing::FakeEndgameScope scope;
  db_->set_endgame_scope(scope);
  struct Case {
    const char* what;
    int depth, fr, to, ocen;
    bool in_scope = false, move_choice = false;
  };
  const Case cases[] = {
      {"depth 15", 15, 9, 13, 20},
      {"depth 101 in the normal game", 101, 9, 13, 20},
      {"from-square 0", 30, 0, 13, 20},
      {"to-square 33", 30, 9, 33, 20},
      {"a score beyond 30000", 30, 9, 13, 30001},
      {"a learned result inside the endgame scope", 99, 9, 13, 20, true},
      {"while the endgame move choice searches", 30, 9, 13, 20, false, true},
      {"a marked opening entry", kOpeningDepth, 9, 13, -7760},
  };
  for (const Case& c : cases) {
    scope.in_scope = c.in_scope;
    scope.move_choice_running = c.move_choice;
    EXPECT_FALSE(Put(c.depth, c.fr, c.to, c.ocen).appended) << c.what;
  }
  EXPECT_TRUE(Stored().empty());
  EXPECT_TRUE(protocol_.Contains(" Error 1032 ocen in put_db=30001"));
  scope.in_scope = true;
  EXPECT_TRUE(Put(kOpeningDepth, 9, 13, 20).appended) << "openings are kept even inside the endgame scope";
}

// Square n becomes 33 - n in the mirror, and the value changes its sign.
TEST_F(Learning, RecordsOfTheMirrorBlockOrGiveWay) {
  // In the mirrored position (Black to move) the real move 9-13 is 24-20.
  Store(start_, kBlack, 24, 20, 40, -30);
  EXPECT_FALSE(Put(30, 9, 13, 30).appended) << "a deeper mirrored record keeps the new one out";
  db_->table().connection().Execute("DELETE FROM maindb15");
  Store(start_, kBlack, 24, 20, 20, -30);
  const PutResult result = Put(30, 10, 14, 30);
  EXPECT_TRUE(result.appended);
  EXPECT_EQ(result.deleted, 1);
  EXPECT_TRUE(StoredForMirror().empty());
}

// With AdvsearchinBD off the stored depth 40 does not keep out a result of depth 18.
TEST_F(Learning, WithoutComparisonsEveryResultIsAppended) {
  Store(start_, kWhite, 9, 13, 40, 20);
  db_->switches.AdvsearchinBD = false;
  EXPECT_TRUE(Put(18, 10, 14, 25).appended);
  EXPECT_EQ(Stored().size(), 2u);
}

TEST_F(Learning, ANestedCallReturnsAtOnce) {
  PositionDatabase::BusyGuard busy(*db_);
  EXPECT_FALSE(Put(30, 9, 13, 20).appended);
  EXPECT_TRUE(Stored().empty());
}

// Depths below 1000 are raised by 1000 on writing, 40 to 1040 and the opening depth to 1100, while
// 1050 is already in that range and stays. The opening's value -1000 is written as -8888.
TEST_F(Learning, TheGiveAwayGameStoresItsEntriesAbove1000) {
  SwitchToGiveaway();
  db_->switches.AdvsearchinBD = false;  // only how the records are written matters here
  Put(40, 9, 13, 20);
  Put(kOpeningDepth, 10, 14, -1000, kProgramVersion, "otkaz");
  Put(1050, 11, 15, 10);  // as an imported give-away record arrives
  const auto stored = Stored();
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0].deep, 1040);
  EXPECT_EQ(stored[1].deep, 1100);
  EXPECT_EQ(stored[1].ocen, -8888);
  EXPECT_EQ(stored[2].deep, 1050);
}

// Here the move is taken over as well: 12-16 with value 300 becomes 12-15 with value 0, in the
// same row and still at opening depth.
TEST_F(Learning, InTheGiveAwayGameADeepDrawTakesOverAnOpeningEntry) {
  SwitchToGiveaway();
  db_->switches.opening_books = false;
  const std::int64_t opening = Store(start_, kWhite, 12, 16, 1100, 300);
  EXPECT_FALSE(Put(90, 12, 15, 0).appended);
  const auto stored = Stored();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].pk, opening);
  EXPECT_EQ(stored[0].ocen, 0);
  EXPECT_EQ(stored[0].to, 15);
  EXPECT_EQ(stored[0].deep, 1100);
}

TEST_F(Learning, AUsersMoveBecomesAnOpeningEntry) {
  // An unrelated board with Black to move goes to ply 1 first, so that the later checks can tell
  // whether both squares and side were restored.
  PlaceAt(1, Board({{5, kWhiteMan}}), kBlack);
  const auto stored = check_add_debut(*db_, *tables_, start_, kWhite, 10, 14, 15, "");
  ASSERT_TRUE(stored.has_value());
  EXPECT_TRUE(stored->appended);
  const auto records = Stored();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].deep, kOpeningDepth);
  EXPECT_EQ(records[0].ocen, 15);
  EXPECT_EQ(records[0].note, " ");
  EXPECT_TRUE(tables_->position(1).SameSquares(Board({{5, kWhiteMan}}))) << "ply 1 is given back";
  EXPECT_EQ(tables_->side_to_move(1), kBlack);
  EXPECT_TRUE(protocol_.Contains("from user!"));

  // Both refusals return no value at all, not a result with appended false: this position has a
  // single legal move, and 10-15 is no move from the start position.
  const Position forced = Board({{1, kWhiteMan}, {32, kBlackMan}});
  EXPECT_FALSE(check_add_debut(*db_, *tables_, forced, kWhite, 1, 5, 0, "x").has_value());
  EXPECT_FALSE(check_add_debut(*db_, *tables_, start_, kWhite, 10, 15, 0, "not a move").has_value());
}

}  // namespace
}  // namespace velmora
