// A brute-force solver of tiny endgame classes for tests: repeated passes
// over every position until no value changes, as an independent source of
// the values the database readers must give back.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "endgame/material_class.h"
#include "rules/position.h"

namespace velmora::testing {

struct SolvedValue {
  int value = 0;  // for the side to move: +1 win, 0 draw, -1 loss
  int pass = 0;   // the pass that decided a win or a loss (0 for a draw)

  // A distance byte: larger for faster wins, sign of the value.
  int Distance() const { return value == 0 ? 0 : value * (120 - pass); }
};

class TinySolution {
 public:
  // nullptr for a position outside the solved classes or with a colour
  // missing.
  const SolvedValue* Find(const Position& position, int side) const;

  const std::vector<PieceCounts>& classes() const { return classes_; }
  bool giveaway() const { return giveaway_; }

  // Every stored position (stored form: normalised counts) with its value.
  void ForEach(const std::function<void(const Position&, int side, const SolvedValue&)>& visit) const;

  // Solves `classes` (stored forms); every class a move can reach must be
  // among them or have a colour missing.
  static TinySolution Solve(const std::vector<PieceCounts>& classes, bool giveaway);
  // Solved once per test run.
  static const TinySolution& TwoPieces(bool giveaway);
  static const TinySolution& TwoPiecesAndThreeKings(bool giveaway);

 private:
  struct ClassValues {
    PieceCounts counts;
    std::vector<Position> positions;  // by position number
    std::vector<std::int8_t> sides;
    std::vector<SolvedValue> values;
  };
  // A child of a position: its class and number, or a value the rules
  // give when its side to move has no piece left.
  struct Child {
    int class_index = -1;
    std::int64_t number = 0;
    int terminal_value = 0;
  };
  int ClassIndexOf(const PieceCounts& stored) const;
  Child ChildOf(const Position& child, int side) const;
  // The child's value for its side to move; nullopt while undecided.
  std::optional<int> ValueOf(const Child& child) const;

  bool giveaway_ = false;
  std::vector<PieceCounts> classes_;
  std::vector<ClassValues> values_;
  std::vector<bool> decided_;
};

}  // namespace velmora::testing
