// The drop handler and the end of the human's move.
#include "control/human_move.h"

#include <vector>

#include "control/clock_control.h"
#include "control/engine_turn.h"
#include "control/game_end.h"
#include "search/search_progress.h"

namespace velmora {

namespace {

constexpr int kSelectMoveEntry = 280;  // "      Please, select move!"
constexpr int kFirstOfferMove = 3;
constexpr std::size_t kTitleCharacters = 5;
// A game holds at most this many half-moves: forced moves cannot run on longer.
constexpr int kMostForcedMoves = kMaxHalfMoves;

// Clears the drop-in-progress mark however the drop ends.
class DropGuard {
 public:
  explicit DropGuard(GameSession& session) : session_(session) {
    session_.input.handling_drop = true;
    session_.flags.move_execution_running = true;
    session_.menus.new_game_enabled = false;
  }
  ~DropGuard() {
    session_.input.handling_drop = false;
    session_.flags.move_execution_running = false;
    session_.menus.new_game_enabled = true;
  }
  DropGuard(const DropGuard&) = delete;
  DropGuard& operator=(const DropGuard&) = delete;

 private:
  GameSession& session_;
};

// The route of a capture as the candidate list shows it: each captured
// piece with the capture separator before it.
std::string route_text(const Move& move, Notation notation) {
  std::string route;
  for (int i = 0; i < move.captured_count(); ++i) route += CaptureSeparator(notation) + square_text(move.captured(i), notation);
  return route;
}

void log_unmatched_drop(GameSession& session, int from, int to, int legal_moves) {
  session.Log(" ERROR DRAGDROP 1287  kol_moves=0 " + std::to_string(legal_moves) + " from=" + std::to_string(from) +
              " to=" + std::to_string(to));
  session.Log(" -->vyv_d gl=" + std::to_string(kGamePly) + " colxod=" + std::to_string(session.side_to_move()));
  for (const std::string& line : BoardRows(session.board())) session.Log(line);
}

// Step 5 of the drop: which of several captures with the same start and
// end square the user means. Returns 0 when he chose none.
int choose_capture(GameSession& session, const std::vector<int>& candidates) {
  const WorkerTables& tables = session.tables();
  const Notation notation = session.play.notation;
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const Move& move = tables.record(kGamePly, candidates[i]);
    lines.push_back(std::to_string(i + 1) + "- " + square_text(move.from(), notation) + route_text(move, notation) +
                    CaptureSeparator(notation) + square_text(move.to(), notation));
  }
  const int chosen = session.window.ChooseAmong(session.Text(kSelectMoveEntry), lines);
  if (chosen < 0 || chosen >= static_cast<int>(candidates.size())) return 0;
  const int index = candidates[static_cast<std::size_t>(chosen)];
  // The game file and the protocol show the chosen route.
  remember_route(session.record(), session.record().npxoda, session.side_to_move(),
                 route_text(tables.record(kGamePly, index), notation));
  return index;
}

// Records the human's half-move and reports it. Returns false when the
// record refused it.
bool record_human_half_move(GameSession& session, int index) {
  GameRecord& record = session.record();
  const int side = record.colxod;
  const int completed_move = record.npxoda;
  if (!session.RecordHalfMove(index)) return false;
  AfterHalfMove(session, DescribeHalfMove(session, completed_move, side));
  AddFischerIncrement(session, side);
  return true;
}

// In Player - Player with Autocapture every forced move is played at once.
void play_forced_moves(GameSession& session) {
  for (int played = 0; played < kMostForcedMoves; ++played) {
    if (session.flags.game_over || session.GenerateGameMoves() != 1) return;
    if (!record_human_half_move(session, 1)) return;
  }
}

// A ponder search runs: the human's move either is the predicted one (the
// search goes on as the engine's real search) or not (it stops).
void settle_ponder_search(GameSession& session, int index) {
  ControllerFlags& flags = session.flags;
  MakeMoveRecord(session.tables(), kGamePly, index);
  const bool hit = session.tables().position(kGamePly + 1).SameSquares(session.ponder_position);
  if (hit) {
    session.ponder_hit = true;
    flags.ponder_miss = false;
  } else {
    flags.ponder_miss = true;
    session.engine().RequestStop();
  }
}

// After a hit the search thinks within the engine's time from now on.
void time_ponder_search(GameSession& session) {
  if (session.options.fixed_depth > 0) return;
  const int engine_side = session.side_to_move();
  const std::int64_t budget = EngineThinkingTime(session, engine_side);
  SearchState& state = session.engine().state();
  state.analysis = false;
  state.clock = DecisionClock{std::chrono::steady_clock::now(), budget};
  if (session.time.game_clock_mode) state.clock.clock_remaining_ms = session.clocks.RemainingOf(engine_side);
}

}  // namespace

void EndOfHumanMove(GameSession& session, int index) {
  ControllerFlags& flags = session.flags;
  // 2.
  session.window.SetApplicationTitle("Velmora");
  session.display.board_locked = true;
  // 3. Pondering: hit or miss; the move itself.
  const bool pondering = flags.ponder_on && flags.pondering_now;
  if (pondering) settle_ponder_search(session, index);
  // Without a ponder search under way there is nothing to settle: the
  // engine starts afresh on the real position.
  if (!pondering) flags.ponder_on = false;
  if (!record_human_half_move(session, index)) {
    session.display.board_locked = false;
    return;
  }
  if (pondering && session.ponder_hit && !flags.game_over) {
    // The ponder search is now the engine's real search: no further drop.
    flags.pondering_now = false;
    flags.engine_thinking = true;
    time_ponder_search(session);
  }
  if (!flags.ponder_on && !flags.player_player() && !flags.engine_thinking && !flags.game_over &&
      session.engine_plays(session.side_to_move()))
    flags.engine_to_move = true;
  if (flags.game_over) return;
  // 4.
  session.display.board_locked = false;
  session.menus.undo_enabled = true;
  if (flags.player_player() && session.play.autocapture) play_forced_moves(session);
  const bool against_engine = !flags.player_player() && !flags.computer_computer();
  session.menus.offer_draw_enabled = against_engine && !flags.game_over && session.record().npxoda >= kFirstOfferMove;
}

void Drop(GameSession& session, int display_from, int display_to) {
  DropOnBoard(session, session.BoardSquareOf(display_from), session.BoardSquareOf(display_to));
}

bool DropOnBoard(GameSession& session, int from, int to) {
  ControllerFlags& flags = session.flags;
  // 1.
  if (flags.database_busy || session.input.handling_drop || flags.setup_mode || flags.game_over ||
      flags.computer_computer())
    return false;
  if (flags.engine_thinking && !flags.pondering_now) return false;
  DropGuard guard(session);
  // 2.
  if (from < 1 || from > kSquareCount || to < 1 || to > kSquareCount) {
    session.Log(" ERROR DRAGDROP 1117  =" + std::to_string(from) + " " + std::to_string(to));
    return false;
  }
  const int count = session.GenerateGameMoves();
  const WorkerTables& tables = session.tables();
  // 4. The legal moves from `from` to `to` (only a king's capture returns
  //    to its own square).
  std::vector<int> candidates;
  for (int i = 1; i <= count; ++i)
    if (tables.record(kGamePly, i).from() == from && tables.record(kGamePly, i).to() == to) candidates.push_back(i);
  // 3.
  if (candidates.empty() && from == to) {
    session.input.hints_shown = true;
    return false;
  }
  if (candidates.empty()) {
    log_unmatched_drop(session, from, to, count);
    return false;
  }
  // 5.
  const int index = candidates.size() == 1 ? candidates.front() : choose_capture(session, candidates);
  if (index == 0) return false;
  // 6.
  const int side = session.side_to_move();
  GivePeriodBonus(session, side, session.record().npxoda);
  const MoveTextResult text = move_text(session.tables(), kGamePly, index, session.play.notation);
  session.window.SetApplicationTitle(text.text.substr(0, kTitleCharacters));
  EndOfHumanMove(session, index);
  if (flags.game_over) return true;
  flags.clock_running = true;
  // 7. The engine answers unless its ponder search already does.
  const bool ponder_answers = session.ponder_hit && !flags.ponder_result_ready;
  if (!flags.player_player() && !flags.req_undo && !ponder_answers && session.engine_plays(session.side_to_move()))
    flags.engine_to_move = true;
  // 8.
  session.menus.undo_enabled = true;
  return true;
}

}  // namespace velmora
