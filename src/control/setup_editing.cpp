// Set-up clicks and buttons.
#include "control/setup_editing.h"

namespace velmora {

namespace {

// Changes the set-up board one square at a time. Clicks, typed commands and the piece buttons
// share two values in the session input: the selected piece and the last square set, where 0 means
// none. Each board change goes through put, which updates both, so a second click on that square
// steps on from the piece now there.
constexpr int kUpArrowKey = 38;  // the key code the Up arrow logs

bool typed_setup_input(const GameSession& session) {
  return session.play.hand_input && session.display.setup_panel_shown;
}

// The move sound confirms the piece when it was typed: once for an empty
// square, twice for Black, three times for White, the gap longer for a king.
void confirm_by_sound(GameSession& session, int piece) {
  if (!typed_setup_input(session)) return;
  if (piece == kEmpty) {
    session.window.PlayMoveSound(1, 0);
    return;
  }
  session.window.PlayMoveSound(piece > 0 ? 3 : 2, IsKing(piece) ? 200 : 100);
}

// Crowning comes first so that board, selection and sound agree: a black man put on square 3 is
// stored, selected and announced as a black king. The square is not checked here; callers must
// pass one on the board.
void put(GameSession& session, int square, int piece) {
  piece = crowned_on_setup(piece, square);
  session.input.last_setup_square = square;
  session.input.selected_piece = piece;
  session.board()[square] = static_cast<std::int8_t>(piece);
  confirm_by_sound(session, piece);
  session.window.RefreshBoard();
}

}  // namespace

int crowned_on_setup(int piece, int square) {
  if (piece == kBlackMan && square <= 4) return kBlackKing;
  if (piece == kWhiteMan && square >= 29) return kWhiteKing;
  return piece;
}

int next_setup_piece(int piece) {
  switch (piece) {
    case kEmpty: return kBlackMan;
    case kBlackMan: return kBlackKing;
    case kBlackKing: return kWhiteMan;
    case kWhiteMan: return kWhiteKing;
    default: return kEmpty;
  }
}

void SetupSquareClick(GameSession& session, int display_square) {
  SetupSquareClickOnBoard(session, session.BoardSquareOf(display_square));
}

void SetupSquareClickOnBoard(GameSession& session, int square) {
  if (!session.display.setup_panel_shown || square < 1 || square > kSquareCount) return;
  const int piece = square == session.input.last_setup_square ? next_setup_piece(session.board()[square])
                                                              : session.input.selected_piece;
  put(session, square, piece);
}

void PlaceSetupPiece(GameSession& session, int square, int piece) {
  if (!session.display.setup_panel_shown || square < 1 || square > kSquareCount) return;
  put(session, square, piece);
}

void SelectSetupButton(GameSession& session, int piece) {
  session.input.selected_piece = piece;
  // No click matches square 0, so the next one places the selected piece even on the square set
  // just before.
  session.input.last_setup_square = 0;
}

void SetupButtonFocused(GameSession& session, int piece) {
  session.input.selected_piece = piece;
  if (!typed_setup_input(session) || session.input.last_setup_square == 0) return;
  put(session, session.input.last_setup_square, piece);
  // Must follow put, which has just stored the square again.
  session.input.last_setup_square = 0;
}

void SetupButtonUp(GameSession& session) {
  // White king, white, empty, black, black king, and round again.
  const int piece = session.input.selected_piece == kBlackKing ? kWhiteKing : session.input.selected_piece - 1;
  session.Log("111 last_tag=" + std::to_string(session.input.last_setup_square) + " tag=" + std::to_string(piece) +
              " key=" + std::to_string(kUpArrowKey) + " VK_UP=" + std::to_string(kUpArrowKey));
  session.input.selected_piece = piece;
  // The square is kept, so repeated presses go on changing it. Crowning can shorten the round:
  // from empty on square 2 the step gives a black king, and the next press wraps to the white
  // king.
  if (session.input.last_setup_square != 0) put(session, session.input.last_setup_square, piece);
}

}  // namespace velmora
