// The ".vpo" record and the text list of the pieces.
#include "records/position_file.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temporary_folder.h"

namespace velmora {
namespace {

// A refused text is reported as a failure but doesn't stop the test, which goes on with whatever
// position came back.
Position FromFen(const char* fen) {
  const FenResult read = fen_to_position(fen);
  EXPECT_TRUE(read.ok) << fen << ": " << read.error;
  return read.position;
}

// The layout is one leading byte, 32 square bytes, three four-byte integers for side, white clock
// and black clock, and one flag byte: 1 + 32 + 12 + 1 = 46. The square index is also the byte
// offset, because the leading byte takes place 0.
TEST(PositionFile, RecordIsFortySixLittleEndianBytes) {
  PositionFileRecord record;
  record.position = FromFen("W:W29:B1");
  record.side = kBlack;
  // Four different nonzero bytes show the byte order, and having no zero among them lets the
  // expected text be built from a plain literal, which would end at a zero byte.
  record.white_clock = 0x01020304;
  record.black_clock = -2;
  record.whites_begin = true;
  const std::string bytes = position_file_bytes(record);
  ASSERT_EQ(bytes.size(), 46u);
  EXPECT_EQ(bytes[0], 3);
  EXPECT_EQ(bytes.substr(33, 4), std::string("\xFF\xFF\xFF\xFF"));
  EXPECT_EQ(bytes.substr(37, 4), std::string("\x04\x03\x02\x01"));
  // A negative clock is stored in two's complement, so -2 becomes FE FF FF FF with the low byte
  // first.
  EXPECT_EQ(bytes.substr(41, 4), std::string("\xFE\xFF\xFF\xFF"));
  EXPECT_EQ(bytes[45], 1);
  int pieces = 0;
  for (int s = 1; s <= 32; ++s) pieces += bytes[static_cast<std::size_t>(s)] != 0;
  EXPECT_EQ(pieces, 2);
}

TEST(PositionFile, BlackToMoveSurvivesTheRoundTripAndClearsTheCheckBox) {
  testing::TemporaryFolder folder;
  PositionFileRecord saved;
  saved.position = FromFen("B:W29,30,K18:B9,K3");
  saved.side = kBlack;
  saved.white_clock = 120;
  saved.black_clock = 95;
  saved.whites_begin = true;  // stale: the side to move decides on loading
  std::string error;
  ASSERT_TRUE(write_position_file(folder / "p.vpo", saved, error)) << error;

  const PositionFileLoad load = read_position_file(folder / "p.vpo", InterfaceTexts());
  ASSERT_TRUE(load.ok) << load.message;
  EXPECT_TRUE(load.record.position.SameSquares(saved.position));
  EXPECT_EQ(load.record.side, kBlack);
  EXPECT_FALSE(load.record.whites_begin);
  EXPECT_EQ(load.record.white_clock, 120);
  EXPECT_EQ(load.record.black_clock, 95);
  // Comparing the FEN texts checks pieces and side together after the separate checks above.
  EXPECT_EQ(position_to_fen(load.record.position, load.record.side), position_to_fen(saved.position, kBlack));
}

TEST(PositionFile, ASideOtherThanPlusOrMinusOneMeansWhite) {
  PositionFileRecord record;
  record.position = FromFen("W:W29:B1");
  std::string bytes = position_file_bytes(record);
  // Overwrites the lowest byte of the side, leaving a value that is neither 1 nor -1. Loading
  // still succeeds with white to move, and whites_begin follows that side and not the stored flag.
  bytes[33] = 7;
  const PositionFileLoad load = read_position_file_bytes(bytes, InterfaceTexts());
  ASSERT_TRUE(load.ok);
  EXPECT_EQ(load.record.side, kWhite);
  EXPECT_TRUE(load.record.whites_begin);
}

// Each case spoils a record that would otherwise load, so one rule at a time is tested: length,
// piece codes, number of pieces and where men may stand. The caller gets the same message for all
// of them.
TEST(PositionFile, ShortMissingOrImpossibleRecordsAreIncorrectFileStructure) {
  PositionFileRecord record;
  record.position = FromFen("W:W29:B1");
  const std::string good = position_file_bytes(record);
  std::string bad_code = good;
  bad_code[5] = 5;
  std::string border_on_board = good;
  // Code 3 is the value of the leading byte and is refused on any of the 32 playing squares, here
  // square 7.
  border_on_board[7] = 3;
  // Thirteen white men.
  std::string too_many = good;
  // Squares 1 to 13 lie in the lowest four rows, far from where white men are crowned, so the
  // count is the rule that fails.
  for (int s = 1; s <= 13; ++s) too_many[static_cast<std::size_t>(s)] = 1;
  // A white man standing on the row where it is crowned.
  const std::string uncrowned = position_file_bytes({FromFen("W:WK1:B9"), kWhite, 0, 0, true});
  // The man is made by changing the king's code from 2 to 1 in the bytes, because fen_to_position
  // refuses a man on that square. The unchanged record has to load further down, which shows that
  // the code alone makes the difference.
  std::string crowning_row_man = uncrowned;
  for (int s = 1; s <= 32; ++s)
    if (crowning_row_man[static_cast<std::size_t>(s)] == 2) crowning_row_man[static_cast<std::size_t>(s)] = 1;

  const std::string cases[] = {"", good.substr(0, 45), bad_code, border_on_board, too_many, crowning_row_man};
  for (const std::string& bytes : cases) {
    const PositionFileLoad load = read_position_file_bytes(bytes, InterfaceTexts());
    EXPECT_FALSE(load.ok) << bytes.size();
    EXPECT_EQ(load.message, "Incorrect file structure!");
  }
  EXPECT_TRUE(read_position_file_bytes(uncrowned, InterfaceTexts()).ok);
  // An unreadable path gives the same message as a damaged record, in the language of the texts
  // passed in.
  EXPECT_EQ(read_position_file("/no/such/file.vpo", InterfaceTexts(Language::French)).message,
            "Structure de fichier incorrecte !");
}

// A group without pieces gets no line, so an empty board gives empty text. The king labels change
// with the count, "king" for one and "kings" for more, while the label for men stays the same.
TEST(PositionPieceList, LabelsSingleKingsInTheSingularAndListsSquaresFileByFile) {
  const Position position = FromFen("W:W29,30,22,K18:B9,K3,K4");
  EXPECT_EQ(position_piece_list(position, Notation::Chess, InterfaceTexts()),
            "White : a1 c1 c3 (3)\n"
            "White king : d4 (1)\n"
            "Black : b6 (1)\n"
            "Black kings : f8 h8 (2)\n");
  EXPECT_EQ(position_piece_list(position, Notation::Numeric, InterfaceTexts()),
            "White : 29 30 22 (3)\n"
            "White king : 18 (1)\n"
            "Black : 9 (1)\n"
            "Black kings : 3 4 (2)\n");

  const Position kings = FromFen("W:WK29,K30:BK9");
  EXPECT_EQ(position_piece_list(kings, Notation::Chess, InterfaceTexts()),
            "White kings : a1 c1 (2)\nBlack king : b6 (1)\n");
  EXPECT_EQ(position_piece_list(kings, Notation::Chess, InterfaceTexts(Language::Russian)),
            "Белые дамки : a1 c1 (2)\nЧерная дамка : b6 (1)\n");
  EXPECT_EQ(position_piece_list(Position::Empty(), Notation::Chess, InterfaceTexts()), "");
}

}  // namespace
}  // namespace velmora
