/*
 * Works out the path of a capture and uses it to tell apart captures with equal start and end.
 * Geometry helpers turn square numbers into file and row; from them come the landing squares of a
 * capture and the check of a written route. For writing, a stored text is parsed, its move is
 * found by generating and playing the legal moves on the scratch plies, and the route is added
 * only where start and end leave the capture in doubt.
 */
#include "records/capture_route.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "rules/move_execution.h"
#include "rules/move_generation.h"

namespace velmora {
namespace {

// File 0..7 (a..h) and row 1..8 of a square; squares 1..32 row by row
// from White's side, four dark squares a row.
struct Coordinates {
  int file = 0;
  int row = 0;
};

// Rows with an even number begin on file b, hence the shift by one: square 22 is row 6, place 1,
// so file 3, which is d6.
Coordinates coordinates_of(int square) {
  const int row = (square - 1) / 4 + 1;
  const int place = (square - 1) % 4;
  return {place * 2 + (row % 2 == 0 ? 1 : 0), row};
}

// The inverse of coordinates_of: file 3, row 6 gives 22 again. Zero stands for a place off the
// board or a light square, and callers use it to detect the edge.
int square_at(int file, int row) {
  if (file < 0 || file > 7 || row < 1 || row > 8 || (file + row) % 2 == 0) return 0;
  return (row - 1) * 4 + file / 2 + 1;
}

int sign(int value) { return (value > 0) - (value < 0); }

// The test for unequal files also rules out a square paired with itself.
bool on_one_diagonal(Coordinates a, Coordinates b) {
  return a.file != b.file && std::abs(a.file - b.file) == std::abs(a.row - b.row);
}

// Where a piece that jumped `captured` coming from `from` lands so that it
// can take `next`: on the way straight on, the square just beyond;
// otherwise the square of its way from which `next` lies on a diagonal.
int landing_before(int from, int captured, int next) {
  // The captured piece must lie on a diagonal from the start square, so that both direction signs
  // are nonzero and the loop below runs off the board at the latest. A king from a1 over d4 with
  // g5 next tries e5, which shares no diagonal with g5, then f6, which does, and f6 is returned.
  const Coordinates f = coordinates_of(from);
  const Coordinates c = coordinates_of(captured);
  const Coordinates n = coordinates_of(next);
  const int df = sign(c.file - f.file);
  const int dr = sign(c.row - f.row);
  const int beyond = square_at(c.file + df, c.row + dr);
  for (int step = 1;; ++step) {
    const int file = c.file + df * step;
    const int row = c.row + dr * step;
    const int square = square_at(file, row);
    if (square == 0) return beyond;
    const Coordinates q{file, row};
    if (sign(n.file - q.file) == df && sign(n.row - q.row) == dr && on_one_diagonal(q, n)) return beyond;
    if (on_one_diagonal(q, n)) return square;
  }
}

}  // namespace

std::vector<int> landing_squares(const Move& capture) {
  std::vector<int> landings;
  int at = capture.from();
  const int count = capture.captured_count();
  // The last captured piece is left out because the landing after it is the end square, which the
  // move already holds. A single capture therefore gives an empty list.
  for (int i = 0; i + 1 < count; ++i) {
    at = landing_before(at, capture.captured(i), capture.captured(i + 1));
    landings.push_back(at);
  }
  return landings;
}

bool route_fits(const Move& capture, const Position& before, std::span<const int> written) {
  const int count = capture.captured_count();
  if (count == 0) return false;
  std::vector<bool> taken(static_cast<std::size_t>(count), false);
  // A piece already taken is no longer found, yet it still stands in the position before the move,
  // so crossing it a second time makes the route fail.
  auto capture_index = [&](int square) {
    for (int i = 0; i < count; ++i)
      if (capture.captured(i) == square && !taken[static_cast<std::size_t>(i)]) return i;
    return -1;
  };
  // The moving piece has left its start square, so the route may cross it or end there although
  // the position still shows it occupied.
  auto passable = [&](int square) { return square == capture.from() || before[square] == kEmpty; };

  // With nothing written, the list is just start and end, and a single straight leg has to take
  // all the pieces.
  std::vector<int> points{capture.from()};
  points.insert(points.end(), written.begin(), written.end());
  points.push_back(capture.to());
  int taken_count = 0;
  for (std::size_t leg = 0; leg + 1 < points.size(); ++leg) {
    const int a = points[leg];
    const int b = points[leg + 1];
    if (a < 1 || a > kSquareCount || b < 1 || b > kSquareCount || !passable(b)) return false;
    const Coordinates from = coordinates_of(a);
    const Coordinates to = coordinates_of(b);
    if (!on_one_diagonal(from, to)) return false;
    const int df = sign(to.file - from.file);
    const int dr = sign(to.row - from.row);
    int taken_on_leg = 0;
    // Walks the squares strictly between the two points; the landing square itself was tested
    // above. One leg may take several pieces, which is why landings on a straight line can be left
    // out.
    for (int step = 1; from.file + df * step != to.file; ++step) {
      const int square = square_at(from.file + df * step, from.row + dr * step);
      const int index = capture_index(square);
      if (index >= 0) {
        taken[static_cast<std::size_t>(index)] = true;
        ++taken_on_leg;
      } else if (!passable(square)) {
        return false;
      }
    }
    // A leg without a capture is refused, so a written square that merely splits an empty stretch
    // does not fit.
    if (taken_on_leg == 0) return false;
    taken_count += taken_on_leg;
  }
  return taken_count == count;
}

// Takes any single character as separator and ignores what follows the end square. In "9-13" the
// start is one character long, the separator is at index 1 and the end begins at index 2. Text
// that breaks off or has no square where one is due returns both squares as 0, so ok() is false.
StoredMoveText parse_stored_move_text(std::string_view text) {
  StoredMoveText parsed;
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  // A square is a letter and a digit, or one or two digits.
  auto square_length = [&](std::size_t at) -> std::size_t {
    if (at >= text.size()) return 0;
    if (std::isalpha(static_cast<unsigned char>(text[at])))
      return at + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[at + 1])) ? 2 : 0;
    if (!std::isdigit(static_cast<unsigned char>(text[at]))) return 0;
    return at + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[at + 1])) ? 2 : 1;
  };
  const std::size_t start_length = square_length(0);
  if (start_length == 0 || start_length + 1 >= text.size()) return parsed;
  const std::size_t end_length = square_length(start_length + 1);
  if (end_length == 0) return parsed;
  parsed.start = square_from_text(text.substr(0, start_length));
  parsed.separator = text[start_length];
  parsed.end = square_from_text(text.substr(start_length + 1, end_length));
  return parsed;
}

std::optional<PlayedMove> find_played_move(WorkerTables& tables, const BoardSquares& before, int side, int start,
                                           int end, const BoardSquares* after) {
  constexpr int ply = kScratchPly;
  tables.position(ply) = Position::FromSquares(before);
  tables.SetSideToMove(ply, side);
  GenerateMoveRecords(tables, ply, side);
  const int moves = std::min(tables.kvs(ply), kMaxMoveRecords);
  std::optional<PlayedMove> played;
  int sharing = 0;
  for (int i = 1; i <= moves; ++i) {
    const Move& move = tables.record(ply, i);
    if (move.from() != start || move.to() != end) continue;
    ++sharing;
    // Once the move is found the loop goes on only to count the others with this start and end;
    // they need not be played.
    if (played.has_value()) continue;
    MakeMoveRecord(tables, ply, i);
    // Playing the move leaves its result on the next ply, where it is compared with the recorded
    // board. With no board to compare, the first move with this start and end is accepted.
    if (after == nullptr || tables.position(ply + 1).SameSquares(*after)) played = PlayedMove{move, false};
  }
  if (played.has_value()) played->ambiguous = sharing >= 2 && tables.count(ply).capture_count >= 1;
  return played;
}

// A capture from c3 over d4 and d6 to c7 turns on e5, so with ":" as separator it reads
// "c3:e5:c7".
std::string route_text(const Move& capture, char separator, Notation notation) {
  std::string text = square_text(capture.from(), notation);
  for (int landing : landing_squares(capture)) text += separator + square_text(landing, notation);
  return text + separator + square_text(capture.to(), notation);
}

std::string move_text_core(std::string_view stored_text) {
  std::string core;
  for (char c : stored_text) {
    // The cast is needed because plain char may be signed, and such a byte would then compare as
    // negative and never match.
    if (static_cast<unsigned char>(c) >= 0x80) break;  // the marker
    if (c != ' ') core += c;
  }
  return core;
}

// Empty or blank text counts as chess notation.
Notation notation_of_move_text(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first != std::string_view::npos && std::isdigit(static_cast<unsigned char>(text[first])) ? Notation::Numeric
                                                                                                  : Notation::Chess;
}

std::string written_half_move(WorkerTables& tables, std::string_view stored_text, const BoardSquares& before, int side,
                              const BoardSquares* after) {
  const std::string core = move_text_core(stored_text);
  const StoredMoveText parsed = parse_stored_move_text(core);
  // Quiet moves, moves taken as written and unreadable texts need no route, so they return before
  // any moves are generated.
  if (!parsed.ok() || parsed.separator == kQuietSeparator || parsed.separator == kAsWrittenSeparator) return core;
  const std::optional<PlayedMove> played = find_played_move(tables, before, side, parsed.start, parsed.end, after);
  // If no legal move leads to the recorded position, the text is kept as stored rather than given
  // a guessed route.
  if (!played.has_value() || !played->ambiguous) return core;
  return route_text(played->move, parsed.separator, notation_of_move_text(core));
}

}  // namespace velmora
