// Endgame results for the study tests: a script of positions and their
// value, everything else one default; a side without pieces has lost.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "analysis/study_results.h"
#include "records/notation.h"
#include "rules/move_generation.h"

namespace velmora::testing {

class ScriptedResults final : public EndgameResults {
 public:
  explicit ScriptedResults(int default_result) : default_(default_result) {}

  // White's result of the position given as text (side to move included).
  void Set(const std::string& fen, int result) { script_[Key(fen)] = result; }

  std::optional<int> WhiteResult(const Position& position, int side) override {
    ++probes;
    if (!HasAnyPiece(position, kBlack)) return kWhiteWins;
    if (!HasAnyPiece(position, kWhite)) return kBlackWins;
    const auto found = script_.find(position_to_fen(position, side));
    return found != script_.end() ? found->second : default_;
  }
  long long probes = 0;

 private:
  static std::string Key(const std::string& fen) {
    const FenResult read = fen_to_position(fen);
    return position_to_fen(read.position, read.side);
  }
  int default_;
  std::map<std::string, int> script_;
};

}  // namespace velmora::testing
