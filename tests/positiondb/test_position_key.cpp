// The position key, its mirror and the decoder.
#include "positiondb/position_key.h"

#include <gtest/gtest.h>

#include <random>

#include "positiondb/posdb_fixture.h"
#include "rules/move_execution.h"
#include "rules/move_generation.h"

namespace velmora {
namespace {

using testing::Board;

// Positions met in play: random games from the start, every ply kept.
std::vector<std::pair<Position, int>> PlayedPositions(int games) {
  // Each position is stored before its moves are generated, so a final one without moves is kept
  // too. MakeMoveRecord then fills ply + 1 from one of the records 1 to kvs(ply), picked with a
  // fixed seed so that a failing run can be repeated.
  auto tables = WorkerTables::Create();
  std::mt19937 random(3);
  std::vector<std::pair<Position, int>> positions;
  for (int g = 0; g < games; ++g) {
    tables->position(1) = Position::Initial();
    int side = kWhite;
    for (int ply = 1; ply < 120; ++ply) {
      positions.emplace_back(tables->position(ply), side);
      GenerateMoveRecords(*tables, ply, side);
      if (tables->kvs(ply) == 0) break;
      MakeMoveRecord(*tables, ply, std::uniform_int_distribution<int>(1, tables->kvs(ply))(random));
      side = -side;
    }
  }
  return positions;
}

TEST(PositionKey, TheStartPositionPacksAsTheTableSays) {
  const PositionKey white = key_of(Position::Initial(), kWhite);
  const PositionKey black = key_of(Position::Initial(), kBlack);
  // Byte 1 is squares (2, 24, 3): white man, black man, white man.
  EXPECT_EQ(white[0], 4 * 6 + 2 + 4 * 36);
  // Byte 11 is squares 32 and 31 (black men) and the side.
  EXPECT_EQ(white[10], 2 * 6 + 2 + 4 * 36);
  // The side is the third digit, 4 for White and 2 for Black: 12 + 2 + 144 = 158 against 12 + 2 +
  // 72 = 86. The keys therefore differ by 72 in this byte and nowhere else.
  EXPECT_EQ(black[10], 2 * 6 + 2 + 2 * 36);
  // With both square digits between 1 and 5, White's last byte runs from 144 + 6 + 1 to 144 + 30 +
  // 5.
  EXPECT_GE(white[10], 151);
  EXPECT_LE(white[10], 179);
  for (int i = 0; i < kKeyBytes - 1; ++i) EXPECT_EQ(white[i], black[i]) << i;
  EXPECT_EQ(white[10] - black[10], 72);
}

TEST(PositionKey, EveryByteStaysWithinItsRangeAndDecodesBack) {
  std::vector<std::pair<Position, int>> positions = PlayedPositions(20);
  Position kings = Position::Empty();
  // A board full of kings and an empty board add extremes that random play is unlikely to reach.
  for (int s = 1; s <= 32; ++s) kings[s] = s % 2 ? kWhiteKing : kBlackKing;
  positions.emplace_back(kings, kBlack);
  positions.emplace_back(Position::Empty(), kWhite);
  for (const auto& [position, side] : positions) {
    const PositionKey key = key_of(position, side);
    for (int i = 0; i < kKeyBytes; ++i) {
      // Three digits of 1 to 5 give at least 36 + 6 + 1 = 43 and at most 180 + 30 + 5 = 215.
      ASSERT_GE(key[i], 43);
      ASSERT_LE(key[i], 215);
    }
    EXPECT_TRUE(side == kWhite ? key[10] >= 151 && key[10] <= 179 : key[10] >= 79 && key[10] <= 107);
    const auto decoded = decode_key(key);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_TRUE(decoded->position.SameSquares(position));
    EXPECT_EQ(decoded->side, side);
  }
}

TEST(PositionKey, MirroringTwiceGivesTheOwnKey) {
  auto tables = WorkerTables::Create();
  for (const auto& [position, side] : PlayedPositions(5)) {
    tables->position(3) = position;
    const PositionKey mirror = make_mirror_key(*tables, 3, -side);
    EXPECT_EQ(mirror, key_of(MirroredPosition(position), -side));
    EXPECT_EQ(key_of(MirroredPosition(MirroredPosition(position)), side), make_key(*tables, 3, side));
  }
  // Square s of the mirror holds the other colour's piece of square 33 - s.
  const Position mirrored = MirroredPosition(Board({{5, kWhiteMan}, {30, kBlackKing}}));
  // 33 - 5 = 28 and 33 - 30 = 3; the colour changes but man and king stay what they were.
  EXPECT_EQ(mirrored[28], kBlackMan);
  EXPECT_EQ(mirrored[3], kWhiteKing);
  EXPECT_EQ(mirrored.CountPieces(kWhite) + mirrored.CountPieces(kBlack), 2);
}

TEST(PositionKey, BytesNoKeyCanHoldAreRefused) {
  const PositionKey good = key_of(Position::Initial(), kWhite);
  struct Case {
    int byte;
    int value;
    const char* why;
  };
  const Case cases[] = {
      {0, 0, "a zero digit is no piece state"},
      {3, 42, "just below the smallest byte"},
      {4, 216, "a third digit of 6"},
      {10, 3 * 36 + 2 * 6 + 2, "side digit 3 is neither White nor Black"},
      {10, 5 * 36 + 2 * 6 + 2, "side digit 5 is a king, not a side"},
  };
  for (const Case& c : cases) {
    // Only one byte of a valid key is changed, so a refusal must come from that byte. 42 is 36 + 6
    // + 0, which has a zero digit; the side cases give 122 and 194, inside the general range, so
    // only the side check can refuse them.
    PositionKey bad = good;
    bad[c.byte] = static_cast<std::uint8_t>(c.value);
    EXPECT_FALSE(decode_key(bad).has_value()) << c.why;
  }
}

}  // namespace
}  // namespace velmora
