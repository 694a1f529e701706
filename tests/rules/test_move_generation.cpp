/*
 * Checks the two move generators, full records and compact successors, against hand-drawn boards
 * and against each other. Each table case runs twice: once comparing the records' texts and
 * capture counts with the expected ones, once comparing the positions that records and successors
 * lead to. Both generators read the position at the given ply and report through the same count,
 * so a helper sets the board, generates and collects its results before the next generation
 * replaces them. Separate tests cover promotion codes, entry layout, generation modes, quick
 * capture queries, piece lists and list limits.
 */
#include "rules/move_generation.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "records/notation.h"
#include "rules/move_execution.h"
#include "support/board_diagram.h"

namespace velmora {
namespace {

using testing::FromDiagram;

constexpr int kPly = 1;

struct GeneratedMoves {
  std::vector<std::string> texts;  // chess notation, sorted
  std::vector<int> codes;          // piece code after each move, in text order
  int captured = 0;                // pieces taken by each move (all equal)
};

GeneratedMoves RecordsOf(WorkerTables& tables, const Position& position, int side) {
  tables.position(kPly) = position;
  GenerateMoveRecords(tables, kPly, side);
  // Text and code are sorted as pairs, so each code stays with its move and the generator's own
  // order does not matter.
  std::vector<std::pair<std::string, int>> moves;
  GeneratedMoves result;
  for (int i = 1; i <= tables.kvs(kPly); ++i) {
    const Move& move = tables.record(kPly, i);
    moves.emplace_back(move_text(tables, kPly, i, Notation::Chess).text, move.code());
    // Overwritten on each pass, so the last record speaks for all; with no moves it stays 0.
    result.captured = move.captured_count();
  }
  std::sort(moves.begin(), moves.end());
  for (const auto& [text, code] : moves) {
    result.texts.push_back(text);
    result.codes.push_back(code);
  }
  return result;
}

std::set<BoardSquares> RecordResults(WorkerTables& tables, const Position& position, int side) {
  tables.position(kPly) = position;
  GenerateMoveRecords(tables, kPly, side);
  std::set<BoardSquares> results;
  for (int i = 1; i <= tables.kvs(kPly); ++i) {
    MakeMoveRecord(tables, kPly, i);
    // The next pass overwrites this ply, so the squares are stored now. The set merges moves that
    // lead to the same board.
    results.insert(tables.position(kPly + 1).Squares());
  }
  return results;
}

std::multiset<BoardSquares> SuccessorResults(WorkerTables& tables, const Position& position, int side) {
  tables.position(kPly) = position;
  GenerateSuccessors(tables, kPly, side);
  // A multiset keeps equal boards apart, so that a capture generated twice can be counted.
  std::multiset<BoardSquares> results;
  for (int i = 1; i <= tables.kvs(kPly); ++i) results.insert(ResultOfSuccessor(tables, kPly, i).Squares());
  return results;
}

struct GenerationCase {
  const char* name;
  const char* diagram;
  int side;
  std::vector<std::string> moves;
  int captured;
};

// A null diagram means the initial position. Diagrams start with the eighth row, and move texts
// must be listed in sorted order, because the generated ones are sorted before comparison. In the
// case where a captured piece stays on the board, the king goes from a1 over c3 to e5, over d6 to
// c7 and over b6 to a5. It cannot go on over b4, because the piece already taken on c3 still fills
// the landing square; lifting it at once would allow a fourth capture.
const GenerationCase kCases[] = {
    {"start position: seven quiet moves", nullptr, kWhite,
     {"a3-b4", "c3-b4", "c3-d4", "e3-d4", "e3-f4", "g3-f4", "g3-h4"}, 0},
    {"a king taking two beats a man taking one",
     "........\n"
     "........\n"
     ".....b..\n"
     "........\n"
     ".b...b..\n"
     "w.......\n"
     ".......W\n"
     "........\n",
     kWhite, {"h2:g7", "h2:h8"}, 2},
    {"a man crossing the last row in mid-capture goes on as a man",
     "........\n"
     "..b.b...\n"
     ".w......\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n",
     kWhite, {"b6:f6"}, 2},
    {"a man whose capture ends on the last row is crowned",
     "........\n"
     "..b.....\n"
     ".w......\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n",
     kWhite, {"b6:d8"}, 1},
    {"of three landing squares only the one that captures on remains",
     "........\n"
     "......w.\n"
     "........\n"
     "........\n"
     ".....b..\n"
     "..b.....\n"
     "........\n"
     "W.......\n",
     kWhite, {"a1:g3", "a1:h2"}, 2},
    {"three empty squares beyond the last piece give three moves",
     "........\n"
     "......w.\n"
     "........\n"
     "........\n"
     "........\n"
     "..b.....\n"
     "........\n"
     "W.......\n",
     kWhite, {"a1:d4", "a1:e5", "a1:f6"}, 1},
    {"a cycle taken in either order is one move",
     "........\n"
     "........\n"
     ".b.b....\n"
     "........\n"
     ".b.b....\n"
     "..w.....\n"
     "........\n"
     "........\n",
     kWhite, {"c3:c3"}, 4},
    {"a captured piece stays on the board until the capture is over",
     "........\n"
     "......w.\n"
     ".b.b....\n"
     "........\n"
     ".b......\n"
     "..b.....\n"
     "........\n"
     "W.......\n",
     kWhite, {"a1:a5"}, 3},
    {"a black man captures backwards",
     "........\n"
     "........\n"
     "........\n"
     "....w...\n"
     "...b....\n"
     "........\n"
     "........\n"
     "........\n",
     kBlack, {"d4:f6"}, 1},
    {"a black king flies over a piece to every square beyond",
     ".......B\n"
     "........\n"
     "........\n"
     "....w...\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n",
     kBlack, {"h8:a1", "h8:b2", "h8:c3", "h8:d4"}, 1},
    {"a blocked man has no move",
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     ".....b..\n"
     "......b.\n"
     ".......w\n"
     "........\n",
     kWhite, {}, 0},
    {"a side without pieces has no move",
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     ".....b..\n"
     "........\n"
     "........\n"
     "........\n",
     kWhite, {}, 0},
};

// Shown by the test runner in place of the raw bytes of the case.
void PrintTo(const GenerationCase& c, std::ostream* out) { *out << c.name; }

class MoveGeneration : public ::testing::TestWithParam<GenerationCase> {
 protected:
  // The test framework builds a new fixture for each test, so no case sees tables left by another.
  std::unique_ptr<WorkerTables> tables_ = WorkerTables::Create();
};

TEST_P(MoveGeneration, RecordsListExactlyTheLegalMoves) {
  const GenerationCase& c = GetParam();
  const Position position = c.diagram ? FromDiagram(c.diagram) : Position::Initial();
  const GeneratedMoves moves = RecordsOf(*tables_, position, c.side);
  EXPECT_EQ(moves.texts, c.moves);
  EXPECT_EQ(moves.captured, c.captured);
  // A possible capture rules out quiet moves, so the capture count is then the whole list, and
  // otherwise 0.
  EXPECT_EQ(tables_->count(kPly).capture_count, c.captured > 0 ? static_cast<int>(c.moves.size()) : 0);
}

TEST_P(MoveGeneration, SuccessorsGiveTheSamePositions) {
  const GenerationCase& c = GetParam();
  const Position position = c.diagram ? FromDiagram(c.diagram) : Position::Initial();
  const std::set<BoardSquares> from_records = RecordResults(*tables_, position, c.side);
  const std::multiset<BoardSquares> from_successors = SuccessorResults(*tables_, position, c.side);
  // Converting to a set drops repeated boards, since a cycle yields two equal successors but one
  // record. A missing or extra position still fails here; a mere duplicate does not.
  EXPECT_EQ(from_records, std::set<BoardSquares>(from_successors.begin(), from_successors.end()));
}

INSTANTIATE_TEST_SUITE_P(Positions, MoveGeneration, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GenerationCase>& info) {
                           std::string name;
                           // The framework allows only letters, digits and underscores in these
                           // names and requires them to be unique. Each other character becomes
                           // one underscore, so "position: seven" turns into "position__seven".
                           // The cast is needed because isalnum is undefined for negative char
                           // values.
                           for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

TEST(MoveGenerationDetails, PromotionCodesFollowWhereTheMoveEnds) {
  auto tables = WorkerTables::Create();
  // The man jumps from b6 over c7 to d8 and on over e7 to f6; touching the last row on the way
  // does not crown it.
  const GeneratedMoves through = RecordsOf(*tables, FromDiagram("........\n..b.b...\n.w......\n"), kWhite);
  EXPECT_EQ(through.codes, std::vector<int>{kWhiteMan});
  // Without the piece on e7 the capture ends on d8, and the code is that of a king.
  const GeneratedMoves ending = RecordsOf(*tables, FromDiagram("........\n..b.....\n.w......\n"), kWhite);
  EXPECT_EQ(ending.codes, std::vector<int>{kWhiteKing});
}

TEST(MoveGenerationDetails, ACycleGivesTwoIdenticalSuccessorsButOneRecord) {
  auto tables = WorkerTables::Create();
  // From c3 the man can circle through e5, c7 and a5 or the other way round, taking the same four
  // pieces and ending on c3, which counts as empty once it has left. Successors keep both
  // directions, while records merge them.
  const Position cycle = FromDiagram("........\n........\n.b.b....\n........\n.b.b....\n..w.....\n");
  EXPECT_EQ(SuccessorResults(*tables, cycle, kWhite).size(), 2u);
  EXPECT_EQ(RecordResults(*tables, cycle, kWhite).size(), 1u);
}

TEST(MoveGenerationDetails, CaptureEntriesCarryFinalSquareAndCapturedSquares) {
  auto tables = WorkerTables::Create();
  tables->position(kPly) = FromDiagram("........\n..b.b...\n.w......\n");
  GenerateSuccessors(*tables, kPly, kWhite);
  ASSERT_EQ(tables->kvs(kPly), 1);
  // The entry carries the move's data in its own bytes: the final square, then the captured
  // squares in the order taken. No square has the number 0, so a zero ends the list.
  const Position& entry = tables->successor(kPly, 1);
  EXPECT_EQ(entry[kCaptureEndByte], 23);     // f6
  EXPECT_EQ(entry[kCapturedBytes], 26);      // c7 first
  EXPECT_EQ(entry[kCapturedBytes + 1], 27);  // then e7
  EXPECT_EQ(entry[kCapturedBytes + 2], 0);
}

TEST(MoveGenerationDetails, ExtraModesSplitCapturesFromQuietMoves) {
  auto tables = WorkerTables::Create();
  // White can capture c3xe5 and has quiet moves as well.
  tables->position(kPly) = FromDiagram("........\n........\n........\n........\n...b....\n..w.....\n");
  // This mode lists quiet moves even though a capture is available, which ordinary generation
  // would not do.
  GenerateSuccessors(*tables, kPly, kWhite, GenerationMode::QuietOnly);
  EXPECT_EQ(tables->count(kPly).capture_count, 0);
  // The other step, to d4, is blocked by the black man.
  EXPECT_EQ(tables->kvs(kPly), 1);  // c3-b4
  GenerateSuccessors(*tables, kPly, kWhite, GenerationMode::CapturesOnly);
  EXPECT_EQ(tables->count(kPly).capture_count, 1);
  // With the black man gone the list must come out empty; this mode does not fall back on quiet
  // moves.
  tables->position(kPly) = FromDiagram("........\n........\n........\n........\n........\n..w.....\n");
  GenerateSuccessors(*tables, kPly, kWhite, GenerationMode::CapturesOnly);
  EXPECT_EQ(tables->kvs(kPly), 0);
}

TEST(MoveGenerationDetails, HasCaptureAndHasAnyPieceAnswerWithoutGenerating) {
  const Position capture = FromDiagram("........\n........\n........\n........\n...b....\n..w.....\n");
  EXPECT_TRUE(HasCapture(capture, kWhite));
  EXPECT_TRUE(HasCapture(capture, kBlack));  // d4 takes c3 and lands on b2
  EXPECT_FALSE(HasCapture(Position::Initial(), kWhite));
  // The king on h8 reaches e5 across the empty g7 and f6, and d4 behind it is free. The man on e5
  // has no opponent beside it, so White has no capture.
  const Position far_king = FromDiagram(".......B\n........\n........\n....w...\n");
  EXPECT_TRUE(HasCapture(far_king, kBlack));
  EXPECT_FALSE(HasCapture(far_king, kWhite));
  EXPECT_TRUE(HasAnyPiece(far_king, kWhite));
  EXPECT_FALSE(HasAnyPiece(Position::Empty(), kBlack));
}

TEST(MoveGenerationDetails, PieceListsInScanOrderWithNearestOpponent) {
  auto tables = WorkerTables::Create();
  tables->position(kPly) = Position::Initial();
  // Square 12 is g3, where a man stood, so White has 11 men and one king and the total stays 24.
  tables->position(kPly)[12] = kWhiteKing;
  BuildPieceLists(*tables, kPly, kWhite);
  const PieceLists& lists = tables->piece_lists[kPly];
  EXPECT_EQ(lists.men_count, 11);
  EXPECT_EQ(lists.men[0], 1);
  // A zero follows the last man in the list.
  EXPECT_EQ(lists.men[11], 0);
  EXPECT_EQ(lists.king_count, 1);
  EXPECT_EQ(lists.kings[0], 12);
  EXPECT_EQ(lists.total_pieces, 24);
  // The lowest black square, b6, is the first one met counting up from White's side.
  EXPECT_EQ(lists.nearest_opponent, 21);
  BuildPieceLists(*tables, kPly, kBlack);
  // Black is scanned from the other end, so its list starts at h8. The nearest opponent is now the
  // white king on 12, which shows that kings count as well as men.
  EXPECT_EQ(tables->piece_lists[kPly].men[0], 32);
  EXPECT_EQ(tables->piece_lists[kPly].nearest_opponent, 12);
}

TEST(MoveGenerationDetails, ABoardFullOfKingsStaysWithinTheLists) {
  // Far more moves than any game can reach: the lists keep what fits and
  // say so, and nothing is written past them.
  auto tables = WorkerTables::Create();
  Position crowded = Position::Empty();
  for (int s : {1, 5, 10, 14, 19, 23, 28, 32, 4, 7, 11, 13, 17, 22, 26, 29}) crowded[s] = kWhiteKing;
  // On the edge square h4 this man cannot be jumped, so no capture suppresses the kings' many
  // quiet moves.
  crowded[16] = kBlackMan;
  tables->position(kPly) = crowded;
  GenerateMoveRecords(*tables, kPly, kWhite);
  // Only the upper limit is checked; which moves are kept when the list is full is left open.
  EXPECT_LE(tables->kvs(kPly), kMaxMoveRecords);
  GenerateSuccessors(*tables, kPly, kWhite);
  EXPECT_LE(tables->kvs(kPly), kMaxSuccessors);
}

}  // namespace
}  // namespace velmora
