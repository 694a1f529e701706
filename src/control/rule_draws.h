// Draws by rule, decided after every half-move:
//
//  117  the same position (same side to move) stands on the board for the
//       third time;
//  119  for 15 moves of each side only kings moved and nothing was
//       captured ("a piece not being captured or a man not being moved");
//  120  three or more kings against a lone king: the stronger side has 15
//       moves to capture it, counted from the moment that balance arose;
//       moving men does not restart the count ("a piece not being captured
//       and a man being moved");
//  116  the long endings in which both sides have kings: when the balance
//       of forces has not changed (no capture, no man crowned) for
//       5 moves with 2 or 3 pieces, 30 moves with 4 or 5 pieces, 60 moves
//       with 6 or 7 pieces, the game is drawn; the window names the number
//       of moves and the piece count;
//  118  the game record is full (250 full moves): the game cannot go on and
//       is drawn.
//
// A "move" of these rules is one move of each side, two half-moves. The
// counts look only at the game as played from its start position, so a
// set-up position starts them afresh.
#pragma once

#include <span>

#include "rules/position.h"

namespace velmora {

struct GameRecord;
struct WorkerTables;

inline constexpr int kRuleDrawThreefold = 117;
inline constexpr int kRuleDrawKingsOnly = 119;
inline constexpr int kRuleDrawLoneKing = 120;
inline constexpr int kRuleDrawLongEnding = 116;
inline constexpr int kRuleDrawPlain = 118;

inline constexpr int kRuleMoves = 15;

struct RuleDraw {
  int code = 0;    // 0: no draw
  int moves = 0;   // for 116: the moves of the rule
  int pieces = 0;  // for 116: the pieces on the board
  explicit operator bool() const { return code != 0; }
};

// The counting rules (119, 120, 116) over the positions of the game, the
// start first and the current position last.
RuleDraw move_count_draw(std::span<const BoardSquares> positions);

// The moves of the long-ending rule for `pieces` on the board; 0 when the
// rule does not apply (8 pieces and more).
int long_ending_moves(int pieces);

// Every draw by rule of the game as it stands: repetition (not in the
// give-away game), the counting rules, and a full record.
RuleDraw find_rule_draw(GameRecord& record, const WorkerTables& game_tables, bool giveaway);

}  // namespace velmora
