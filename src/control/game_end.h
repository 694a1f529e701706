// The end of a game: a win by the rules, a resignation, a draw agreed or
// decided by rule; the win and draw windows; the human's draw offer; and
// the check that follows every recorded half-move.
#pragma once

#include "control/game_session.h"
#include "control/rule_draws.h"

namespace velmora {

// The half-move `side` played in pair `full_move`, as the half-move
// observer is told of it.
RecordedHalfMove DescribeHalfMove(const GameSession& session, int full_move, int side);

// Reports a half-move just recorded (to the half-move observer, the board)
// and ends the game when the side now to move has no move, or a rule
// draws it. Returns true when the game ended.
bool AfterHalfMove(GameSession& session, const RecordedHalfMove& move);

// The side to move has no legal move: it loses, or in the give-away game
// it wins. Shows the win window.
void EndGameByNoMove(GameSession& session, int side_without_move);
// The win window and what goes with it: the clocks stop, the engine stops,
// the statistics count the game.
void EndGameByWin(GameSession& session, bool white_won);

// Shows the draw window of `code` and ends the game when it reports a
// draw. Returns `draw_agreed`.
bool ShowDrawWindow(GameSession& session, int code, const RuleDraw& rule = {});

// Resign (Ctrl+X): the human's side loses; in Player - Player the side to
// move resigns. Ignored in Computer - Computer and after the game ended.
void ResignCommand(GameSession& session);

// Offer draw (F4): ignored in Computer - Computer, Player - Player, before
// move 3 and after the game ended; otherwise the next tick answers it.
void OfferDrawCommand(GameSession& session);
// The tick's part: the engine answers the human's offer.
void RunDrawOffer(GameSession& session);

// Counts the finished game in the statistics when it is to be counted.
void CountFinishedGame(GameSession& session, GameOutcome outcome);

}  // namespace velmora
