#include "records/written_move.h"

#include <algorithm>
#include <cctype>
#include <span>

#include "records/capture_route.h"

namespace velmora {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_file_letter(char c) { return c >= 'a' && c <= 'h'; }

// Lets the readers look ahead without length checks: past the end they get NUL, which is no digit,
// file letter or separator.
char at_or_nul(std::string_view text, std::size_t at) { return at < text.size() ? text[at] : '\0'; }

// A chess square at `at` ("c3"); 0 when there is none or it is a light
// square. Worked out rather than looked up: it is asked at every place of
// every game read.
int chess_square_at(std::string_view text, std::size_t at) {
  const char file = at_or_nul(text, at);
  const char row = at_or_nul(text, at + 1);
  // A digit after the row means a longer number, so "c31" holds no square.
  if (!is_file_letter(file) || row < '1' || row > '8' || is_digit(at_or_nul(text, at + 2))) return 0;
  const int column = file - 'a';
  const int rank = row - '0';
  if ((column + rank) % 2 == 0) return 0;
  // Numbers the dark squares from a1 = 1 to h8 = 32, four to a rank. For c3, column 2 and rank 3
  // give 2 * 4 + 1 + 1 = 10.
  return (rank - 1) * 4 + column / 2 + 1;
}

// A numeric square at `at`: one or two digits that are neither part of a
// longer number nor out of 1..32. Sets `length`.
int numeric_square_at(std::string_view text, std::size_t at, std::size_t& length) {
  // Looking back one character keeps a scan that starts inside "12" from taking the "2" as a
  // square.
  if (!is_digit(at_or_nul(text, at)) || (at > 0 && is_digit(text[at - 1]))) return 0;
  length = is_digit(at_or_nul(text, at + 1)) ? 2 : 1;
  if (is_digit(at_or_nul(text, at + length))) return 0;
  int number = 0;
  for (std::size_t i = 0; i < length; ++i) number = number * 10 + (text[at + i] - '0');
  return square_from_number(number);
}

// The character between start and end square: anything but a digit or a
// file letter (a blank counts, as in "c3 d4").
bool is_move_separator(char c, Notation notation) {
  // In chess notation a file letter is no separator, so "c3d4" is left to the joined reading.
  if (c == '\0' || is_digit(c)) return false;
  return notation == Notation::Numeric || !is_file_letter(c);
}

// Between the squares of a route: a mark such as ":", "x" or "-", never a
// blank, a full stop or a bracket (those end the move).
bool is_route_separator(char c, Notation notation) {
  // The cast is needed because isspace is undefined for negative values, which bytes of non-ASCII
  // text can have.
  if (c == '\0' || std::isspace(static_cast<unsigned char>(c)) || is_digit(c)) return false;
  if (std::string_view(".,;{}()[]").find(c) != std::string_view::npos) return false;
  return notation == Notation::Numeric || !is_file_letter(c);
}

// Holds the text, the place where the move begins and the readings found so far. It serves for one
// Read, since the readings are added up and not cleared.
class Reader {
 public:
  Reader(std::string_view text, std::size_t at, Notation notation) : text_(text), at_(at), notation_(notation) {}

  WrittenMoveReadings Read() {
    if (notation_ == Notation::Chess)
      ReadChess();
    else
      ReadNumeric();
    return readings_;
  }

 private:
  int SquareAt(std::size_t at, std::size_t& length) const {
    if (notation_ == Notation::Chess) {
      length = 2;
      return chess_square_at(text_, at);
    }
    return numeric_square_at(text_, at, length);
  }

  // The end square at `at` and the rest of a route after it.
  bool ReadEndAndRoute(std::size_t at, WrittenMove& move) {
    // Reads the end square, then goes on as long as a mark and another square follow. Each further
    // square pushes the previous end into the route: "c3:e5:g7" first has end e5, then route e5
    // with end g7, and length 8.
    std::size_t length = 0;
    move.end = SquareAt(at, length);
    if (move.end == 0) return false;
    std::size_t next = at + length;
    while (is_route_separator(at_or_nul(text_, next), notation_) && move.route_count < kMaxWrittenRoute) {
      std::size_t further = 0;
      const int square = SquareAt(next + 1, further);
      // A mark with no square after it is not part of the move, so `next` still stands before it
      // and the length leaves it out.
      if (square == 0) break;
      move.route[static_cast<std::size_t>(move.route_count++)] = move.end;
      move.end = square;
      next += 1 + further;
    }
    // Measured from the start of the move, not from the end square, so callers can step over the
    // whole move.
    move.length = next - at_;
    return true;
  }

  // Readings beyond the capacity of the array are dropped, so earlier ones have precedence.
  void Add(const WrittenMove& move) {
    if (readings_.count < static_cast<int>(readings_.readings.size()))
      readings_.readings[static_cast<std::size_t>(readings_.count++)] = move;
  }

  // Tries a full start square first, with and without a separator, then a bare file letter in the
  // same two ways: "c3-d4", "c3d4", "c-d4", "cd4". Readings that succeed are all kept, and the
  // legal moves decide between them.
  void ReadChess() {
    const int start = chess_square_at(text_, at_);
    if (start != 0) {
      WrittenMove separated{.start = start};
      if (is_move_separator(at_or_nul(text_, at_ + 2), notation_) && ReadEndAndRoute(at_ + 3, separated)) Add(separated);
      WrittenMove joined{.start = start};
      if (ReadEndAndRoute(at_ + 2, joined)) Add(joined);
    }
    const char file = at_or_nul(text_, at_);
    if (!is_file_letter(file)) return;
    WrittenMove file_separated{.file_only = true, .start_file = file};
    // A blank is refused after a bare file letter, though allowed after a full square; otherwise a
    // one-letter word before a square, as in "a b4", would be read as a move.
    if (is_move_separator(at_or_nul(text_, at_ + 1), notation_) && at_or_nul(text_, at_ + 1) != ' ' &&
        ReadEndAndRoute(at_ + 2, file_separated))
      Add(file_separated);
    WrittenMove file_joined{.file_only = true, .start_file = file};
    if (ReadEndAndRoute(at_ + 1, file_joined)) Add(file_joined);
  }

  void ReadNumeric() {
    std::size_t length = 0;
    const int start = numeric_square_at(text_, at_, length);
    // Four digits in a row land here too, since numeric_square_at refuses a number of more than
    // two digits.
    if (start == 0) {
      ReadFourDigits();
      return;
    }
    // For "22-18" the start takes two characters, the separator one, and the end is read from the
    // fourth; the length is 5. Without a separator there is no reading here.
    WrittenMove separated{.start = start};
    if (is_move_separator(at_or_nul(text_, at_ + length), notation_) && ReadEndAndRoute(at_ + length + 1, separated))
      Add(separated);
  }

  // "2218": start and end of two digits each, nothing between them.
  void ReadFourDigits() {
    if (at_ > 0 && is_digit(text_[at_ - 1])) return;
    for (std::size_t i = 0; i < 4; ++i)
      if (!is_digit(at_or_nul(text_, at_ + i))) return;
    // A fifth digit, like a digit before the first, makes this part of a longer number and not a
    // move.
    if (is_digit(at_or_nul(text_, at_ + 4))) return;
    const int start = square_from_number((text_[at_] - '0') * 10 + (text_[at_ + 1] - '0'));
    const int end = square_from_number((text_[at_ + 2] - '0') * 10 + (text_[at_ + 3] - '0'));
    if (start == 0 || end == 0) return;
    Add(WrittenMove{.start = start, .end = end, .length = 4});
  }

  std::string_view text_;
  std::size_t at_;
  Notation notation_;
  WrittenMoveReadings readings_;
};

char file_of(int square) { return algebraic_text(square)[0]; }

// Compares the start, or just its file when no more was written, and the end. Squares passed on
// the way are left to match_legal_move.
bool names(const WrittenMove& written, const Move& move) {
  if (written.file_only ? file_of(move.from()) != written.start_file : move.from() != written.start) return false;
  return move.to() == written.end;
}

}  // namespace

// Replaces Cyrillic letters that look like the Latin a, c, e and o, and lowers the rest byte by
// byte. Each such letter shrinks from two bytes to one, so places in the result need not match
// places in the input: 0xD0 0xA1 followed by "3" becomes "c3".
std::string normalise_move_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == 0xD0 || c == 0xD1) {
      // A lead byte at the very end is paired with 0, which matches no letter below.
      const unsigned char next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
      // а а, е е, о о, с с in lower and upper case (U+0430, 0435, 043E, 0441; U+0410, 0415, 041E, 0421).
      char latin = 0;
      if (c == 0xD0 && (next == 0xB0 || next == 0x90)) latin = 'a';
      if (c == 0xD0 && (next == 0xB5 || next == 0x95)) latin = 'e';
      if (c == 0xD0 && (next == 0xBE || next == 0x9E)) latin = 'o';
      if ((c == 0xD1 && next == 0x81) || (c == 0xD0 && next == 0xA1)) latin = 'c';
      if (latin != 0) {
        out += latin;
        // Skips the second byte of the pair; the loop itself steps over the first.
        ++i;
        continue;
      }
    }
    out += static_cast<char>(std::tolower(c));
  }
  return out;
}

namespace {

bool is_lower_letter(char c) { return c >= 'a' && c <= 'z'; }

// A dark square of the chess notation starts here, not inside a word
// ("cd4" counts by its "d4"). The as-written dialect ("c3>d4") sets up a
// board rather than writing moves.
bool chess_sign_at(std::string_view text, std::size_t at) {
  if (chess_square_at(text, at) == 0) return false;
  if (at_or_nul(text, at + 2) == kAsWrittenSeparator || (at > 0 && text[at - 1] == kAsWrittenSeparator)) return false;
  if (at == 0 || !is_lower_letter(text[at - 1])) return true;
  return is_file_letter(text[at - 1]) && (at == 1 || !is_lower_letter(text[at - 2]));
}

// "22-18", "22x15" or "22:15" starts here. Results ("1-0", "1-1",
// "1/2-1/2") and move numbers are no moves.
bool numeric_sign_at(std::string_view text, std::size_t at) {
  if (at > 0 && (text[at - 1] == '/' || is_lower_letter(text[at - 1]))) return false;
  std::size_t from_length = 0;
  const int from = numeric_square_at(text, at, from_length);
  if (from == 0) return false;
  const char separator = at_or_nul(text, at + from_length);
  if (separator != '-' && separator != 'x' && separator != ':') return false;
  std::size_t to_length = 0;
  const std::size_t to_at = at + from_length + 1;
  const int to = numeric_square_at(text, to_at, to_length);
  const char after = at_or_nul(text, to_at + to_length);
  return to != 0 && to != from && after != '/' && after != '.' && !is_lower_letter(after);
}

}  // namespace

std::optional<Notation> NotationSigns::notation() const {
  if (chess == numeric) return std::nullopt;
  return chess > numeric ? Notation::Chess : Notation::Numeric;
}

NotationSigns count_notation_signs(std::string_view text, int enough) {
  NotationSigns signs;
  for (std::size_t at = 0; at < text.size() && signs.chess < enough && signs.numeric < enough; ++at) {
    if (chess_sign_at(text, at))
      ++signs.chess;
    else if (numeric_sign_at(text, at))
      ++signs.numeric;
  }
  return signs;
}

WrittenMoveReadings read_written_move(std::string_view text, std::size_t at, Notation notation) {
  return Reader(text, at, notation).Read();
}

std::optional<AsWrittenMove> read_as_written_move(std::string_view text, std::size_t at, Notation notation) {
  std::size_t start_length = 0;
  // The place of the separator tells how long the start is. Two characters are tried first; a
  // start of one character is accepted in numeric notation only.
  if (at_or_nul(text, at + 2) == kAsWrittenSeparator)
    start_length = 2;
  else if (notation == Notation::Numeric && at_or_nul(text, at + 1) == kAsWrittenSeparator)
    start_length = 1;
  else
    return std::nullopt;
  const std::size_t end_at = at + start_length + 1;
  std::size_t end_length = 2;
  // The end is one character long when a blank or the end of the text follows it, otherwise two.
  if (at_or_nul(text, end_at + 1) == ' ' || at_or_nul(text, end_at + 1) == '\0') end_length = 1;
  AsWrittenMove move;
  move.start = square_from_text(text.substr(at, start_length));
  // When the separator is the last character there is no end square, and the 0 leads to the empty
  // result below.
  move.end = end_at < text.size() ? square_from_text(text.substr(end_at, end_length)) : 0;
  move.length = start_length + 1 + end_length;
  if (move.start == 0 || move.end == 0) return std::nullopt;
  return move;
}

// Goes through the moves on the outside and the readings within, so the order of the records
// decides when several moves fit. Without a written route, captures that share start and end
// cannot be told apart, and the first is taken.
std::optional<MatchedMove> match_legal_move(const WorkerTables& tables, int ply, const WrittenMoveReadings& readings) {
  if (readings.count == 0) return std::nullopt;
  const int moves = std::min(tables.kvs(ply), kMaxMoveRecords);
  const bool captures = tables.count(ply).capture_count >= 1;
  // Records are numbered from 1, and the same number is handed back in the result.
  for (int i = 1; i <= moves; ++i) {
    const Move& move = tables.record(ply, i);
    for (int r = 0; r < readings.count; ++r) {
      const WrittenMove& written = readings.readings[static_cast<std::size_t>(r)];
      if (!names(written, move)) continue;
      if (written.route_count > 0) {
        const std::span<const int> route(written.route.data(), static_cast<std::size_t>(written.route_count));
        // A written route can fit only where the side has a capture. It is checked against the
        // position at this ply, before the move is made.
        if (!captures || !route_fits(move, tables.position(ply), route)) continue;
      }
      // The length belongs to the reading that matched, as readings of the same text can differ in
      // length.
      return MatchedMove{i, written.length};
    }
  }
  return std::nullopt;
}

}  // namespace velmora
