// Seven short games in the games database, each built to show one thing
// the browser and the statistics must get right:
//   1-4  from the start position; 1, 2 and 4 reach the position P after
//        1. c3-d4 (Black to move), 3 does not; "Ivanov" and "ivanov" differ
//        only in letter case;
//   5    kings going back and forth: the position after 1. c1-d2 twice;
//   6    starts from P with the colours exchanged (White to move);
//   7    starts from the start squares with Black to move and reaches P
//        with the colours exchanged after its first half-move.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "records/notation.h"
#include "support/game_reading.h"

namespace velmora::testing {

inline constexpr const char* kSmallGamesPdn =
    "[Event \"Cup\"]\n[White \"Ivanov\"]\n[Black \"Petrov\"]\n[Result \"1-0\"]\n\n"
    "1. c3-d4 f6-g5 2. b2-c3 g5-h4 1-0\n\n"
    "[Event \"Cup\"]\n[White \"Petrov\"]\n[Black \"Ivanov\"]\n[Result \"0-1\"]\n\n"
    "1. c3-d4 d6-c5 0-1\n\n"
    "[Event \"League\"]\n[White \"ivanov\"]\n[Black \"Sidorov\"]\n[Result \"1/2-1/2\"]\n\n"
    "1. e3-f4 f6-g5 1/2-1/2\n\n"
    "[Event \"League\"]\n[White \"Sidorov\"]\n[Black \"Petrov\"]\n[Result \"1/2-1/2\"]\n\n"
    "1. c3-d4 f6-g5 2. g3-h4 1/2-1/2\n\n"
    "[Event \"Kings\"]\n[White \"Kings\"]\n[Black \"Kings\"]\n[Result \"*\"]\n[FEN \"W:WK30:BK1\"]\n\n"
    "1. c1-d2 b8-c7 2. d2-c1 c7-b8 3. c1-d2 *\n\n"
    "[Event \"Set-up\"]\n[White \"A\"]\n[Black \"B\"]\n[Result \"1-0\"]\n"
    "[FEN \"W:W21,22,23,24,25,26,27,28,29,30,31,32:B1,2,3,4,5,6,7,8,9,10,12,15\"]\n\n"
    "1. g3-f4 1-0\n\n"
    "[Event \"Set-up\"]\n[White \"C\"]\n[Black \"D\"]\n[Result \"0-1\"]\n"
    "[FEN \"B:W21,22,23,24,25,26,27,28,29,30,31,32:B1,2,3,4,5,6,7,8,9,10,11,12\"]\n\n"
    "1... f6-e5 2. g3-f4 0-1\n\n";

inline constexpr int kSmallGames = 7;

// The position P: the start after 1. c3-d4, Black to move.
inline Position PositionAfterC3D4() {
  return fen_to_position("B:W18,21,23,24,25,26,27,28,29,30,31,32:B1,2,3,4,5,6,7,8,9,10,11,12").position;
}

// Reads the seven games into the reading's database.
inline void ReadSmallGames(GameReading& reading) {
  ReaderOptions options;
  options.import_always = true;
  const ReadReport report = reading.Read(kSmallGamesPdn, "small.pdn", options);
  ASSERT_EQ(report.games, kSmallGames);
  ASSERT_EQ(report.errors, 0);
  ASSERT_EQ(reading.db.games_count(), kSmallGames);
}

}  // namespace velmora::testing
