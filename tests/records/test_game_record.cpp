#include "records/game_record.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "rules/move_generation.h"
#include "shell/protocol_sink.h"
#include "support/board_diagram.h"

namespace velmora {
namespace {

using testing::FromDiagram;

constexpr Timestamp kNoon{2024, 3, 9, 12, 5};

// Two kings that walk back and forth without ever meeting: White's a3-b2-a3,
// Black's h6-g5-h6. Every full move pair of the walk returns to the start.
const char* const kKingsDiagram =
    "........\n"
    "........\n"
    ".......B\n"
    "........\n"
    "........\n"
    "W.......\n";
const std::vector<std::string> kKingWalk = {"a3-b2", "h6-g5", "b2-a3", "g5-h6"};

class GameRecordTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_record(record_, *tables_, ResetOptions{.when = kNoon}); }

  // Plays the legal move whose text is `text` for the side to move.
  bool Play(const std::string& text, HalfMoveOptions options = {}) {
    // The list is generated anew before each move, because the number passed on below has a
    // meaning only for the current position and side.
    GenerateMoveRecords(*tables_, kGamePly, record_.colxod);
    // Move numbers run from 1 to the count inclusive. The generated text has no trailing blank,
    // whereas the stored one does: Play("c3-d4") leaves "c3-d4 " in the record.
    for (int i = 1; i <= tables_->kvs(kGamePly); ++i)
      if (move_text(*tables_, kGamePly, i, options.notation).text == text)
        return record_half_move(record_, *tables_, i, options, protocol_);
    // An unknown text fails the test by itself, so a test that expects false from Play still
    // proves that the move was legal and was refused.
    ADD_FAILURE() << "no legal move " << text;
    return false;
  }
  void PlayAll(const std::vector<std::string>& moves) {
    // ASSERT_TRUE leaves only this helper when a move fails; the calling test runs on with a
    // shorter game.
    for (const std::string& move : moves) ASSERT_TRUE(Play(move)) << move;
  }
  void StartFrom(const char* diagram, int side) {
    store_start_position(record_, *tables_, FromDiagram(diagram).Squares(), side);
  }
  void WalkKings(int half_moves) {
    // The walk starts at entry 0 on each call, so White must be to move with the kings on a3 and
    // h6. Calls can follow one another directly after a multiple of four half-moves.
    for (int i = 0; i < half_moves; ++i) ASSERT_TRUE(Play(kKingWalk[static_cast<std::size_t>(i % 4)]));
  }
  BoardSquares Board() const { return tables_->position(kGamePly).Squares(); }
  std::string Text(int full_move, int side) const { return std::string(move_text_of(record_, full_move, side)); }

  std::unique_ptr<WorkerTables> tables_ = WorkerTables::Create();
  std::unique_ptr<GameRecord> owned_ = std::make_unique<GameRecord>();
  // Bound to *owned_, so it has to be declared after it: members are initialized in order of
  // declaration.
  GameRecord& record_ = *owned_;
  RecordingProtocol protocol_;
};

TEST_F(GameRecordTest, ResetStartsANewGameAtTheStandardStart) {
  record_.header.comments[7] = "{old}";
  record_.header.diagram_marks[7] = 1;
  record_.header.note = "old note";
  remember_route(record_, 3, kWhite, ":e5");
  reset_record(record_, *tables_, ResetOptions{.when = kNoon});

  EXPECT_EQ(Text(1, kWhite), " ");
  EXPECT_EQ(Text(1, kBlack), " ");
  EXPECT_EQ(record_.npxoda, 1);
  EXPECT_EQ(record_.recorded_moves, 0);
  EXPECT_EQ(record_.noxoda, 0);
  EXPECT_EQ(record_.colxod, kWhite);
  ASSERT_NE(stored_position(record_, 1, kWhite), nullptr);
  EXPECT_EQ(*stored_position(record_, 1, kWhite), Position::Initial().Squares());
  // The start fills only the half of pair 1 that is to move; a null pointer marks a half without a
  // position.
  EXPECT_EQ(stored_position(record_, 1, kBlack), nullptr);
  EXPECT_EQ(Board(), Position::Initial().Squares());
  EXPECT_EQ(comment_of(record_, 7), "");
  EXPECT_EQ(record_.header.diagram_marks[7], 0);
  EXPECT_EQ(record_.header.note, "");
  EXPECT_EQ(record_.stored_route.full_move, 0);
  EXPECT_EQ(record_.header.result, GameResult::Unknown);
  EXPECT_EQ(record_.header.date, "2024.03.09");
}

TEST_F(GameRecordTest, ReadingAFileKeepsThePositionsAndTags) {
  PlayAll({"c3-d4"});
  record_.header.event = "Cup";
  record_.header.comments[1] = "{kept}";
  // With new_game false the texts and the counter start over, but tags, comments and stored
  // positions stay. The position before Black's first move survives although the text of c3-d4 is
  // gone.
  reset_record(record_, *tables_, ResetOptions{.new_game = false});
  EXPECT_EQ(record_.header.event, "Cup");
  EXPECT_EQ(comment_of(record_, 1), "{kept}");
  EXPECT_NE(stored_position(record_, 1, kBlack), nullptr);
  EXPECT_EQ(Text(1, kWhite), " ");
  EXPECT_EQ(record_.npxoda, 1);
}

TEST_F(GameRecordTest, AWhiteFirstGameCountsFullMovesAfterBlacksHalf) {
  PlayAll({"c3-d4", "f6-e5", "d4:f6", "g7:e5"});
  EXPECT_EQ(Text(1, kWhite), "c3-d4 ");
  EXPECT_EQ(Text(1, kBlack), "f6-e5 ");
  EXPECT_EQ(Text(2, kWhite), "d4:f6 ");
  EXPECT_EQ(Text(2, kBlack), "g7:e5 ");
  // npxoda is the number of the full move to be played next. It steps with Black's half, so two
  // complete pairs bring it from 1 to 3.
  EXPECT_EQ(record_.npxoda, 3);
  EXPECT_EQ(record_.recorded_moves, 3);
  EXPECT_EQ(record_.colxod, kWhite);
  EXPECT_EQ(tables_->side_to_move(kGamePly), kWhite);
  // The position before each half-move, and before the next one.
  for (int k = 1; k <= 2; ++k) {
    EXPECT_NE(stored_position(record_, k, kWhite), nullptr) << k;
    EXPECT_NE(stored_position(record_, k, kBlack), nullptr) << k;
  }
  ASSERT_NE(stored_position(record_, 3, kWhite), nullptr);
  EXPECT_EQ(*stored_position(record_, 3, kWhite), Board());
  EXPECT_EQ(stored_position(record_, 3, kBlack), nullptr);
  // last_mover points at the half-move that is due, not at the one just played: after g7:e5 it
  // holds White in full move 3.
  EXPECT_EQ(record_.last_mover.side, kWhite);
  EXPECT_EQ(record_.last_mover.half_index, 1);
  EXPECT_EQ(record_.last_mover.full_move, 3);
  EXPECT_EQ(record_.recording, false);
}

TEST_F(GameRecordTest, ABlackFirstGameKeepsWhitesFirstTextBlank) {
  const BoardSquares start = Position::Initial().Squares();
  store_start_position(record_, *tables_, start, kBlack);
  ASSERT_TRUE(Play("f6-e5"));
  EXPECT_EQ(Text(1, kWhite), " ");
  EXPECT_EQ(Text(1, kBlack), "f6-e5 ");
  EXPECT_EQ(record_.npxoda, 2);
  EXPECT_EQ(record_.colxod, kWhite);
  EXPECT_EQ(*stored_position(record_, 1, kBlack), start);
  EXPECT_EQ(stored_position(record_, 1, kWhite), nullptr);
  EXPECT_TRUE(began_with_black(record_));

  // Its first half-move can be taken back, but there is nothing before it.
  EXPECT_TRUE(take_back_half_move(record_, *tables_, protocol_).taken);
  EXPECT_EQ(record_.colxod, kBlack);
  EXPECT_EQ(Board(), start);
  EXPECT_FALSE(take_back_half_move(record_, *tables_, protocol_).taken);
}

TEST_F(GameRecordTest, AGameFileStartingWithBlackCannotTakeBackAWhiteMove) {
  // Game files store a Black-to-move start in both halves of pair 1.
  const BoardSquares start = Position::Initial().Squares();
  store_start_position(record_, *tables_, start, kBlack);
  // With both halves filled, a null before_white can no longer show that Black began. The
  // take-back must refuse all the same, and go_to_start must still give the turn to Black.
  record_.pairs[1].before_white = start;
  EXPECT_FALSE(take_back_half_move(record_, *tables_, protocol_).taken);
  EXPECT_EQ(record_.colxod, kBlack);

  ASSERT_TRUE(Play("f6-e5"));
  const NavigationResult start_again = go_to_start(record_, *tables_);
  EXPECT_TRUE(start_again.moved);
  EXPECT_EQ(record_.colxod, kBlack);
  EXPECT_EQ(Board(), start);
}

TEST_F(GameRecordTest, TakingBackBlacksFifthMoveRestoresItsPosition) {
  StartFrom(kKingsDiagram, kWhite);
  WalkKings(10);
  ASSERT_EQ(record_.npxoda, 6);
  ASSERT_EQ(record_.colxod, kWhite);
  const BoardSquares before_black_5 = *stored_position(record_, 5, kBlack);

  const TakeBackResult result = take_back_half_move(record_, *tables_, protocol_);
  EXPECT_TRUE(result.taken);
  EXPECT_EQ(result.full_move, 5);
  EXPECT_EQ(result.side, kBlack);
  EXPECT_EQ(result.grid_column, 2);
  EXPECT_EQ(record_.npxoda, 5);
  EXPECT_EQ(record_.colxod, kBlack);
  EXPECT_EQ(Board(), before_black_5);
  EXPECT_EQ(Text(5, kWhite), "a3-b2 ");
  // The undone move keeps its text, and recorded_moves stays at 6 while npxoda drops to 5, so the
  // line can still be followed to its end.
  EXPECT_EQ(Text(5, kBlack), "h6-g5 ");
  EXPECT_EQ(record_.recorded_moves, 6);
}

TEST_F(GameRecordTest, GoToEndAfterThreeTakeBacksRestoresTheLastPosition) {
  PlayAll({"c3-d4", "f6-e5", "d4:f6", "g7:e5", "g3-h4"});
  const BoardSquares last = Board();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(take_back_half_move(record_, *tables_, protocol_).taken);
  ASSERT_EQ(record_.npxoda, 2);
  ASSERT_EQ(record_.colxod, kWhite);

  const NavigationResult result = go_to_end(record_, *tables_);
  EXPECT_TRUE(result.moved);
  EXPECT_EQ(result.repeat, ButtonChange::Disable);
  EXPECT_EQ(result.undo, ButtonChange::Enable);
  EXPECT_EQ(Board(), last);
  EXPECT_EQ(record_.colxod, kBlack);
  EXPECT_EQ(record_.npxoda, 3);
  EXPECT_EQ(record_.noxoda, 3);

  const NavigationResult start = go_to_start(record_, *tables_);
  EXPECT_TRUE(start.moved);
  EXPECT_EQ(start.repeat, ButtonChange::Enable);
  EXPECT_EQ(Board(), Position::Initial().Squares());
  EXPECT_EQ(record_.colxod, kWhite);
  EXPECT_EQ(record_.npxoda, 1);
}

TEST_F(GameRecordTest, NavigationIgnoresAGameWithoutMovesOrCounter) {
  EXPECT_FALSE(go_to_end(record_, *tables_).moved);
  EXPECT_EQ(Board(), Position::Initial().Squares());
  EXPECT_EQ(record_.npxoda, 1);
  record_.npxoda = 0;
  EXPECT_FALSE(go_to_start(record_, *tables_).moved);
  EXPECT_EQ(record_.npxoda, 0);
}

TEST_F(GameRecordTest, ANewMoveAfterTakeBackReplacesTheRestOfTheLine) {
  PlayAll({"c3-d4", "f6-e5", "d4:f6", "g7:e5", "g3-h4", "h6-g5"});
  remember_route(record_, 3, kBlack, ":x");
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(take_back_half_move(record_, *tables_, protocol_).taken);
  ASSERT_EQ(record_.colxod, kBlack);
  ASSERT_TRUE(Play("b6-a5"));

  EXPECT_EQ(Text(1, kBlack), "b6-a5 ");
  // White's half of pair 2 is left out of the position checks, because it now holds the board
  // after b6-a5. What came later belonged to the old line and is cleared, including the route kept
  // for Black's third move.
  for (int k = 2; k <= 3; ++k) {
    EXPECT_EQ(Text(k, kWhite), " ") << k;
    EXPECT_EQ(Text(k, kBlack), " ") << k;
    EXPECT_EQ(stored_position(record_, k, kBlack), nullptr) << k;
  }
  EXPECT_EQ(stored_position(record_, 3, kWhite), nullptr);
  EXPECT_EQ(record_.recorded_moves, 2);
  EXPECT_EQ(record_.stored_route.full_move, 0);

  const BoardSquares now = Board();
  ASSERT_TRUE(take_back_half_move(record_, *tables_, protocol_).taken);
  EXPECT_TRUE(go_to_end(record_, *tables_).moved);
  EXPECT_EQ(Board(), now);
  EXPECT_EQ(record_.colxod, kWhite);
}

TEST_F(GameRecordTest, MoveTextsFollowNotationMarkerAndReadingMode) {
  HalfMoveOptions numeric;
  numeric.notation = Notation::Numeric;
  // The marker takes the place of the trailing blank: c3-d4 is 22-18 in numbers and is stored as
  // "22-18±".
  numeric.marker = "±";
  ASSERT_TRUE(Play("22-18", numeric));
  EXPECT_EQ(Text(1, kWhite), "22-18±");

  HalfMoveOptions as_written;
  as_written.taken_as_written = true;
  ASSERT_TRUE(Play("f6-e5", as_written));
  EXPECT_EQ(Text(1, kBlack), "f6>e5 ");

  // Recorded without playing: the board and the turn stay with the caller.
  const BoardSquares board = Board();
  HalfMoveOptions record_only;
  record_only.play = false;
  ASSERT_TRUE(Play("d4:f6", record_only));
  EXPECT_EQ(Board(), board);
  EXPECT_EQ(record_.colxod, kWhite);
  EXPECT_EQ(Text(2, kWhite), "d4:f6 ");
  EXPECT_NE(stored_position(record_, 2, kBlack), nullptr);
}

TEST_F(GameRecordTest, RangeFaultsAreLoggedAndWriteNothing) {
  GenerateMoveRecords(*tables_, kGamePly, kWhite);
  const int count = tables_->kvs(kGamePly);

  EXPECT_FALSE(record_half_move(record_, *tables_, count + 1, {}, protocol_));
  EXPECT_TRUE(protocol_.Contains(" ERROR S_MOVE_M 1265 kxod=" + std::to_string(count + 1) +
                                 " KVVS[1,1]=" + std::to_string(count)));
  EXPECT_FALSE(record_half_move(record_, *tables_, 0, {}, protocol_));

  record_.recording = true;
  EXPECT_FALSE(record_half_move(record_, *tables_, 1, {}, protocol_));
  EXPECT_TRUE(protocol_.Contains(" ERROR4824  s_move_m  s_move_m_in_use=1"));
  record_.recording = false;

  record_.npxoda = kMaxFullMoves + 1;
  EXPECT_FALSE(record_half_move(record_, *tables_, 1, {}, protocol_));
  EXPECT_TRUE(protocol_.Contains(" ERROR-4826 S_Move_M npxoda=" + std::to_string(kMaxFullMoves + 1)));
  EXPECT_EQ(Board(), Position::Initial().Squares());

  const std::string beyond = std::to_string(kMaxHalfMoves + 100);
  record_.npxoda = kMaxHalfMoves + 100;
  EXPECT_FALSE(take_back_half_move(record_, *tables_, protocol_).taken);
  EXPECT_TRUE(protocol_.Contains(" ERROR-1728 MIN_ONE_NOTC700  npxoda=" + beyond));
  record_.colxod = kBlack;
  EXPECT_FALSE(take_back_half_move(record_, *tables_, protocol_).taken);
  EXPECT_TRUE(protocol_.Contains(" ERROR-1729 MIN_ONE_NOTC700  npxoda=" + beyond));
  EXPECT_EQ(Text(1, kWhite), " ");
}

TEST_F(GameRecordTest, TheLastFullMoveFitsAndTheNextIsRefused) {
  StartFrom(kKingsDiagram, kWhite);
  record_.npxoda = kMaxFullMoves;
  record_.pairs[kMaxFullMoves].before_white = Board();
  ASSERT_TRUE(Play("a3-b2"));
  ASSERT_TRUE(Play("h6-g5"));
  EXPECT_EQ(Text(kMaxFullMoves, kBlack), "h6-g5 ");
  EXPECT_TRUE(protocol_.Contains(" ERROR-4826 S_Move_M npxoda=" + std::to_string(kMaxFullMoves + 1)));
  EXPECT_FALSE(Play("b2-a3"));
}

TEST_F(GameRecordTest, TheEvaluationHistoryHoldsFourHundredEntries) {
  // Entries count from 1, so the 400th call fills entry 400 with 400 * 10 = 4000. One more call
  // names 401 in its message but leaves noxoda at 400.
  for (int i = 1; i <= kEvaluationEntries; ++i) ASSERT_TRUE(append_evaluation(record_, i * 10, protocol_));
  EXPECT_EQ(record_.evaluations[400].value, 4000);
  EXPECT_EQ(record_.evaluations[400].valid, 1);
  EXPECT_FALSE(append_evaluation(record_, 1, protocol_));
  EXPECT_EQ(record_.noxoda, kEvaluationEntries);
  EXPECT_TRUE(protocol_.Contains("noxoda=401"));
}

TEST_F(GameRecordTest, CommentSlotsOutsideTheRecordReadEmpty) {
  record_.header.comments[500] = "{last}";
  EXPECT_EQ(comment_of(record_, 500), "{last}");
  EXPECT_EQ(comment_of(record_, 501), "");
  EXPECT_EQ(comment_of(record_, -1), "");
}

TEST_F(GameRecordTest, TheNotationListIsRebuiltFromTheMovePairs) {
  PlayAll({"c3-d4", "f6-e5", "d4:f6"});
  rebuild_notation_list(record_);
  // Entry 1 is the start with an empty text, and half-move n follows at entry n + 1 with the board
  // after it. The third half-move, d4:f6, sits at entry 4 and belongs to full move 2.
  ASSERT_EQ(record_.notation_count, 2 * record_.recorded_moves + 2);
  EXPECT_EQ(record_.notation[1].position, Position::Initial().Squares());
  EXPECT_EQ(record_.notation[1].move_text, "");
  EXPECT_EQ(record_.notation[2].move_text, "c3-d4 ");
  EXPECT_EQ(record_.notation[2].full_move, 1);
  EXPECT_EQ(record_.notation[3].move_text, "f6-e5 ");
  EXPECT_EQ(record_.notation[4].move_text, "d4:f6 ");
  EXPECT_EQ(record_.notation[4].full_move, 2);
  EXPECT_EQ(record_.notation[4].position, Board());

  for (int i = record_.notation_count; i < kNotationEntries; ++i)
    ASSERT_TRUE(add_notation_entry(record_, NotationEntry{}, protocol_));
  EXPECT_FALSE(add_notation_entry(record_, NotationEntry{}, protocol_));
  EXPECT_EQ(record_.notation_count, kNotationEntries);
}

// --- The game as the repetition test sees it ---------------------------

class GameRepetition : public GameRecordTest {
 protected:
  RepetitionResult RootTest() {
    tables_->position(kGamePly) = Position::FromSquares(Board());
    RepetitionScope scope;
    scope.history = &record_;
    return IsRepetition(*tables_, kGamePly, record_.colxod, scope);
  }
};

TEST_F(GameRepetition, TheThirdOccurrenceInTheGameIsFound) {
  StartFrom(kKingsDiagram, kWhite);
  // Four half-moves bring the start back. Pair 1 holds it as an earlier position and White's half
  // of pair 3 as the current one, which gives 1; after eight half-moves it stands for the third
  // time and is found.
  WalkKings(4);
  const RepetitionResult once = RootTest();
  EXPECT_FALSE(once.found);
  EXPECT_EQ(once.earlier_occurrences, 1);  // the current position is not counted twice

  WalkKings(4);
  const RepetitionResult third = RootTest();
  EXPECT_TRUE(third.found);
  EXPECT_TRUE(third.from_history);
  EXPECT_TRUE(record_.repetition_in_history);
}

TEST_F(GameRepetition, PositionsTakenBackDoNotCount) {
  StartFrom(kKingsDiagram, kWhite);
  WalkKings(8);
  // Taking back keeps the later positions in the record, so the search has to go by the counter
  // and not by what is stored.
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(take_back_half_move(record_, *tables_, protocol_).taken);
  EXPECT_EQ(RootTest().earlier_occurrences, 0);

  // With Black to move, White's half of the current pair is earlier.
  WalkKings(5);
  ASSERT_EQ(record_.colxod, kBlack);
  EXPECT_EQ(record_.FullMoveCount(), 3);
  EXPECT_NE(record_.SquaresBefore(3, kWhite), nullptr);
  // Black's half of pair 3 is the current position, so it is not offered as history. The board
  // after a3-b2 equals the one before Black's first move, which makes one earlier occurrence.
  EXPECT_EQ(record_.SquaresBefore(3, kBlack), nullptr);
  EXPECT_EQ(RootTest().earlier_occurrences, 1);
}

}  // namespace
}  // namespace velmora
