// The static evaluation.
#include "search/evaluation.h"

#include <bit>

#include "rules/square_sets.h"

namespace velmora {
namespace {

// The exchange term compares the material at this ply (six half-moves
// after the root) with the root; every leaf below one such position gets
// the same term.
constexpr int kExchangePly = 7;
constexpr int kFirstExchangeLeaf = 8;
constexpr int kExchangeUnit = 25;
// A king counts 100 in the material measure; a side above this has one.
constexpr int kKingMaterial = 100;
constexpr int kMaterialLimit = 99;
// The third structure part looks at the centre only once pieces have come off.
constexpr int kCentrePartPieces = 21;

inline bool Empty(const Position& p, int s) { return p[s] == kEmpty; }

// Part a: the man on f6 (White) or c3 (Black) advanced in front of the
// opponent's back row, worth more when the squares it attacks are open.
int AdvancedManPart(const Position& p) {
  int score = 0;
  if (p[23] == kWhiteMan) {
    if (!(Empty(p, 19) && Empty(p, 20))) {
      score += 3;
    } else if (p[30] == kBlackMan && p[31] == kBlackMan && p[32] == kBlackMan) {
      score -= 10;
    } else {
      if (Empty(p, 31)) score += 7;
      if (Empty(p, 32)) score += p[24] < 0 ? 5 : 12;
      if (Empty(p, 30)) score += 5;
    }
  }
  if (p[10] == kBlackMan) {
    if (!(Empty(p, 13) && Empty(p, 14))) {
      score -= 3;
    } else if (p[1] == kWhiteMan && p[2] == kWhiteMan && p[3] == kWhiteMan) {
      score += 10;
    } else {
      if (Empty(p, 2)) score -= 7;
      if (Empty(p, 1)) score -= p[9] > 0 ? 5 : 12;
      if (Empty(p, 3)) score -= 5;
    }
  }
  return score;
}

// Part b: edge formations that pin down the opponent's corner men.
int EdgeFormationPart(const Position& p) {
  int score = 0;
  if (p[20] == kWhiteMan && p[28] == kBlackMan && p[32] == kBlackMan && Empty(p, 24) && Empty(p, 31)) score += 10;
  if (p[13] == kBlackMan && p[5] == kWhiteMan && p[1] == kWhiteMan && Empty(p, 9) && Empty(p, 2)) score -= 10;
  if (p[21] == kWhiteMan && p[29] == kBlackMan && (Empty(p, 25) || p[25] == kWhiteMan) && p[30] >= 0 && p[26] >= 0)
    score += 10;
  if (p[12] == kBlackMan && p[4] == kWhiteMan && (Empty(p, 8) || p[8] == kBlackMan) && p[3] <= 0 && p[7] <= 0)
    score -= 10;
  return score;
}

// Part c: who holds the centre, and the flank men that support it.
int CentrePart(const Position& p) {
  const bool black_in_centre = p[15] == kBlackMan || p[19] == kBlackMan || p[18] == kBlackMan;
  if (p[18] != kWhiteMan && p[14] != kWhiteMan && p[15] != kWhiteMan && black_in_centre) {
    int sum = 4 * ((p[16] == kWhiteMan) + (p[17] == kWhiteMan));
    if (p[9] == kWhiteMan) sum += 2;
    if (p[24] == kWhiteMan) sum += 2;
    return sum;
  }
  const bool white_in_centre = p[18] == kWhiteMan || p[14] == kWhiteMan || p[15] == kWhiteMan;
  if (!black_in_centre && white_in_centre) {
    int sum = 0;
    if (p[16] == kBlackMan) sum -= 4;
    if (p[17] == kBlackMan) sum -= 4;
    if (p[24] == kBlackMan) sum -= 2;
    if (p[9] == kBlackMan) sum -= 2;
    return sum;
  }
  return 0;
}

}  // namespace

Material CountMaterial(const Position& position) {
  const BoardSets sets = ReadBoardSets(position);
  const SquareSet white = sets.of(kWhite);
  const SquareSet black = sets.black;
  return {std::popcount(white & ~sets.kings) + kKingMaterial * std::popcount(white & sets.kings),
          std::popcount(black & ~sets.kings) + kKingMaterial * std::popcount(black & sets.kings)};
}

int StructureTerm(const Position& position, int pieces) {
  int score = AdvancedManPart(position) + EdgeFormationPart(position);
  if (pieces <= kCentrePartPieces) score += CentrePart(position);
  return score;
}

void Evaluator::Build(EvaluationMode mode, Variant variant) {
  mode_ = mode;
  variant_ = variant;
  BuildWeightTables(tables_, mode_, variant_);
}

int Evaluator::Evaluate(const WorkerTables& tables, int ply, bool structure) const {
  const Position& position = tables.position(ply);
  const int pieces = std::popcount(ReadBoardSets(position).occupied);
  const bool normal = variant_ == Variant::Normal;
  int score = structure && normal ? StructureTerm(position, pieces) : 0;
  if (patterns_on_) score += PatternTerm(position);
  const PieceSquareTable& weights = tables_.stage[StageOf(pieces)];
  for (int s = 1; s <= kSquareCount; ++s) score += weights[position[s] + 2][s];
  if (normal && ply >= kFirstExchangeLeaf) score += ExchangeTerm(tables, ply);
  return score;
}

int Evaluator::PieceSquareSum(const Position& position) const {
  const int pieces = std::popcount(ReadBoardSets(position).occupied);
  const PieceSquareTable& weights = tables_.stage[StageOf(pieces)];
  int score = 0;
  for (int s = 1; s <= kSquareCount; ++s) score += weights[position[s] + 2][s];
  return score;
}

int Evaluator::PatternTerm(const Position& position) const {
  int score = 0;
  for (int i = 0; i < patterns_.count; ++i) {
    const Pattern& pattern = patterns_.patterns[i];
    bool as_listed = true;
    bool mirrored = true;
    for (int k = 0; k < pattern.square_count; ++k) {
      as_listed = as_listed && position[pattern.squares[k]] == pattern.codes[k];
      mirrored = mirrored && position[kSquareCount + 1 - pattern.squares[k]] == -pattern.codes[k];
    }
    if (as_listed) score += kPatternScore;
    if (mirrored) score -= kPatternScore;
  }
  return score;
}

// Rewards equal trades for the side that is ahead: the fewer of its own
// men left of the root's count (the balance unchanged), the better.
int Evaluator::ExchangeTerm(const WorkerTables& tables, int ply) const {
  if (variant_ != Variant::Normal || ply < kFirstExchangeLeaf) return 0;
  const Material root = root_material_;
  const int balance = root.white - root.black;
  if (balance == 0 || root.white > kMaterialLimit || root.black > kMaterialLimit) return 0;
  const Material now = CountMaterial(tables.position(kExchangePly));
  if (now.white - now.black != balance || now.white == root.white || now.black == root.black) return 0;
  if (now.white < 1 || now.black < 1 || now.white > kMaterialLimit || now.black > kMaterialLimit) return 0;
  if (balance > 0) return (root.white - now.white) * exchange_weight_ * kExchangeUnit;
  return (now.black - root.black) * exchange_weight_ * kExchangeUnit;
}

}  // namespace velmora
