// lookup_db and poisk_db: which stored move the book answers.
#include "positiondb/lookup.h"

#include <gtest/gtest.h>

#include <set>

#include "positiondb/posdb_fixture.h"
#include "rules/move_generation.h"

namespace velmora {
namespace {

using testing::Board;

// Checks how the book answers a question: which stored row wins, how its depth and value are
// adjusted, and when no move is given. Rows go in with Store; Ask then sets the position up at the
// wanted ply and calls poisk_db, and a test that bypasses Ask has to call PlaceAt itself. The ply
// matters, because it decides which switch applies and shifts the value of forced wins.
class Lookup : public testing::PosDbTest {
 protected:
  LookupResult Ask(const Position& position, int side, int minimum_depth = 16, int ply = 1,
                   const LookupOptions& options = {}) {
    PlaceAt(ply, position, side);
    return poisk_db(*db_, *tables_, ply, side, minimum_depth, options);
  }
};

struct StoredMove {
  int fr, to, deep, ocen;
};

// Values are seen from White's side, so of 10, 60 and -5 Black takes -5. Value counts only between
// equal depths: depth 40 with -50 beats depth 30 with 200.
TEST_F(Lookup, DeeperWinsThenTheBetterValueForTheSideToMove) {
  // White's start moves include 9-13, 10-14, 11-15; Black's 21-17, 22-18, 23-19.
  struct Case {
    const char* what;
    int side;
    std::vector<StoredMove> stored;
    int fr, to;
  };
  const Case cases[] = {
      {"deeper beats better", kWhite, {{9, 13, 30, 200}, {10, 14, 40, -50}}, 10, 14},
      {"White takes the higher value", kWhite, {{9, 13, 30, 10}, {11, 15, 30, 60}, {10, 14, 30, -5}}, 11, 15},
      {"Black takes the lower value", kBlack, {{21, 17, 30, 10}, {23, 19, 30, 60}, {22, 18, 30, -5}}, 22, 18},
  };
  for (const Case& c : cases) {
    // The cases share one position, so rows left from the case before would compete with the new
    // ones.
    db_->table().connection().Execute("DELETE FROM maindb15");
    for (const StoredMove& s : c.stored) Store(Position::Initial(), c.side, s.fr, s.to, s.deep, s.ocen);
    const LookupResult answer = Ask(Position::Initial(), c.side);
    EXPECT_EQ(answer.fr, c.fr) << c.what;
    EXPECT_EQ(answer.to, c.to) << c.what;
  }
}

TEST_F(Lookup, EqualCandidatesAreChosenAtRandom) {
  Store(Position::Initial(), kWhite, 9, 13, 30, 20);
  Store(Position::Initial(), kWhite, 12, 16, 30, 20);
  std::set<int> chosen;
  for (int i = 0; i < 60; ++i) chosen.insert(Ask(Position::Initial(), kWhite).fr);
  EXPECT_EQ(chosen, (std::set<int>{9, 12}));
}

// The lookup count of zero shows that the legal moves settle the question before a lookup is
// counted, even though a deep row is stored.
TEST_F(Lookup, APositionWithOneLegalMoveIsNeverLookedUp) {
  const Position forced = Board({{1, kWhiteMan}, {32, kBlackMan}});  // a1 can only go to b2
  Store(forced, kWhite, 1, 5, 40, 0);
  EXPECT_FALSE(Ask(forced, kWhite).has_move());
  EXPECT_EQ(db_->counters.lookups, 0);
}

// Each square turns into 33 minus its number, so 9-13 comes back as 24-20, and White's 120 becomes
// -120.
TEST_F(Lookup, ARecordOfTheMirroredPositionIsTurnedBack) {
  // Black men b6 (21) and h6 (24), a white man on b2 (5), Black to move.
  const Position real = Board({{21, kBlackMan}, {24, kBlackMan}, {5, kWhiteMan}});
  // Stored only for the colour-mirrored position, where White plays a3-b4.
  Store(MirroredPosition(real), kWhite, 9, 13, 40, 120);
  const LookupResult answer = Ask(real, kBlack);
  EXPECT_EQ(answer.fr, 24);
  EXPECT_EQ(answer.to, 20);
  EXPECT_EQ(answer.ocen, -120);
  EXPECT_EQ(answer.deep, 40);
  EXPECT_EQ(db_->counters.hits, 1);
}

// Turned back, the mirror's 500 would be -500, far better for Black than 10, yet the greater depth
// still wins.
TEST_F(Lookup, TheOwnPositionStandsAgainstAShallowerMirror) {
  const Position real = Board({{21, kBlackMan}, {24, kBlackMan}, {5, kWhiteMan}});
  Store(MirroredPosition(real), kWhite, 9, 13, 30, 500);
  Store(real, kBlack, 21, 18, 40, 10);
  const LookupResult answer = Ask(real, kBlack);
  EXPECT_EQ(answer.fr, 21);
  EXPECT_EQ(answer.to, 18);
}

// A forced win shrinks by one unit per ply below the root: 29990 at ply 5 becomes 29990 - 4 =
// 29986, and -29990 at ply 3 becomes -29988. The values 29150 and -25500 are set to 29200 with
// their sign, while 25000 passes unchanged.
TEST_F(Lookup, ForcedWinsCountFromTheRootAndNearWinsRound) {
  struct Case {
    int stored, ply, expected;
  };
  const Case cases[] = {
      {29990, 5, 29986}, {-29990, 3, -29988}, {29150, 1, 29200}, {-25500, 1, -29200}, {25000, 1, 25000},
  };
  for (const Case& c : cases) {
    db_->table().connection().Execute("DELETE FROM maindb15");
    Store(Position::Initial(), kWhite, 9, 13, 40, c.stored);
    EXPECT_EQ(Ask(Position::Initial(), kWhite, 16, c.ply).ocen, c.expected) << c.stored << " at ply " << c.ply;
  }
}

TEST_F(Lookup, AnUntrustedMateScoreEndsTheLookupWithoutDepth) {
  Store(Position::Initial(), kWhite, 9, 13, 40, 15);
  Store(Position::Initial(), kWhite, 10, 14, 60, 29998);
  Store(Position::Initial(), kWhite, 11, 15, 80, 30);
  PlaceAt(1, Position::Initial(), kWhite);
  // The lookup ends at the second row, 29998. The answer keeps the move found before it, with
  // depth 0, and the deeper third row has no say, so the order of the stored rows matters.
  const LookupResult answer = lookup_db(*db_, *tables_, 1, kWhite, 16);
  EXPECT_EQ(answer.fr, 9);
  EXPECT_EQ(answer.ocen, 15);
  EXPECT_EQ(answer.deep, 0);
}

// Both unusable rows are deeper than 30 and would win if they took part in the comparison.
TEST_F(Lookup, MarkedOpeningsAndIllegalMovesAreNeverAnswered) {
  Store(Position::Initial(), kWhite, 9, 13, kOpeningDepth, -7760);  // refused by the book
  Store(Position::Initial(), kWhite, 9, 17, 90, 40);                 // no such move
  Store(Position::Initial(), kWhite, 12, 16, 30, 5);
  const LookupResult answer = Ask(Position::Initial(), kWhite);
  EXPECT_EQ(answer.fr, 12);
  EXPECT_EQ(answer.deep, 30);
}

// The stored 30 may shift by up to 4 either way, hence the bounds 26 and 34.
TEST_F(Lookup, OpeningEntriesVaryByAFewUnitsUnlessExactValuesAreAsked) {
  Store(Position::Initial(), kWhite, 10, 14, kOpeningDepth, 30, 655, "Kol");
  std::set<int> values;
  for (int i = 0; i < 80; ++i) {
    const LookupResult answer = Ask(Position::Initial(), kWhite);
    EXPECT_EQ(answer.deep, kOpeningDepth);
    EXPECT_EQ(answer.note, "Kol");
    values.insert(answer.ocen);
  }
  EXPECT_GE(*values.begin(), 26);
  EXPECT_LE(*values.rbegin(), 34);
  EXPECT_GT(values.size(), 3u);
  EXPECT_EQ(Ask(Position::Initial(), kWhite, 16, 1, {.exact_book_values = true}).ocen, 30);
}

// The stored row stays as it is; its worth of 20 fails a minimum of 30 and meets one of 16.
TEST_F(Lookup, WithTheBookOffAnOpeningEntryCountsAsDepth20) {
  Store(Position::Initial(), kWhite, 10, 14, kOpeningDepth, 30);
  db_->switches.opening_books = false;
  EXPECT_FALSE(Ask(Position::Initial(), kWhite, 30).has_move());
  const LookupResult answer = Ask(Position::Initial(), kWhite, 16);
  EXPECT_EQ(answer.deep, 20);
  EXPECT_EQ(answer.ocen, 30);
}

TEST_F(Lookup, ADecisiveResultIsWorthTheDepthAskedFor) {
  Store(Position::Initial(), kWhite, 12, 16, 20, 29300);
  const LookupResult answer = Ask(Position::Initial(), kWhite, 30);
  EXPECT_EQ(answer.fr, 12);
  EXPECT_EQ(answer.deep, 34);
}

// Depth 1100 counts as 0 in the normal game and as 100 in give-away. Exact values are asked for so
// that the random shift of openings cannot blur the -8888 given for a stored -1000.
TEST_F(Lookup, GiveAwayEntriesAreInvisibleToTheNormalGame) {
  Store(Position::Initial(), kWhite, 9, 13, 1100, -1000);
  EXPECT_FALSE(Ask(Position::Initial(), kWhite).has_move());
  SwitchToGiveaway();
  const LookupResult answer = Ask(Position::Initial(), kWhite, 16, 1, {.exact_book_values = true});
  EXPECT_EQ(answer.deep, kOpeningDepth);
  EXPECT_EQ(answer.ocen, -8888);
}

// The stored move of depth 40 is passed over: the answer has no move, and its depth is 0 with the
// 8-piece file and 99 without it.
TEST_F(Lookup, InsideTheEndgameScopeTheAnswerIsAPseudoEntry) {
  const Position ending = Board({{10, kWhiteKing}, {12, kWhiteMan}, {30, kBlackKing}});
  Store(ending, kWhite, 12, 16, 40, 100);
  testing::FakeEndgameScope scope;
  scope.in_scope = true;
  db_->set_endgame_scope(scope);
  PlaceAt(1, ending, kWhite);
  for (const bool base8 : {true, false}) {
    scope.base8 = base8;
    const LookupResult answer = lookup_db(*db_, *tables_, 1, kWhite, 16);
    EXPECT_FALSE(answer.has_move());
    EXPECT_EQ(answer.note, "endgame");
    EXPECT_EQ(answer.ver, 655);
    EXPECT_EQ(answer.deep, base8 ? 0 : 99) << "only the distance file covers the position when the 8-piece file is absent";
  }
}

// Ply 2 is answered while SearchinBD is off, as it depends on AdvsearchinBD. Once that is off too,
// turning SearchinBD back on does not bring an answer at ply 2 with loading_game set.
TEST_F(Lookup, TheSwitchesDecideWhetherTheBookIsAsked) {
  Store(Position::Initial(), kWhite, 9, 13, 30, 20);
  db_->switches.SearchinBD = false;
  EXPECT_FALSE(Ask(Position::Initial(), kWhite, 16, 1).has_move()) << "the root of a search needs SearchinBD";
  EXPECT_TRUE(Ask(Position::Initial(), kWhite, 16, 2).has_move());
  db_->switches.AdvsearchinBD = false;
  EXPECT_FALSE(Ask(Position::Initial(), kWhite, 16, 2).has_move());
  db_->switches.SearchinBD = true;
  EXPECT_FALSE(Ask(Position::Initial(), kWhite, 16, 2, {.loading_game = true}).has_move());
}

// A caller may be working through its successors when it asks the book, so the count, the form and
// the first entry of the list are compared with their state before the question.
TEST_F(Lookup, TheCallersMoveListIsLeftAsItWas) {
  PlaceAt(1, Position::Initial(), kWhite);
  GenerateSuccessors(*tables_, 1, kWhite);
  const Position first = tables_->successor(1, 1);
  Store(Position::Initial(), kWhite, 9, 13, 30, 20);
  EXPECT_TRUE(poisk_db(*db_, *tables_, 1, kWhite, 16).has_move());
  EXPECT_EQ(tables_->kvs(1), 7);
  EXPECT_EQ(tables_->form[1], ListForm::Successors);
  EXPECT_EQ(tables_->successor(1, 1).bytes, first.bytes);
  EXPECT_TRUE(tables_->position(1).SameSquares(Position::Initial()));
}

// Depth 40 with value 5 and version 640 drops to 25; value 9 or version 650 escapes this, and so
// do depths 30, 99 and 100. In give-away 1000 is taken off first, so 1040 of version 600 becomes
// 40 and then 25. A depth of the other variant gives 0.
TEST(RecordDepth, NormalisationFollowsTheVariantAndDevaluesOldLevelResults) {
  struct Case {
    int deep, ocen, ver;
    bool giveaway;
    int expected;
  };
  const Case cases[] = {
      {40, 5, 640, false, 25},  {40, 9, 640, false, 40},   {40, 5, 650, false, 40}, {30, 5, 640, false, 30},
      {99, 5, 640, false, 99},  {1100, 0, 655, false, 0},  {1100, 0, 655, true, 100}, {50, 0, 655, true, 0},
      {1040, 3, 600, true, 25}, {100, 0, 600, false, 100},
  };
  for (const Case& c : cases) {
    PositionRecord record;
    record.deep = c.deep;
    record.ocen = c.ocen;
    record.ver = c.ver;
    EXPECT_EQ(NormalisedDepth(record, c.giveaway), c.expected) << c.deep << " " << c.ocen << " " << c.ver;
  }
}

}  // namespace
}  // namespace velmora
