// The game record's data: reading it, resetting it, the start position,
// the evaluation history, the stored route and the notation list.
#include "records/game_record.h"

#include <algorithm>

#include "shell/protocol_sink.h"

namespace velmora {

// A single nonzero code makes the position count as recorded, so a board whose codes are all zero
// cannot be told apart from an unused slot.
bool is_recorded(const BoardSquares& squares) {
  return std::any_of(squares.begin(), squares.end(), [](std::int8_t code) { return code != 0; });
}

// An empty string counts as blank just like " ", because the search finds nothing but spaces in
// either; a tab would count as text.
bool is_blank_move_text(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

// The pointer leads into the record itself, so clearing or overwriting the pair changes what the
// caller sees. Any side other than kWhite selects Black's half.
const BoardSquares* stored_position(const GameRecord& record, int full_move, int side) {
  if (full_move < 1 || full_move > kMaxFullMoves) return nullptr;
  const MovePair& pair = record.pairs[static_cast<std::size_t>(full_move)];
  const BoardSquares& squares = side == kWhite ? pair.before_white : pair.before_black;
  return is_recorded(squares) ? &squares : nullptr;
}

// Inside the range the view refers to the pair's own string and must not be kept across a change
// to that text.
std::string_view move_text_of(const GameRecord& record, int full_move, int side) {
  if (full_move < 1 || full_move > kMaxFullMoves) return kNoMoveText;
  const MovePair& pair = record.pairs[static_cast<std::size_t>(full_move)];
  return side == kWhite ? pair.white_text : pair.black_text;
}

// Blank White text alone is not enough, since a freshly reset game has it too. The recorded
// position before Black's half tells the two apart.
bool began_with_black(const GameRecord& record) {
  return is_blank_move_text(record.pairs[1].white_text) && is_recorded(record.pairs[1].before_black);
}

// --- The game as the repetition test sees it --------------------------

int GameRecord::FullMoveCount() const { return std::clamp(npxoda, 0, kMaxFullMoves); }

// Only halves strictly before the current one count: the current position
// is the search's ply 1, and halves after it may hold a line taken back.
const BoardSquares* GameRecord::SquaresBefore(int full_move, int side) const {
  if (full_move > npxoda) return nullptr;
  // With npxoda 5 and Black to move, White's half of pair 5 is already played and stays visible,
  // while Black's half is the current position and is hidden. With White to move, both halves of
  // pair 5 are hidden.
  if (full_move == npxoda && !(side == kWhite && colxod == kBlack)) return nullptr;
  return stored_position(*this, full_move, side);
}

// --- Reset and start --------------------------------------------------

namespace {

void set_working_position(WorkerTables& tables, const BoardSquares& squares, int side) {
  tables.position(kGamePly) = Position::FromSquares(squares);
  tables.SetSideToMove(kGamePly, side);
}

void clear_evaluations(GameRecord& record) {
  record.noxoda = 0;
  record.evaluations.fill(EvaluationEntry{});
}

void clear_move_texts(GameRecord& record) {
  for (MovePair& pair : record.pairs) {
    clear_move_text(pair.white_text);
    clear_move_text(pair.black_text);
  }
}

void clear_positions(GameRecord& record) {
  for (MovePair& pair : record.pairs) {
    pair.before_white.fill(0);
    pair.before_black.fill(0);
  }
}

// Entries above notation_count keep their old contents, so readers must stop at the count.
void start_notation_list(GameRecord& record, const BoardSquares& start, int side) {
  record.notation_count = 0;
  NotationEntry first;
  first.position = side == kWhite ? start : BoardSquares{};
  record.notation[1] = first;
  record.notation_count = 1;
  if (side == kBlack) {
    // The list keeps White's half of move 1 as an empty step, so that
    // entry a always stands for half-move a - 1.
    NotationEntry second;
    second.position = start;
    clear_move_text(second.move_text);
    second.full_move = 1;
    record.notation[2] = second;
    record.notation_count = 2;
  }
}

}  // namespace

// With new_game off, the stored positions, tags and comments survive, yet the working position and
// the notation list still go back to the standard start.
void reset_record(GameRecord& record, WorkerTables& tables, const ResetOptions& options) {
  // 1. Evaluations.
  clear_evaluations(record);
  // 2. Move texts.
  clear_move_texts(record);
  // 3. Counters and the working position.
  record.npxoda = 1;
  record.recorded_moves = 0;
  record.colxod = kWhite;
  record.last_mover = LastMover{kWhite, 0, 0};
  const BoardSquares start = Position::Initial().Squares();
  set_working_position(tables, start, kWhite);
  record.repetition_in_history = false;
  start_notation_list(record, start, kWhite);
  // 4. A new game also forgets the old game's positions and tags.
  if (options.new_game) {
    // This has to come before the start position is stored in pair 1, or it would wipe it.
    clear_positions(record);
    if (options.stamp_header) fill_header_for_new_game(record.header, options.when);
    record.pairs[1].before_white = start;
    clear_comments(record.header);
    record.header.note.clear();
  }
  // 5. The route.
  forget_route(record);
}

// Move texts, recorded_moves, evaluations and the positions of later pairs are left alone; a
// caller that wants them empty has to run reset_record first.
void store_start_position(GameRecord& record, WorkerTables& tables, const BoardSquares& position, int side) {
  MovePair& first = record.pairs[1];
  first.before_white = side == kWhite ? position : BoardSquares{};
  first.before_black = side == kBlack ? position : BoardSquares{};
  record.npxoda = 1;
  record.colxod = side;
  record.last_mover = LastMover{side, side == kWhite ? 1 : 2, 1};
  set_working_position(tables, position, side);
  start_notation_list(record, position, side);
}

// --- Evaluations, route, notation list -------------------------------

bool append_evaluation(GameRecord& record, int value, ProtocolSink& protocol) {
  const int index = record.noxoda + 1;
  // The new index is checked before noxoda changes, so a full history stays at 400 and the 401st
  // value is only logged and refused.
  if (index < 1 || index > kEvaluationEntries) {
    protocol.WriteLine(" ERROR EVAL_HISTORY noxoda=" + std::to_string(index));
    return false;
  }
  record.noxoda = index;
  record.evaluations[static_cast<std::size_t>(index)] = EvaluationEntry{value, 1};
  return true;
}

void remember_route(GameRecord& record, int full_move, int side, std::string_view route) {
  record.stored_route = StoredRoute{full_move, side, std::string(route)};
}

void forget_route(GameRecord& record) { record.stored_route = StoredRoute{}; }

bool add_notation_entry(GameRecord& record, const NotationEntry& entry, ProtocolSink& protocol) {
  const int index = record.notation_count + 1;
  if (index < 1 || index > kNotationEntries) {
    protocol.WriteLine(" ERROR NOTATION_LIST entry=" + std::to_string(index));
    return false;
  }
  record.notation[static_cast<std::size_t>(index)] = entry;
  record.notation_count = index;
  return true;
}

void rebuild_notation_list(GameRecord& record) {
  // Two entries go beyond the recorded pairs: with recorded_moves 3 the list runs to entry 8, the
  // position before Black's move 4.
  const int last = std::min(2 * record.recorded_moves + 2, kNotationEntries);
  record.notation_count = 0;
  for (int entry = 1; entry <= last; ++entry) {
    const int full_move = (entry + 1) / 2;
    // Entry 501 would need pair 251, which does not exist, so the list ends at 500 entries at
    // most.
    if (full_move > kMaxFullMoves) break;
    const MovePair& pair = record.pairs[static_cast<std::size_t>(full_move)];
    NotationEntry& out = record.notation[static_cast<std::size_t>(entry)];
    out.position = entry % 2 == 1 ? pair.before_white : pair.before_black;
    // The entry's position follows half-move entry - 1.
    const int half_move = entry - 1;
    // Entry 4 takes the position before Black's move 2 and half-move 3, which is White's text of
    // pair 2. Entry 5 takes the position before White's move 3 and half-move 4, Black's text of
    // pair 2.
    out.full_move = (half_move + 1) / 2;
    if (half_move == 0)
      out.move_text.clear();
    else
      out.move_text = std::string(move_text_of(record, out.full_move, half_move % 2 == 1 ? kWhite : kBlack));
    // Updating the count on each pass keeps it right when the loop breaks off early.
    record.notation_count = entry;
  }
}

}  // namespace velmora
