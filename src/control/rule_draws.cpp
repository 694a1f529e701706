// Detection of the draws by rule.
#include "control/rule_draws.h"

#include <vector>

#include "records/game_record.h"
#include "rules/move_execution.h"

namespace velmora {

namespace {

struct Material {
  int white_men = 0;
  int white_kings = 0;
  int black_men = 0;
  int black_kings = 0;
  int pieces() const { return white_men + white_kings + black_men + black_kings; }
  bool operator==(const Material&) const = default;
};

Material material_of(const BoardSquares& squares) {
  Material m;
  for (const std::int8_t code : squares) {
    m.white_men += code == kWhiteMan;
    m.white_kings += code == kWhiteKing;
    m.black_men += code == kBlackMan;
    m.black_kings += code == kBlackKing;
  }
  return m;
}

bool men_stand_still(const BoardSquares& before, const BoardSquares& after) {
  for (std::size_t s = 0; s < before.size(); ++s) {
    if (IsMan(before[s]) != IsMan(after[s]) || (IsMan(before[s]) && before[s] != after[s])) return false;
  }
  return true;
}

bool lone_king_against_kings(const Material& m) {
  const bool black_alone = m.black_kings == 1 && m.black_men == 0 && m.white_kings >= 3;
  const bool white_alone = m.white_kings == 1 && m.white_men == 0 && m.black_kings >= 3;
  return black_alone || white_alone;
}

bool both_have_kings(const Material& m) { return m.white_kings > 0 && m.black_kings > 0; }

// The number of half-moves at the end of the game for which `holds`
// (given the positions before and after each) is true.
template <typename Condition>
int trailing_half_moves(std::span<const BoardSquares> positions, Condition holds) {
  int count = 0;
  for (std::size_t i = positions.size(); i >= 2; --i) {
    if (!holds(positions[i - 2], positions[i - 1])) break;
    ++count;
  }
  return count;
}

// The positions of the game from its start to the current one, read back
// from the record (the record keeps the position before every half-move).
std::vector<BoardSquares> game_positions(const GameRecord& record, const WorkerTables& game_tables) {
  std::vector<BoardSquares> reversed{game_tables.position(kGamePly).Squares()};
  int full_move = record.npxoda;
  int side = record.colxod;
  while (true) {
    // Step back to the half-move before (full_move, side).
    if (side == kWhite) --full_move;
    side = -side;
    if (full_move < 1) break;
    const BoardSquares* before = stored_position(record, full_move, side);
    if (before == nullptr || is_blank_move_text(move_text_of(record, full_move, side))) break;
    reversed.push_back(*before);
  }
  return {reversed.rbegin(), reversed.rend()};
}

}  // namespace

int long_ending_moves(int pieces) {
  if (pieces >= 2 && pieces <= 3) return 5;
  if (pieces >= 4 && pieces <= 5) return 30;
  if (pieces >= 6 && pieces <= 7) return 60;
  return 0;
}

RuleDraw move_count_draw(std::span<const BoardSquares> positions) {
  if (positions.size() < 2) return {};
  constexpr int kRuleHalfMoves = 2 * kRuleMoves;

  // 119: kings only, nothing captured.
  const int kings_only = trailing_half_moves(positions, [](const BoardSquares& before, const BoardSquares& after) {
    return material_of(before).pieces() == material_of(after).pieces() && men_stand_still(before, after);
  });
  if (kings_only >= kRuleHalfMoves) return {kRuleDrawKingsOnly, 0, 0};

  // 120: three or more kings against a lone king, nothing captured.
  const int lone_king = trailing_half_moves(positions, [](const BoardSquares& before, const BoardSquares& after) {
    const Material a = material_of(before);
    const Material b = material_of(after);
    return a.pieces() == b.pieces() && lone_king_against_kings(a) && lone_king_against_kings(b);
  });
  if (lone_king >= kRuleHalfMoves) return {kRuleDrawLoneKing, 0, 0};

  // 116: both sides have kings and the forces stay as they are.
  const Material now = material_of(positions.back());
  const int moves = long_ending_moves(now.pieces());
  if (moves > 0 && both_have_kings(now)) {
    const int unchanged = trailing_half_moves(positions, [](const BoardSquares& before, const BoardSquares& after) {
      const Material a = material_of(before);
      return a == material_of(after) && both_have_kings(a);
    });
    if (unchanged >= 2 * moves) return {kRuleDrawLongEnding, moves, now.pieces()};
  }
  return {};
}

RuleDraw find_rule_draw(GameRecord& record, const WorkerTables& game_tables, bool giveaway) {
  // The repetition test reads the record through its history interface
  // (and notes there that it found the repetition).
  const RepetitionScope scope{giveaway, &record, false};
  if (IsRepetition(game_tables, kGamePly, record.colxod, scope).found) return {kRuleDrawThreefold, 0, 0};

  const std::vector<BoardSquares> positions = game_positions(record, game_tables);
  if (const RuleDraw draw = move_count_draw(positions)) return draw;

  // A game played on the board ends with White's 250th move.
  if (half_move_number(record.npxoda, record.colxod) >= kMostPlayedHalfMoves) return {kRuleDrawPlain, 0, 0};
  return {};
}

}  // namespace velmora
