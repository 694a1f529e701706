// The random positions the study searches examine: the material of each
// search, scaled to the pieces the endgame database covers, placed on
// random squares, and the test that accepts a position for a search.
#pragma once

#include <cstdint>
#include <optional>
#include <random>

#include "analysis/study_results.h"
#include "rules/position.h"
#include "rules/worker_tables.h"

namespace velmora {

enum class StudyKind { WinChains, DrawChains, BranchingStudies };

// The shape of the generated material. With the full eight pieces a win
// chain starts from three men and a king a side and the other searches
// from four men a side; a smaller database gets the same shape with one
// man fewer a side for every two pieces it lacks.
struct StudyMaterial {
  int pieces = 0;     // on the board once placed, both sides
  int men = 0;        // of each side
  int kings = 0;      // of each side
  bool in_pairs = false;  // a white and a black man placed in turn
};

inline constexpr int kStudyPieces = 8;
inline constexpr int kFewestStudyPieces = 4;

// The material of `kind` for a database complete up to `complete_pieces`;
// nullopt when it is too small for any study (fewer than four pieces).
std::optional<StudyMaterial> MaterialFor(StudyKind kind, int complete_pieces);

// The seeded generator of the searches: the same seed gives the same
// positions on every machine (no library distribution in between).
class StudyRandom {
 public:
  explicit StudyRandom(std::uint32_t seed) : engine_(seed) {}
  // A number in lowest..highest.
  int Between(int lowest, int highest) {
    return lowest + static_cast<int>(engine_() % static_cast<std::uint32_t>(highest - lowest + 1));
  }

 private:
  std::mt19937 engine_;
};

// One placement of the material, White to move: white men on 1..28, black
// men on 5..32, kings anywhere; a later piece replaces an earlier one on
// the same square, so the position may hold fewer pieces than placed.
Position PlaceStudyMaterial(const StudyMaterial& material, StudyRandom& random);

// Whether a placed position serves the search: exactly the material's
// number of pieces, at least two legal moves for White and no capture,
// and the database's verdict the search looks for (a White win, or a draw
// for the draw chains). Counts the moves on a scratch ply of `tables`.
bool AcceptStudyPosition(StudyKind kind, const StudyMaterial& material, const Position& position,
                         EndgameResults& results, WorkerTables& tables);

}  // namespace velmora
