// Material shapes, random placement and acceptance of study positions.
#include "analysis/study_material.h"

#include <algorithm>

#include "rules/move_generation.h"

namespace velmora {

namespace {

constexpr int kLastWhiteManSquare = 28;  // men never stand on their crowning row
constexpr int kFirstBlackManSquare = 5;

void Place(Position& position, int square, int code) { position[square] = static_cast<std::int8_t>(code); }

}  // namespace

// Seven complete pieces round down to 6, or 3 a side: two men and a king for win chains, three men
// for the other kinds. Three pieces round down to 2 and give nullopt; anything above 8 is treated
// as 8.
std::optional<StudyMaterial> MaterialFor(StudyKind kind, int complete_pieces) {
  const int pieces = std::min(complete_pieces, kStudyPieces) / 2 * 2;  // the shapes are symmetric
  if (pieces < kFewestStudyPieces) return std::nullopt;
  const int per_side = pieces / 2;
  StudyMaterial material;
  material.pieces = pieces;
  if (kind == StudyKind::WinChains) {
    material.men = per_side - 1;
    material.kings = 1;
  } else {
    material.men = per_side;
    material.in_pairs = true;
  }
  return material;
}

// The order of the placements is part of the result: each one takes the next number from `random`,
// and a later piece overwrites an earlier one. Reordering them changes the positions a given seed
// produces.
Position PlaceStudyMaterial(const StudyMaterial& material, StudyRandom& random) {
  Position position = Position::Empty();
  const auto white_man = [&] { Place(position, random.Between(1, kLastWhiteManSquare), kWhiteMan); };
  const auto black_man = [&] { Place(position, random.Between(kFirstBlackManSquare, kSquareCount), kBlackMan); };
  if (material.in_pairs) {
    for (int i = 0; i < material.men; ++i) {
      white_man();
      black_man();
    }
    return position;
  }
  for (int i = 0; i < material.men; ++i) white_man();
  for (int i = 0; i < material.kings; ++i) Place(position, random.Between(1, kSquareCount), kWhiteKing);
  for (int i = 0; i < material.men; ++i) black_man();
  for (int i = 0; i < material.kings; ++i) Place(position, random.Between(1, kSquareCount), kBlackKing);
  return position;
}

// The tests on the board alone come first, so the results are asked only about positions that
// passed them.
bool AcceptStudyPosition(StudyKind kind, const StudyMaterial& material, const Position& position,
                         EndgameResults& results, WorkerTables& tables) {
  // Two pieces placed on the same square leave one, so the count falls short and the placement is
  // refused.
  if (position.CountPieces(kWhite) + position.CountPieces(kBlack) != material.pieces) return false;
  if (HasCapture(position, kWhite)) return false;
  tables.position(kScratchPly) = position;
  tables.SetSideToMove(kScratchPly, kWhite);
  GenerateMoveRecords(tables, kScratchPly, kWhite);
  if (tables.kvs(kScratchPly) < 2) return false;
  const std::optional<int> result = results.WhiteResult(position, kWhite);
  // Without an answer the position is refused, whatever the kind of search.
  if (!result) return false;
  // Branching studies start from a White win, just as win chains do.
  return kind == StudyKind::DrawChains ? *result == kDrawn : *result == kWhiteWins;
}

}  // namespace velmora
