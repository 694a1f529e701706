// Results written inside the move text of a game ("1-0" after the last
// move, "белые сдались"...), and the tokens writers put there.
#pragma once

#include <optional>
#include <string>

#include "records/game_header.h"

namespace velmora {

// Finds the first result token (in order of precedence) outside comments
// and variations, blanks it out of `move_text` and returns its result.
std::optional<GameResult> take_result_from_move_text(std::string& move_text);

// True when the three characters around `at` look like a result, so that
// an unmatched result is not reported as a wrong move.
bool looks_like_result(std::string_view text, std::size_t at);

}  // namespace velmora
