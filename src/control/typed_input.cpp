// Typed moves and typed set-up commands.
#include "control/typed_input.h"

#include <algorithm>
#include <cctype>

#include "control/game_end.h"
#include "control/human_move.h"
#include "control/setup_editing.h"

namespace velmora {

namespace {

// Turns the text of the move edit into moves or set-up commands at every change. Reading is
// separate from acting: the readers only classify the text as unfinished, refused or complete, and
// the two Changed functions then act on the session. They return the same text while more typing
// is awaited and an empty one otherwise. A complete move is looked up in the freshly generated
// legal moves first; only when it is not there can the free-move separator force it onto the board
// and into the game record.
constexpr std::string_view kSeparators = ">-:x";
constexpr std::size_t kChessMoveLength = 5;
constexpr std::size_t kNumericExamineAfter = 2;
constexpr std::size_t kSquareLength = 2;

// The unsigned char parameter matters: std::tolower is undefined for negative character values.
std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool ends_with_stop(std::string_view text) { return !text.empty() && text.back() == '.'; }

std::string without_stop(std::string_view text) {
  return std::string(ends_with_stop(text) ? text.substr(0, text.size() - 1) : text);
}

// The separator of a numeric move: the first of ">", "-", ":", "x" found.
std::size_t numeric_separator(std::string_view text) {
  // Priority follows the order of kSeparators, not the position in the text, so a ">" anywhere
  // wins over an earlier "-".
  for (const char separator : kSeparators) {
    const std::size_t at = text.find(separator);
    if (at != std::string_view::npos) return at;
  }
  return std::string_view::npos;
}

// Needs two characters after the separator, a closing stop included. "13-9" has one and waits,
// "13-9." has two and plays 13 to 9, and "9-13" plays at once. Three characters without a
// separator, such as "131", are refused.
TypedMove numeric_move(std::string text) {
  TypedMove move;
  std::size_t at = numeric_separator(text);
  if (at == std::string::npos) {
    move.action = TypedMove::Action::Clear;
    return move;
  }
  // Leading zeros of both squares go.
  if (at + 1 < text.size() && text[at + 1] == '0') text.erase(at + 1, 1);
  // The end square's zero went first because removing it leaves the separator's index valid; this
  // one shifts the text, so the index moves too. "09-013" becomes "09-13" and then "9-13", with
  // the index going from 2 to 1.
  if (!text.empty() && text[0] == '0') text.erase(0, 1), --at;
  if (text.size() - at - 1 < 2) return move;  // wait: a one-digit end square needs "."
  move.action = TypedMove::Action::Move;
  move.free = text[at] == '>';
  move.from = square_from_text(lower(text.substr(0, at)));
  move.to = square_from_text(lower(without_stop(text.substr(at + 1))));
  return move;
}

// Works by fixed positions: start square at 0 and 1, separator at 2, end square from 3. A stop
// typed early, as in "c3.", leaves fewer than four characters and is refused.
TypedMove chess_move(std::string_view text) {
  TypedMove move;
  if (text.size() < 4) {
    move.action = TypedMove::Action::Clear;
    return move;
  }
  move.action = TypedMove::Action::Move;
  move.free = text[2] == '>';
  move.from = square_from_text(lower(text.substr(0, 2)));
  move.to = square_from_text(lower(without_stop(text.substr(3, 2))));
  return move;
}

// The square named by exactly these two characters in the notation.
int square_in_notation(std::string_view text, Notation notation) {
  if (text.size() != kSquareLength) return 0;
  const std::string name = lower(text);
  for (int s = 1; s <= kSquareCount; ++s)
    if (square_text(s, notation) == name) return s;
  return 0;
}

}  // namespace

TypedMove read_typed_move(std::string_view text, Notation notation, bool play_mode) {
  TypedMove move;
  if (play_mode && !text.empty() && text.front() == '=') {
    move.action = TypedMove::Action::ShowSecondField;
    return move;
  }
  // Chess text is examined at exactly five characters and numeric text from three on; a closing
  // stop forces the examination at any length.
  const bool examine = ends_with_stop(text) || (notation == Notation::Chess ? text.size() == kChessMoveLength
                                                                           : text.size() > kNumericExamineAfter);
  if (!examine) return move;
  return notation == Notation::Chess ? chess_move(text) : numeric_move(std::string(text));
}

TypedSetup read_typed_setup(std::string_view text, Notation notation) {
  struct Prefix {
    std::string_view text;
    int piece;
  };
  // Longer prefixes first: "--" is not "-" followed by a square.
  static constexpr Prefix kPrefixes[] = {
      {"--", kBlackKing}, {"++", kWhiteKing}, {"-", kBlackMan}, {"+", kWhiteMan}, {" ", kEmpty}};
  TypedSetup setup;
  for (const Prefix& prefix : kPrefixes) {
    if (!text.starts_with(prefix.text)) continue;
    const std::size_t length = prefix.text.size() + kSquareLength;
    // "-" and "-1" wait here, and "-12" is complete. A second "-" switches to the king prefix,
    // which needs four characters.
    if (text.size() < length) return setup;
    setup.square = square_in_notation(text.substr(prefix.text.size(), kSquareLength), notation);
    setup.action = setup.square != 0 && text.size() == length ? TypedSetup::Action::Place : TypedSetup::Action::Clear;
    // In numeric notation "+30" gives a white king, since 30 is on White's crowning row. When no
    // square was recognised the piece has no meaning, and Clear ignores it.
    setup.piece = crowned_on_setup(prefix.piece, setup.square);
    return setup;
  }
  if (text.size() < kSquareLength) return setup;
  setup.square = square_in_notation(text.substr(0, kSquareLength), notation);
  setup.action = setup.square != 0 && text.size() == kSquareLength ? TypedSetup::Action::Click : TypedSetup::Action::Clear;
  return setup;
}

namespace {

// A free move: a man of the side to move is put on the end square (the
// start square emptied unless an opponent's man stands there), recorded
// as written, and the turn passes.
void play_free_move(GameSession& session, int from, int to) {
  GameRecord& record = session.record();
  Position& board = session.board();
  const int side = record.colxod;
  const int completed_move = record.npxoda;
  const BoardSquares before = board.Squares();
  // Only an opponent's man is spared on the start square. Nothing between the two squares is
  // removed, and the piece put down is a man whatever stood at the start.
  if (from != to && board[from] != -side) board[from] = kEmpty;
  board[to] = static_cast<std::int8_t>(side);
  const BoardSquares after = board.Squares();
  // The record stores the half-move with the position before it.
  MovePair& pair = record.pairs[static_cast<std::size_t>(completed_move)];
  const std::string text = square_text(from, session.play.notation) + kAsWrittenSeparator +
                           square_text(to, session.play.notation) + " ";
  // The position after it is not stored: the move was not one of the list.
  if (side == kWhite) {
    pair.before_white = before;
    pair.before_black.fill(0);
    pair.white_text = text;
  } else {
    pair.before_black = before;
    pair.black_text = text;
    // The move number advances only after Black's half. At the last full move it stays put, which
    // keeps the index below within the pairs.
    if (completed_move < kMaxFullMoves) {
      ++record.npxoda;
      record.pairs[static_cast<std::size_t>(record.npxoda)].before_white.fill(0);
    }
  }
  record.recorded_moves = std::max(record.recorded_moves, record.npxoda);
  board = Position::FromSquares(after);
  session.SetSideToMove(-side);
  // The turn has already passed and the move number may have advanced, so the half-move is
  // described by the saved number and side.
  AfterHalfMove(session, DescribeHalfMove(session, completed_move, side));
}

}  // namespace

std::string TypedMoveChanged(GameSession& session, std::string_view text) {
  const TypedMove move = read_typed_move(text, session.play.notation, !session.display.setup_panel_shown);
  switch (move.action) {
    case TypedMove::Action::Wait: return std::string(text);
    case TypedMove::Action::ShowSecondField: return {};
    case TypedMove::Action::Clear: session.window.PlayMoveSound(1, 0); return {};
    case TypedMove::Action::Move: break;
  }
  session.input.typed_move_processing = true;
  session.input.free_move = move.free;
  bool played = false;
  if (move.from > 0 && move.to > 0) {
    session.GenerateGameMoves();
    bool legal = false;
    // The list counts from 1 and was filled by GenerateGameMoves just above. Only start and end
    // squares are compared, not the path of a capture.
    for (int i = 1; i <= session.tables().kvs(kGamePly) && !legal; ++i)
      legal = session.tables().record(kGamePly, i).from() == move.from && session.tables().record(kGamePly, i).to() == move.to;
    if (legal) {
      // A legal move typed with ">" is played as an ordinary one, so the free-move mark is dropped
      // before DropOnBoard runs.
      session.input.free_move = false;
      played = DropOnBoard(session, move.from, move.to);
    } else if (move.free && !session.flags.game_over) {
      play_free_move(session, move.from, move.to);
      played = true;
    }
  }
  session.input.typed_move_processing = false;
  if (!played) session.window.PlayMoveSound(1, 0);
  return {};
}

std::string TypedSetupChanged(GameSession& session, std::string_view text) {
  const TypedSetup setup = read_typed_setup(text, session.play.notation);
  switch (setup.action) {
    case TypedSetup::Action::Wait: return std::string(text);
    case TypedSetup::Action::Clear: return {};
    case TypedSetup::Action::Place: PlaceSetupPiece(session, setup.square, setup.piece); return {};
    // Typing the same bare square again cycles its piece, just as a second mouse click does.
    case TypedSetup::Action::Click: SetupSquareClickOnBoard(session, setup.square); return {};
  }
  return {};
}

}  // namespace velmora
