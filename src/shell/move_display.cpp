// Retracing a capture's route and building the steps of the move display.
#include "shell/move_display.h"

#include <algorithm>

#include "rules/geometry.h"

namespace velmora {

namespace {

// Enough for any real route; only a corrupt move could need more.
constexpr int kMostRetracingSteps = 200000;

struct Retracing {
  const BoardSquares& board;
  const std::vector<int>& captured;
  bool king = false;
  int to = 0;
  std::vector<bool> taken;
  std::vector<int> route;
  int steps = 0;

  int piece_on(int square) const { return board[static_cast<std::size_t>(square - 1)]; }

  bool is_captured(int square, int& which) const {
    for (std::size_t i = 0; i < captured.size(); ++i)
      if (captured[i] == square && !taken[i]) {
        which = static_cast<int>(i);
        return true;
      }
    return false;
  }

  // Every square the piece on `from` can reach after jumping one of the
  // captured pieces still standing, then the rest of the route from there.
  // Captured pieces stay on the board until the move ends, so they block.
  bool Continue(int from) {
    if (++steps > kMostRetracingSteps) return false;
    if (route.size() == captured.size()) return from == to;
    for (int direction = 1; direction <= 4; ++direction) {
      int square = Neighbour[from][direction];
      while (king && square != 0 && piece_on(square) == kEmpty) square = Neighbour[square][direction];
      int which = 0;
      if (square == 0 || !is_captured(square, which)) continue;
      taken[static_cast<std::size_t>(which)] = true;
      for (int landing = Neighbour[square][direction]; landing != 0 && piece_on(landing) == kEmpty;
           landing = Neighbour[landing][direction]) {
        route.push_back(landing);
        if (Continue(landing)) return true;
        route.pop_back();
        if (!king) break;
      }
      taken[static_cast<std::size_t>(which)] = false;
    }
    return false;
  }
};

}  // namespace

std::vector<int> capture_landings(const BoardSquares& before, int from, int to, const std::vector<int>& captured) {
  const auto valid = [](int square) { return square >= 1 && square <= kSquareCount; };
  if (captured.empty() || !valid(from) || !valid(to) ||
      !std::all_of(captured.begin(), captured.end(), valid))
    return {};
  // The moving piece has left its square: a king may pass over it again.
  BoardSquares board = before;
  const int piece = board[static_cast<std::size_t>(from - 1)];
  board[static_cast<std::size_t>(from - 1)] = kEmpty;
  Retracing retracing{board, captured, IsKing(piece), to, std::vector<bool>(captured.size(), false), {}, 0};
  if (!retracing.Continue(from)) return {};
  return retracing.route;
}

std::vector<MoveDisplayFrame> move_display_frames(const PlayedMove& move) {
  const auto at = [](int square) { return static_cast<std::size_t>(square - 1); };
  const int pause = move.two_humans ? 0 : kMoveDisplayPauseMs;
  const bool sound = !move.two_humans;
  std::vector<MoveDisplayFrame> frames;
  if (move.from < 1 || move.from > kSquareCount || move.to < 1 || move.to > kSquareCount) return frames;
  const int piece = move.before[at(move.from)];
  if (piece == kEmpty) return frames;
  const int side = piece > 0 ? kWhite : kBlack;

  // 1. The piece leaves its square.
  BoardSquares squares = move.before;
  squares[at(move.from)] = kEmpty;
  frames.push_back({squares, pause, sound});

  // 2. It visits each square it lands on between captures.
  std::vector<int> landings = capture_landings(move.before, move.from, move.to, move.captured);
  if (!landings.empty()) landings.pop_back();  // the destination comes next
  if (landings.size() > kMostShownLandings) landings.resize(kMostShownLandings);
  for (const int landing : landings) {
    BoardSquares visit = squares;
    visit[at(landing)] = static_cast<std::int8_t>(piece);
    frames.push_back({visit, pause, sound});
  }

  // 3. It arrives, crowned on the far row.
  squares[at(move.to)] = static_cast<std::int8_t>(IsKing(piece) ? piece : PromotionCode(side, move.to));
  frames.push_back({squares, pause, sound});

  // 4. The captured pieces go one by one.
  for (const int captured : move.captured) {
    if (captured < 1 || captured > kSquareCount || captured == move.to) continue;
    squares[at(captured)] = kEmpty;
    frames.push_back({squares, pause, sound});
  }
  // Between two humans the move clicks once, when it is complete.
  if (move.two_humans) frames.back().sound = true;
  return frames;
}

}  // namespace velmora
