/*
 * Turns a recorded game into text: a line with names and result, a line with the start position as
 * digits, and a line of moves run together. A stored move text gives just start and end, so each
 * half-move is looked up among the legal moves generated from the position before it, and the
 * position after it shows which pieces were taken. That lookup overwrites the scratch ply of the
 * worker tables.
 */
#include "records/applet_writer.h"

#include <algorithm>
#include <cstdio>

#include "records/capture_route.h"
#include "records/notation.h"
#include "rules/move_execution.h"
#include "rules/move_generation.h"

namespace velmora {
namespace {

std::string result_suffix(GameResult result) {
  switch (result) {
    case GameResult::WhiteWon: return " 1-0";
    case GameResult::BlackWon: return " 0-1";
    case GameResult::Draw: return " 1/2-1/2";
    case GameResult::Unknown: break;
  }
  return " *";
}

// "0" empty, "1" white man, "2" black man, "3" white king, "4" black king.
char square_digit(std::int8_t code) {
  switch (code) {
    case kWhiteMan: return '1';
    case kBlackMan: return '2';
    case kWhiteKing: return '3';
    case kBlackKing: return '4';
    default: return '0';
  }
}

// Clamping keeps the field exactly two characters wide, so 3 gives "03" and 120 would give "99".
std::string two_digits(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", std::clamp(value, 0, 99));
  return text;
}

// The legal move that the recorded half-move was: its squares match the
// stored text and its captured pieces are gone in the recorded position after it.
std::string applet_move(WorkerTables& tables, std::string_view text, const BoardSquares& before, int side,
                        const BoardSquares& after) {
  const StoredMoveText parsed = parse_stored_move_text(move_text_core(text));
  if (!parsed.ok()) return {};
  constexpr int ply = kScratchPly;
  tables.position(ply) = Position::FromSquares(before);
  tables.SetSideToMove(ply, side);
  GenerateMoveRecords(tables, ply, side);
  const int moves = std::min(tables.kvs(ply), kMaxMoveRecords);
  for (int m = 1; m <= moves; ++m) {
    const Move& move = tables.record(ply, m);
    if (move.from() != parsed.start || move.to() != parsed.end) continue;
    bool captured_gone = true;
    // Captured squares count from 1 and the recorded board from 0, hence the minus one. A capture
    // with the same start and end but other victims fails here, because one of its pieces still
    // stands.
    for (int c = 0; c < move.captured_count(); ++c) captured_gone = captured_gone && after[move.captured(c) - 1] == kEmpty;
    if (!captured_gone) continue;
    const bool promoted = IsMan(before[move.from() - 1]) && IsKing(move.code());
    // Start, end, promotion flag, number captured, then the captured squares: a man taking d4 from
    // c3 to e5 gives "c3e50001d4".
    std::string out = algebraic_text(move.from()) + algebraic_text(move.to()) + (promoted ? "01" : "00") +
                      two_digits(move.captured_count());
    for (int c = 0; c < move.captured_count(); ++c) out += algebraic_text(move.captured(c));
    return out;
  }
  // Without a match the half-move adds nothing to the line, and the caller goes on with the next
  // one.
  return {};
}

}  // namespace

std::string applet_text(const GameRecord& record, WorkerTables& tables) {
  const GameHeader& header = record.header;
  const std::string names = header.white + " - " + header.black + ", " + header.event + ", " + header.site + ",";
  std::string text = names + names + result_suffix(header.result) + "\r\n";

  // A game begun by Black may have its first position stored under Black's half of move 1; with
  // neither half stored, the standard start is used.
  const BoardSquares* start = stored_position(record, 1, kWhite);
  if (start == nullptr) start = stored_position(record, 1, kBlack);
  const BoardSquares board = start != nullptr ? *start : Position::Initial().Squares();
  text += "1";
  for (int number = 1; number <= kSquareCount; ++number) text += square_digit(board[square_from_number(number) - 1]);
  text += "\r\n";

  const int last = std::min(record.npxoda, kMaxFullMoves);
  for (int k = 1; k <= last; ++k) {
    for (const int side : {kWhite, kBlack}) {
      const std::string_view stored = move_text_of(record, k, side);
      // This must come before the blank test below, which would otherwise end the replay at
      // White's unplayed half of move 1.
      if (k == 1 && side == kWhite && began_with_black(record)) continue;
      const BoardSquares* before = stored_position(record, k, side);
      // The position after a half-move is the one stored before the next: White's move 3 is
      // checked against Black's half of pair 3, Black's against White's half of pair 4.
      const BoardSquares* after = side == kWhite ? stored_position(record, k, kBlack) : stored_position(record, k + 1, kWhite);
      // The replay ends at the first half-move not recorded.
      if (before == nullptr || after == nullptr || is_blank_move_text(stored)) return text + "\r\n";
      text += applet_move(tables, stored, *before, side, *after);
    }
  }
  return text + "\r\n";
}

std::filesystem::path applet_file_name(std::filesystem::path file) { return file.replace_extension(".app"); }

}  // namespace velmora
