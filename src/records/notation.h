// How squares, moves and positions are written as text and read back:
// numeric notation (1..32, counted from Black's side: 1 = b8, 32 = g1) and
// chess notation (a1..h8), move texts, and the FEN-style position text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "rules/position.h"
#include "rules/worker_tables.h"

namespace velmora {

// The user's choice of notation (the "Chess_note" setting, on by default).
enum class Notation { Numeric, Chess };
inline constexpr Notation kDefaultNotation = Notation::Chess;

// Move separators.
inline constexpr char kQuietSeparator = '-';
inline constexpr char kChessCaptureSeparator = ':';
inline constexpr char kNumericCaptureSeparator = 'x';
inline constexpr char kAsWrittenSeparator = '>';  // a move taken as written, not matched

inline char CaptureSeparator(Notation notation) {
  return notation == Notation::Chess ? kChessCaptureSeparator : kNumericCaptureSeparator;
}

// The name of square `index` (1..32) in the given notation; empty for 0
// and for any index off the board.
std::string square_text(int index, Notation notation);
// The algebraic name whatever the notation; a single space off the board.
std::string algebraic_text(int index);
// The numeric name of square `index` as a number; 0 off the board.
int square_number(int index);
// The square whose numeric name is n; 0 when n is not 1..32.
int square_from_number(int n);
// The square named by the first two characters of `text`, looked up among
// the numeric names, then the algebraic ones (exact, case-sensitive);
// 0 when neither matches.
int square_from_text(std::string_view text);
// The numeric name of the square named by the first two characters.
std::string to_numeric_text(std::string_view text);
// The algebraic name of the square whose number is the first two
// characters; text that is not a number is taken as number 1.
std::string to_algebraic_text(std::string_view text);

struct MoveTextResult {
  std::string text;  // from, separator, to; no marker
  int start = 0;
  int end = 0;
};

// The text of entry `move_number` of the move list of `ply`, in whichever
// form the list was generated last. For a successor entry the move record
// of the same number is completed from the entry (code, start, end and the
// captured squares). An entry number outside the list gives an empty result.
MoveTextResult move_text(WorkerTables& tables, int ply, int move_number, Notation notation);

// "W:W29,30,...:B1,2,..." with "K" before kings and a final full stop;
// squares always in numeric notation, in index order.
std::string position_to_fen(const Position& position, int side);
inline std::string position_to_fen(const WorkerTables& tables, int ply, int side) {
  return position_to_fen(tables.position(ply), side);
}

struct FenResult {
  bool ok = false;
  Position position = Position::Empty();
  int side = kWhite;
  std::string error;  // why the text was refused
};

// Reads a position text. Accepts either letter case, numeric or algebraic
// squares, "K" before kings, PDN square ranges ("1-12"), the two sections
// in either order and an optional final full stop. Anything else, and a
// position that fails `position_problem`, is refused with a reason and no
// position.
FenResult fen_to_position(std::string_view text);

// The check every position read from outside passes before it is used
// (command line, FEN tags of game files, the set-up panel): at most 12
// pieces a side, and no man on the row where it would have been crowned.
// Returns why the position cannot arise in a game; nullopt when it can.
// Whether both sides still have pieces is left to the caller: a finished
// position is sound, but no game starts from it.
inline constexpr int kMostPiecesOfASide = 12;
std::optional<std::string> position_problem(const Position& position);

// The Latin transliteration of a name written in Cyrillic (UTF-8 in and
// out), shown wherever names are displayed in a language other than Russian.
std::string transliterate_name(std::string_view text);

}  // namespace velmora
