// Editing the board in set-up mode: clicks on squares, the piece buttons
// of the set-up panel and typed set-up commands.
#pragma once

#include "control/game_session.h"

namespace velmora {

// A click on display square `display_square` while the set-up panel is
// shown: a second click on the same square cycles its piece (empty, black
// man, black king, white man, white king); any other square takes the
// piece of the selected button. A man on its crowning row becomes a king.
void SetupSquareClick(GameSession& session, int display_square);
void SetupSquareClickOnBoard(GameSession& session, int square);

// Puts `piece` on `square` (a typed set-up command): the matching button
// is selected.
void PlaceSetupPiece(GameSession& session, int square, int piece);

// Clicking a piece button selects it and forgets the last square.
void SelectSetupButton(GameSession& session, int piece);
// A button that gets the focus while typed set-up input is on puts its
// piece on the last square, which is then forgotten.
void SetupButtonFocused(GameSession& session, int piece);
// The Up arrow on a button: the selection moves one step (white king,
// white, empty, black, black king, back to white king) and its piece goes
// on the last square.
void SetupButtonUp(GameSession& session);

// The piece a second click on a square puts there after `piece`.
int next_setup_piece(int piece);
// A man put on its crowning row becomes a king at once.
int crowned_on_setup(int piece, int square);

}  // namespace velmora
