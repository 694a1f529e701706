// The weight tables of the evaluation: piece-square weights for each game
// stage, built from constant base tables for the ordinary and the
// give-away game, and the three auxiliary tables that rank positions by a
// plain sum over the squares.
#pragma once

#include <array>
#include <cstdint>

#include "rules/position.h"
#include "search/score.h"

namespace velmora {

// The evaluation chosen in the main menu. Standard is the mode set at
// start; the others only change the auxiliary tables.
enum class EvaluationMode { Original = 1, Standard = 2, Flat = 3, Variational = 5 };

// weights[code + 2][square] for codes -2..2 and squares 1..32; the row of
// code 0 and the column of square 0 stay 0.
using PieceSquareTable = std::array<std::array<std::int32_t, kSquareCount + 1>, 5>;

inline constexpr int kStageCount = 3;

// Which auxiliary table AuxiliarySum reads.
enum class AuxiliaryTable {
  Ordering = 0,   // refined men squares with the stage table's kings; flat material in the Flat mode
  Endgame = 1,    // kings by their endgame placement, men by how far they have advanced
  Structure = 2,  // centre squares, back-row guards and edge penalties for men
};
inline constexpr int kAuxiliaryTableCount = 3;

struct EvaluationTables {
  std::array<PieceSquareTable, kStageCount + 1> stage{};  // stages 1..3
  std::array<PieceSquareTable, kAuxiliaryTableCount> auxiliary{};

  int StageWeight(int stage_number, int code, int square) const { return stage[stage_number][code + 2][square]; }
};

// The game stage by the number of pieces on the board: 18 and more is the
// opening (1), 11..17 the middle game (2), 10 and fewer the endgame (3).
inline constexpr int StageOf(int pieces) { return pieces >= 18 ? 1 : (pieces >= 11 ? 2 : 3); }

// Builds the stage tables for the variant and the auxiliary tables for the
// mode. The stage tables only ever hold the values of the Standard mode:
// the other modes keep them as they are.
void BuildWeightTables(EvaluationTables& tables, EvaluationMode mode, Variant variant);

// The plain sum of one auxiliary table over the squares of a position.
int AuxiliarySum(const EvaluationTables& tables, AuxiliaryTable which, const Position& position);

}  // namespace velmora
