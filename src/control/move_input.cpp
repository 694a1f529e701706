// Drag-over, hints and click-click.
#include "control/move_input.h"

#include <algorithm>

namespace velmora {

namespace {

// The counter in DragOver passes 1, 2, 3 and then 0 rather than 4. A button held on one square
// therefore gives 1, 2, 3, 0, 1, 2, and the click-click move is tried again on every fourth event.
constexpr int kCounterWraps = 3;

// Pondering also counts as engine thinking, so it is let through here: the human may move while
// the engine thinks on his time.
bool refuse_drag(const GameSession& session, bool leave) {
  const ControllerFlags& flags = session.flags;
  if (flags.engine_thinking && !flags.pondering_now) return true;
  if (session.input.handling_drop || flags.database_busy || session.display.setup_panel_shown) return true;
  // DragOver clears req_drop further on, so a leave event has to stop here while a drop request is
  // waiting; otherwise the request would be wiped before it is used.
  if (leave && flags.req_drop) return true;
  return flags.computer_computer() || flags.game_over;
}

// A `to` of 0 stands for any end square, which turns the test into "can the piece on `from` move
// at all". The move list is counted from 1 up to and including kvs.
bool has_move(const WorkerTables& tables, int from, int to) {
  for (int i = 1; i <= tables.kvs(kGamePly); ++i)
    if (tables.record(kGamePly, i).from() == from && (to == 0 || tables.record(kGamePly, i).to() == to)) return true;
  return false;
}

// The click-click rules; the move's squares, or nullopt.
std::optional<std::pair<int, int>> click_click_move(const GameSession& session) {
  const WorkerTables& tables = session.tables();
  const int previous = session.input.previous_square;
  const int current = session.input.current_square;
  // A previous square of 0 means that no earlier click is remembered. The pair of clicked squares
  // is tried first because it names a move outright; the two fallbacks below only infer one.
  if (previous > 0 && has_move(tables, previous, current)) return std::pair{previous, current};
  std::optional<std::pair<int, int>> from_here;
  std::optional<std::pair<int, int>> to_here;
  int starting = 0;
  int ending = 0;
  // Both pairs keep the last match, which is unambiguous only when its count is 1. With the moves
  // 22-17, 22-18 and 24-20, a click on 22 finds two starts and no end and gives nothing, while a
  // click on 20 finds one end and gives 24-20.
  for (int i = 1; i <= tables.kvs(kGamePly); ++i) {
    const Move& move = tables.record(kGamePly, i);
    if (move.from() == current) ++starting, from_here = std::pair{move.from(), move.to()};
    if (move.to() == current) ++ending, to_here = std::pair{move.from(), move.to()};
  }
  if (starting == 1) return from_here;
  if (ending == 1) return to_here;
  return std::nullopt;
}

bool try_click_click(GameSession& session) {
  const std::optional<std::pair<int, int>> move = click_click_move(session);
  if (session.input.current_square <= 0)
    session.Log(" xod_click_click pr=" + std::to_string(move.has_value()) +
                " move_kuda=" + std::to_string(session.input.current_square));
  if (!move) return false;
  session.flags.req_drop = true;
  session.flags.drop_from = move->first;
  session.flags.drop_to = move->second;
  return true;
}

void show_hints(GameSession& session, const std::vector<int>& board_squares) {
  std::vector<int> display;
  for (const int square : board_squares) display.push_back(session.DisplaySquareOf(square));
  session.window.ShowHints(display);
}

}  // namespace

// An empty result has two causes: the piece on `start` can move, or there are no moves at all.
// Each start square is listed once, so 22-17, 22-18 and 24-20 give 22 and 24.
std::vector<int> hint_squares(const WorkerTables& tables, int ply, int start) {
  const int count = tables.kvs(ply);
  std::vector<int> squares;
  for (int i = 1; i <= count; ++i)
    if (tables.record(ply, i).from() == start) return squares;
  if (count == 1) return {tables.record(ply, 1).from(), tables.record(ply, 1).to()};
  for (int i = 1; i <= count; ++i) {
    const int from = tables.record(ply, i).from();
    if (std::find(squares.begin(), squares.end(), from) == squares.end()) squares.push_back(from);
  }
  return squares;
}

std::vector<int> reachable_squares(GameSession& session, int start) {
  std::vector<int> squares;
  if (session.display.board_locked || session.display.setup_panel_shown || session.flags.game_over) return squares;
  if (start < 1 || start > kSquareCount) return squares;
  const int from = session.BoardSquareOf(start);
  const int count = session.GenerateGameMoves();
  for (int i = 1; i <= count; ++i) {
    const Move& move = session.tables().record(kGamePly, i);
    const int shown = session.DisplaySquareOf(move.to());
    if (move.from() == from && std::find(squares.begin(), squares.end(), shown) == squares.end())
      squares.push_back(shown);
  }
  return squares;
}

bool DragOver(GameSession& session, int start, int over, bool leave) {
  // 1.
  if (refuse_drag(session, leave)) return false;
  // 2.
  session.GenerateGameMoves();
  if (start < 1 || start > kSquareCount || over < 1 || over > kSquareCount) {
    session.Log(" ERROR DRAGOVER 1118  =" + std::to_string(start) + " " + std::to_string(over));
    return false;
  }
  const int from = session.BoardSquareOf(start);
  const int to = session.BoardSquareOf(over);
  // 3. Click-click bookkeeping.
  BoardInputState& input = session.input;
  // The comparison must come before current_square is updated below: the first event on a new
  // square then starts at 1, and the next one reaches the 2 that triggers the click-click try.
  input.event_counter = from == input.current_square ? input.event_counter + 1 : 1;
  if (input.event_counter > kCounterWraps) input.event_counter = 0;
  // Only an event over its own start square counts as a click, so dragging across other squares
  // leaves the memory alone. The test reads req_drop before it is cleared below.
  if (to == from && !session.flags.req_drop && from != input.current_square) {
    input.previous_square = input.current_square;
    input.current_square = from;
  }
  session.flags.req_drop = false;
  if (input.event_counter == 2 && try_click_click(session)) {
    // Forgetting both squares keeps the end of this move from serving as the start of the next.
    // The result is false because the move travels as a drop request, not as an accepted drop.
    input.current_square = input.previous_square = input.event_counter = 0;
    return false;
  }
  // 4. and 5.
  const WorkerTables& tables = session.tables();
  // The start square itself is accepted when its piece has a move, so picking up a movable piece
  // brings up no hints.
  const bool accepted = has_move(tables, from, to) || (to == from && has_move(tables, from, 0));
  if (accepted) {
    if (input.hints_shown) session.window.ShowHints({});
    input.hints_shown = false;
    return true;
  }
  input.hints_shown = true;
  const std::vector<int> hints = hint_squares(tables, kGamePly, from);
  if (!hints.empty()) show_hints(session, hints);
  return false;
}

// On a newly clicked square the first event stores the square and sets the counter to 1; the
// second raises it to 2 and tries the move.
void ClickSquare(GameSession& session, int display_square) {
  DragOver(session, display_square, display_square);
  DragOver(session, display_square, display_square);
}

}  // namespace velmora
