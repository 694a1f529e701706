/*
 * Writes a game to the binary move file, reads it back and checks that the record, the board and
 * the extras survive. The other tests start from valid bytes and change them at fixed offsets, to
 * imitate the older layout, damaged content or an impossible counter. Those offsets mirror the
 * file layout, so a change to it must be carried over here. Damage is refused and leaves the
 * loaded game alone, whereas a bad counter is repaired.
 */
#include "records/move_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/game_reading.h"

namespace velmora {
namespace {

using testing::GameReading;
using testing::ReadFile;
using testing::WriteFile;

const char* const kGame =
    "[Event \"x\"]\n1. e3-f4 d6-c5 2. c3-b4 f6-e5 3. f4:d6 c7:e5 4. b4:f4 h6-g5 5. f4:h6 d8-c7 *\n";

// A game with some engine evaluations, and what the file keeps beside it.
void PlayGame(GameReading& reading) {
  reading.Read(kGame);
  ASSERT_EQ(reading.MoveTexts().size(), 10u);
  // These become evaluation entries 1 to 3, which is why the older layout test looks for 230 in
  // entry 3.
  for (int value : {15, -40, 230}) append_evaluation(reading.record, value, reading.protocol);
}

const MoveFileExtras kExtras{123456, -7, true, true, false};

void ExpectSameGame(const GameRecord& read, const GameRecord& written) {
  for (int k = 1; k <= kMoveFilePairs; ++k) {
    const MovePair& a = read.pairs[static_cast<std::size_t>(k)];
    const MovePair& b = written.pairs[static_cast<std::size_t>(k)];
    EXPECT_EQ(a.white_text, b.white_text) << k;
    EXPECT_EQ(a.black_text, b.black_text) << k;
    EXPECT_EQ(a.before_white, b.before_white) << k;
    EXPECT_EQ(a.before_black, b.before_black) << k;
  }
  EXPECT_EQ(read.npxoda, written.npxoda);
  EXPECT_EQ(read.recorded_moves, written.recorded_moves);
  EXPECT_EQ(read.noxoda, written.noxoda);
  EXPECT_EQ(read.colxod, written.colxod);
  for (int k = 1; k <= kEvaluationEntries; ++k) {
    EXPECT_EQ(read.evaluations[static_cast<std::size_t>(k)].value, written.evaluations[static_cast<std::size_t>(k)].value);
    EXPECT_EQ(read.evaluations[static_cast<std::size_t>(k)].valid, written.evaluations[static_cast<std::size_t>(k)].valid);
  }
}

TEST(MoveFile, WrittenAndReadBackGivesTheSameRecord) {
  GameReading source;
  PlayGame(source);
  std::string error;
  const std::filesystem::path file = source.folder / "game.vgm";
  ASSERT_TRUE(write_move_file(file, source.record, kExtras, error)) << error;
  EXPECT_EQ(ReadFile(file).size(), kMoveFileBytes);

  GameReading target;
  const MoveFileLoad load = read_move_file(file, target.record, *target.tables, target.protocol, target.window, target.texts);
  ASSERT_TRUE(load.ok) << load.message;
  ExpectSameGame(target.record, source.record);
  EXPECT_EQ(load.extras.white_clock, 123456);
  EXPECT_EQ(load.extras.black_clock, -7);
  EXPECT_TRUE(load.extras.white_begins);  // White is to move
  EXPECT_TRUE(load.player_against_player);
  EXPECT_TRUE(target.tables->position(kGamePly).SameSquares(source.tables->position(kGamePly)));
  EXPECT_TRUE(target.protocol.Contains("Game has been loading from file "));
  EXPECT_EQ(target.record.header.fen, "");
}

TEST(MoveFile, ReadsTheOlderLayout) {
  GameReading source;
  PlayGame(source);
  const std::string current = move_file_bytes(source.record, kExtras);
  // The older record: the same positions, then the later fields 14, 18
  // and 19 bytes further forward, no side, clocks or seats.
  std::string old(kOldMoveFileBytes, '\0');
  std::memcpy(old.data(), current.data(), 19328);
  // Entries count from 1, so the added 14 skips entry 0 of a table with 14 bytes per text. The
  // evaluation values and their flags are skipped in the same way by 4 bytes and 1 byte.
  std::memcpy(old.data() + 19314 + 14, current.data() + 19328 + 14, 14 * kMoveFilePairs);
  std::memcpy(old.data() + 22124 + 4, current.data() + 22142 + 4, 4 * kEvaluationEntries);
  std::memcpy(old.data() + 23727 + 1, current.data() + 23746 + 1, kEvaluationEntries);
  std::memcpy(old.data() + 24143, current.data() + 24162, 8);
  GameReading target;
  // Nothing but the bytes is passed in, so the reader has to recognize the older layout from them.
  const MoveFileLoad load = read_move_file_bytes(old, target.record, *target.tables, target.texts);
  ASSERT_TRUE(load.ok) << load.message;
  EXPECT_EQ(target.record.pairs[5].white_text, source.record.pairs[5].white_text);
  EXPECT_EQ(target.record.pairs[3].before_black, source.record.pairs[3].before_black);
  EXPECT_EQ(target.record.evaluations[3].value, 230);
  EXPECT_EQ(target.record.npxoda, source.record.npxoda);
}

TEST(MoveFile, AShortOrGarbledFileLeavesTheGameAsItWas) {
  GameReading source;
  PlayGame(source);
  const std::string good = move_file_bytes(source.record, kExtras);
  // Each damaged copy differs from the good file in one byte, so its refusal can come only from
  // that byte. Here it is byte 5 of position block 3, with 128 bytes to a block.
  std::string bad_piece = good;
  bad_piece[128 * 3 + 5] = 9;
  std::string bad_text = good;
  bad_text[19328 + 14 * 2] = 40;
  std::string bad_side = good;
  bad_side[24147] = 5;
  // The second input is one byte shorter than the older layout. Each input meets a fresh target
  // with a game already loaded, so a partial read would show up in the move texts, and exactly one
  // message must reach the window.
  for (const std::string& bytes : {std::string(), good.substr(0, kOldMoveFileBytes - 1), bad_piece, bad_text, bad_side}) {
    GameReading target;
    target.Read(kGame);
    const std::vector<std::string> before = target.MoveTexts();
    WriteFile(target.folder / "bad.vgm", bytes);
    const MoveFileLoad load =
        read_move_file(target.folder / "bad.vgm", target.record, *target.tables, target.protocol, target.window, target.texts);
    EXPECT_FALSE(load.ok) << bytes.size();
    EXPECT_EQ(load.message, "Incorrect file structure!");
    EXPECT_EQ(target.MoveTexts(), before);
    ASSERT_EQ(target.window.messages.size(), 1u);
  }
}

TEST(MoveFile, CountersNoGameHasAreRepairedFromTheMoves) {
  GameReading source;
  PlayGame(source);
  std::string bytes = move_file_bytes(source.record, kExtras);
  const std::int32_t absurd = 4000;
  // Overwrites npxoda, the first four bytes of the counters at 24162. The file is still accepted,
  // and both counters are taken from the moves: ten half-moves fill five pairs, so each becomes 5.
  std::memcpy(bytes.data() + 24162, &absurd, 4);
  GameReading target;
  const MoveFileLoad load = read_move_file_bytes(bytes, target.record, *target.tables, target.texts);
  ASSERT_TRUE(load.ok);
  EXPECT_EQ(target.record.npxoda, 5);
  EXPECT_EQ(target.record.recorded_moves, 5);
}

}  // namespace
}  // namespace velmora
