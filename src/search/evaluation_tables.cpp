// Base tables of the evaluation and how the weight tables are built from them.
#include "search/evaluation_tables.h"

#include "search/tuned_weights.h"

namespace velmora {
namespace {

using BaseTable = std::array<int, kSquareCount + 1>;  // index 0 unused

// Listed row by row from row 1 (White's side), squares 1..32.
// King square bonus: the long diagonal a1-h8 is worth most.
constexpr BaseTable kKingBonus = {0,  10, 2,  1,  2,  9,  -1, 0,  1,  1,  9,  0,  0,  -1, 8,  0, 0,
                                  0,  -1, 8,  -1, -1, -1, 9,  0,  0,  -1, -1, 9,  0,  0,  0,  10};
// The give-away game: men and kings are weighed by squares where they are
// easily given away; the tables are scaled by 30 when built.
constexpr BaseTable kGiveAwayMan = {0, -23, 1, 7, -4, 1, 13, 7, -21, -16, 5, 10, 8, 8, 9, 3, -20, -103, 4, 10, 8, 7, 9, 6, -152, -153, 12, 14, 15, 0, 0, 0, 0};
constexpr BaseTable kGiveAwayKing = {0,   -10, -10, -10, -10, 0,  0,  0,  -10, -10, 10, 10, 0,  0,  20, 10, -10,
                                     -10, 10,  20,  0,   0,   10, 10, -10, -10, 0,   0,  0,  -10, -10, -10, -10};
// The refined men squares of the Ordering auxiliary table.
constexpr BaseTable kOrderingMan = {0,  -2, 6,  4,  8,  -4, 4,  2, 2, 2, 0, 2, -4, -2, 2, -2, 2,
                                    8,  4,  -6, -4, 6,  6,  6,  6, 0, 2, 0, 2, 0,  0,  0,  0};
// Where kings belong in an endgame: the centre and the double diagonals,
// away from the corners (the placement the endgame move choice also uses).
constexpr BaseTable kEndgameKing = {0,  6,  -2, 0,  8,  20, 0,  10, 8,  -2, 20, 10, 10, 0, 25, 10, 0,
                                    0,  10, 25, 0,  10, 10, 20, -2, 8,  10, 0,  20, 8,  0, -2, 6};
// Men of the Structure table: the four centre squares d4 f4 c5 e5 and the
// ring around them count, the back-row guards c1 e1 hold the promotion
// squares, and men on the a and h files cover fewer squares.
constexpr BaseTable kStructureMan = {0,  0, 6, 6, 0,  0, 2, 2, -4, -4, 4, 4, 0, 0, 8, 8, -4,
                                     -4, 8, 8, 0, 0, 4, 4, -4, -4, 2, 2, 0, 0, 0, 0, 0};

constexpr int kManValue = 200;
constexpr int kKingValue = 280;
// The give-away tables are scaled up so that square choice outweighs the
// count of pieces, which matters little when pieces are to be given away.
constexpr int kGiveAwayScale = 30;
constexpr int kGiveAwayKingValue = 300;

constexpr int Rotated(int square) { return kSquareCount + 1 - square; }
constexpr int RowOf(int square) { return (square - 1) / 4 + 1; }

// Fills the four piece rows of a table from White's weights: Black's are
// the negated weights of the square rotated by 180 degrees.
void FillSymmetric(PieceSquareTable& table, const BaseTable& white_man, const BaseTable& white_king) {
  table = {};
  for (int s = 1; s <= kSquareCount; ++s) {
    table[kWhiteMan + 2][s] = white_man[s];
    table[kWhiteKing + 2][s] = white_king[s];
    table[kBlackMan + 2][s] = -white_man[Rotated(s)];
    table[kBlackKing + 2][s] = -white_king[Rotated(s)];
  }
}

BaseTable Scaled(const BaseTable& base, int scale, int offset) {
  BaseTable result{};
  for (int s = 1; s <= kSquareCount; ++s) result[s] = scale * base[s] + offset;
  return result;
}

BaseTable Constant(int value) {
  BaseTable result{};
  for (int s = 1; s <= kSquareCount; ++s) result[s] = value;
  return result;
}

// The weights of one stage of the ordinary game, fitted to the results of
// the engine's games (see tuned_weights.h).
BaseTable TunedWeights(const std::array<std::array<int, kSquareCount + 1>, kStageCount + 1>& table, int stage) {
  BaseTable result{};
  for (int s = 1; s <= kSquareCount; ++s) result[s] = table[stage][s];
  return result;
}

void BuildStageTables(EvaluationTables& tables, Variant variant) {
  for (int stage = 1; stage <= kStageCount; ++stage) {
    if (variant == Variant::GiveAway) {
      FillSymmetric(tables.stage[stage], Scaled(kGiveAwayMan, kGiveAwayScale, kManValue),
                    Scaled(kGiveAwayKing, kGiveAwayScale, kGiveAwayKingValue));
    } else {
      FillSymmetric(tables.stage[stage], TunedWeights(tuned::kManWeights, stage), TunedWeights(tuned::kKingWeights, stage));
    }
  }
}

void BuildAuxiliaryTables(EvaluationTables& tables, EvaluationMode mode) {
  PieceSquareTable& ordering = tables.auxiliary[static_cast<int>(AuxiliaryTable::Ordering)];
  if (mode == EvaluationMode::Flat) {
    FillSymmetric(ordering, Constant(kManValue), Constant(kKingValue));
  } else {
    BaseTable stage_kings{};
    for (int s = 1; s <= kSquareCount; ++s) stage_kings[s] = tables.stage[1][kWhiteKing + 2][s];
    FillSymmetric(ordering, Scaled(kOrderingMan, 1, kManValue), stage_kings);
  }

  BaseTable advanced_men{};
  for (int s = 1; s <= kSquareCount; ++s) advanced_men[s] = kManValue + 4 * (RowOf(s) - 1);
  FillSymmetric(tables.auxiliary[static_cast<int>(AuxiliaryTable::Endgame)], advanced_men,
                Scaled(kEndgameKing, 1, kKingValue));
  FillSymmetric(tables.auxiliary[static_cast<int>(AuxiliaryTable::Structure)], Scaled(kStructureMan, 1, kManValue),
                Scaled(kKingBonus, 1, kKingValue));
}

}  // namespace

void BuildWeightTables(EvaluationTables& tables, EvaluationMode mode, Variant variant) {
  BuildStageTables(tables, variant);
  BuildAuxiliaryTables(tables, mode);
}

int AuxiliarySum(const EvaluationTables& tables, AuxiliaryTable which, const Position& position) {
  const PieceSquareTable& table = tables.auxiliary[static_cast<int>(which)];
  int sum = 0;
  for (int s = 1; s <= kSquareCount; ++s) sum += table[position[s] + 2][s];
  return sum;
}

}  // namespace velmora
