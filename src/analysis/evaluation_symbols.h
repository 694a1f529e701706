// The symbol of a score in the short analysis list and its protocol lines:
// how much better one side stands, from "~=" (about equal) to "++" (won)
// and "X" (a proven result).
#pragma once

#include <string_view>

namespace velmora {

struct EvaluationSymbol {
  std::string_view list_text;      // four characters
  std::string_view protocol_text;  // five characters
};

// The symbol of score `score` (engine units, White's side).
EvaluationSymbol evaluation_symbol(int score);

}  // namespace velmora
