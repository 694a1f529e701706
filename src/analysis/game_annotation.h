// What a game analysis leaves in the game itself: the engine's score
// after each analysed half-move in the comments and the evaluation
// history (the forecast chart draws it), and the annotated game as PDN
// with "?" and "??" for the losing moves and the engine's line as a
// variation.
#pragma once

#include <string>

#include "analysis/game_analysis.h"
#include "records/game_record.h"

namespace velmora {

// The comment the analysis gives half-move h: the score after it, and for
// a marked move the engine's suggestion.
std::string analysis_comment(const AnalysedHalfMove& half_move);

// Puts the comments into the record (after any comment already there) and
// the scores into its evaluation history, one entry per half-move.
void annotate_record(GameRecord& record, const GameAnalysis& analysis);

// The PDN move annotation of a mark: "??" for a loss above 50, "?" above
// 24, else nothing.
std::string pdn_annotation(const AnalysedHalfMove& half_move);

// The game as PDN, moves in numeric notation, with the analysis's
// comments, annotations and variations.
std::string annotated_pdn(const GameRecord& record, const GameAnalysis& analysis);

}  // namespace velmora
