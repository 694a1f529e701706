// The game analysis: the engine looks at every half-move of a game, from
// the last one back to the first, and says what it would have played,
// how much the move played lost and the line it expected. The results go
// to the ".anl" report (analysis_report.h) and into the game's comments
// (game_annotation.h); every decision is learned by the position database
// as in play.
#pragma once

#include <string>
#include <vector>

#include "analysis/analysis_context.h"
#include "records/game_record.h"

namespace velmora {

// One half-move of the game as the record holds it.
struct GameHalfMove {
  int half_move = 0;  // 1.. in the order played
  int full_move = 1;
  int side = kWhite;
  std::string played;  // the record's move text, marker included
  Position before;
  Position after;
};

// The half-moves of the recorded line, in order. Trailing half-moves
// without a stored position are left out.
std::vector<GameHalfMove> recorded_half_moves(const GameRecord& record);

struct AnalysedHalfMove {
  GameHalfMove move;
  // Fewer than two legal moves: no decision, no suggestion.
  bool only_move = false;
  int score = 0;  // the engine's score of the position before the move (White's side)
  int depth = 0;  // the depth that score is worth, as the report shows it
  // The engine's move with its marker (" "); empty for an only move.
  std::string suggestion;
  std::string variation;  // the expected line from the position before the move
  std::vector<PvMove> line;  // the same line as moves
  // The same two figures for the position after the move (the next
  // half-move's, or the final position's for the last one).
  int next_score = 0;
  int next_depth = 0;
};

struct GameAnalysis {
  int half_moves = 0;  // H: the half-moves of the game
  // The analysed half-moves in the order played: the last ones of the game
  // when the walk backwards was stopped.
  std::vector<AnalysedHalfMove> analysed;
  bool finished = true;  // false: Stop ended the walk
  bool closed = false;   // the program is closing: nothing is to be written
};

// Analyses the game in `record` backwards from its last half-move.
GameAnalysis game_analysis(AnalysisContext& context, const GameRecord& record);

// Whether the suggestion names the move played: their first five characters agree.
bool suggestion_is_move_played(const std::string& suggestion, const std::string& played);

// The report's four-character mark of an analysed half-move: how much the
// move played lost, from the mover's side, against the suggestion. A move
// that did not lose gets no mark.
std::string drop_mark(const AnalysedHalfMove& half_move);

}  // namespace velmora
