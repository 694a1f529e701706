// The static evaluation of a position at one ply of a search context:
// piece-square weights by game stage, a structure term for a few classic
// formations, learned patterns and a bonus for trading when ahead.
#pragma once

#include <array>

#include "rules/position.h"
#include "rules/worker_tables.h"
#include "search/evaluation_tables.h"
#include "search/pattern_file.h"
#include "search/score.h"

namespace velmora {

// Men + 100 per king of each side: the exchange term's measure, in which
// any king puts a side out of its range.
struct Material {
  int white = 0;
  int black = 0;
};
Material CountMaterial(const Position& position);

// The score a matched learned pattern is worth.
inline constexpr int kPatternScore = 685;

class Evaluator {
 public:
  Evaluator() { BuildWeightTables(tables_, mode_, variant_); }

  // Rebuilds the weight tables for a mode and a variant.
  void Build(EvaluationMode mode, Variant variant);
  EvaluationMode mode() const { return mode_; }
  Variant variant() const { return variant_; }
  const EvaluationTables& tables() const { return tables_; }

  void SetPatterns(const PatternSet& patterns) { patterns_ = patterns; }
  const PatternSet& patterns() const { return patterns_; }
  // The pattern switch of the main window (off at start).
  void SetPatternsOn(bool on) { patterns_on_ = on; }
  bool patterns_on() const { return patterns_on_; }
  // The exchange weight E, 1..3.
  void SetExchangeWeight(int weight) { exchange_weight_ = weight < 1 ? 1 : (weight > 3 ? 3 : weight); }
  // The material when the engine started thinking.
  void SetRootMaterial(Material material) { root_material_ = material; }
  Material root_material() const { return root_material_; }

  // The full evaluation of the position at `ply`. The search asks for the
  // structure term at its leaves; the root evaluation leaves it out.
  int Evaluate(const WorkerTables& tables, int ply, bool structure) const;

  // The parts of the evaluation, for tests and for the display.
  int PieceSquareSum(const Position& position) const;
  int PatternTerm(const Position& position) const;
  int ExchangeTerm(const WorkerTables& tables, int ply) const;

 private:
  EvaluationTables tables_;
  EvaluationMode mode_ = EvaluationMode::Standard;
  Variant variant_ = Variant::Normal;
  PatternSet patterns_;
  bool patterns_on_ = false;
  int exchange_weight_ = 1;
  Material root_material_;
};

// The structure term: a few formations of the ordinary game scored for the
// side that holds them. `pieces` is the number of pieces on the board.
int StructureTerm(const Position& position, int pieces);

}  // namespace velmora
