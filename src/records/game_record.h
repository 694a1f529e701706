// The one current game: its tags, the moves played with the position
// before each half-move, the counters that say where the board stands,
// the engine's evaluation history, the stored capture route and the
// half-move list of the notation view. Owned by the game session, reset
// for every game, never reallocated.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "records/game_header.h"
#include "records/notation.h"
#include "rules/move_execution.h"
#include "rules/position.h"

namespace velmora {

class ProtocolSink;

// Capacities. Every index is checked against them before it is used. A
// game read from a file is kept whole up to 1500 full moves, far beyond
// any game played (the own game file holds 150, see move_file.h).
inline constexpr int kMaxFullMoves = 1500;                     // move pairs 1..1500
inline constexpr int kMaxHalfMoves = 2 * kMaxFullMoves;         // 3000 move texts
inline constexpr int kEvaluationEntries = 400;                  // noxoda 1..400
inline constexpr int kNotationEntries = 2 * kMaxFullMoves + 2;  // entries 1..3002
static_assert(kCommentSlots == kMaxHalfMoves + 1, "a comment slot for every half-move and one before the first");
// A game played on the board ends in a draw with White's 250th move.
inline constexpr int kMostPlayedHalfMoves = 500;

// The game is played on this ply of the game's worker tables (the
// "working position"); ply 0 and the plies above belong to the search.
inline constexpr int kGamePly = 1;

// An unused move text.
inline constexpr std::string_view kNoMoveText = " ";
inline void clear_move_text(std::string& text) { text.assign(1, ' '); }

// One full move: both move texts and the position before each half.
// A position of 32 zero bytes means the half-move is not recorded.
struct MovePair {
  std::string white_text{kNoMoveText};
  std::string black_text{kNoMoveText};
  BoardSquares before_white{};
  BoardSquares before_black{};
};

// The side to move after the last recorded half-move; going to the end of
// the game and the own game file restore it.
struct LastMover {
  int side = kWhite;
  int half_index = 0;  // 1 White to move, 2 Black to move
  int full_move = 0;   // npxoda at that moment
};

// The engine's evaluation after one of its moves.
struct EvaluationEntry {
  std::int32_t value = 0;
  std::uint8_t valid = 0;  // 1 when the entry holds an engine evaluation
};

// The route of the last ambiguous capture the user picked from a list;
// the writers and the protocol put it between start and end square.
struct StoredRoute {
  int full_move = 0;  // 0: none
  int side = 0;
  std::string route;
};

// One entry of the half-move list the notation view steps through:
// entry a holds the position before White's move (a + 1) / 2 for odd a,
// before Black's move a / 2 for even a, and the text of half-move a - 1.
struct NotationEntry {
  BoardSquares position{};
  std::string move_text;
  int full_move = 0;
};

struct GameRecord final : GameHistory {
  GameHeader header;
  std::array<MovePair, kMaxFullMoves + 1> pairs{};  // index 0 unused

  int npxoda = 1;          // the full move the side to move plays next
  int recorded_moves = 0;  // the last full move of the recorded line
  int noxoda = 0;          // index of the evaluation history
  int colxod = kWhite;     // the side to move of the game
  LastMover last_mover;

  std::array<EvaluationEntry, kEvaluationEntries + 1> evaluations{};  // index 0 unused
  StoredRoute stored_route;

  std::array<NotationEntry, kNotationEntries + 1> notation{};  // index 0 unused
  int notation_count = 0;

  // Set while a half-move is being recorded: a nested event loop must not
  // start a second recording.
  bool recording = false;
  // Set when the repetition test found the third occurrence in this game.
  bool repetition_in_history = false;

  // The repetition test sees the positions that came strictly before the
  // current one: the current position itself is ply 1 of the search.
  int FullMoveCount() const override;
  const BoardSquares* SquaresBefore(int full_move, int side) const override;
  void MarkRepetitionFound() override { repetition_in_history = true; }
};

// --- Reading the record -----------------------------------------------

bool is_recorded(const BoardSquares& squares);
bool is_blank_move_text(std::string_view text);

// The stored position before the half-move of `side` in pair `full_move`;
// nullptr when the pair lies outside 1..250 or the half is not recorded.
const BoardSquares* stored_position(const GameRecord& record, int full_move, int side);
// The move text of `side` in pair `full_move`; " " outside 1..250.
std::string_view move_text_of(const GameRecord& record, int full_move, int side);

// The half-move number of `side`'s move in pair `full_move` (White's move
// k is 2k - 1, Black's 2k), which also numbers the comment slots.
inline int half_move_number(int full_move, int side) { return side == kWhite ? 2 * full_move - 1 : 2 * full_move; }

// A game that began with Black keeps White's text of pair 1 blank.
bool began_with_black(const GameRecord& record);

inline const std::string& comment_of(const GameRecord& record, int half_move) {
  return comment_of(record.header, half_move);
}

// --- Changing the record ----------------------------------------------

struct ResetOptions {
  // A new game (as opposed to reading a game file, which fills the
  // positions and the tags itself).
  bool new_game = true;
  // Stamp the tags for the new game; off while a games file is imported
  // or an analysis run fills games.
  bool stamp_header = true;
  Timestamp when = local_now();
};

// Empties the record for a new game: moves, evaluations, counters, route,
// and for a new game also the positions, comments, diagram marks and tags.
// The working position becomes the standard start, White to move.
void reset_record(GameRecord& record, WorkerTables& tables, const ResetOptions& options = {});

// Makes `position` the game's start with `side` to move: the position
// before the first half-move of that side, npxoda 1.
void store_start_position(GameRecord& record, WorkerTables& tables, const BoardSquares& position, int side);

struct HalfMoveOptions {
  // Make the move on the working position and pass the turn. Off: the
  // half-move is recorded, the board and the side to move are the caller's.
  bool play = true;
  Notation notation = kDefaultNotation;
  bool taken_as_written = false;  // separator ">": read from a file as written
  std::string_view marker = " ";  // "±" for a move just stored in the opening book
};

// Records move `n` of the game ply's move list (generated by the caller)
// as the next half-move. A half-move recorded before the end of the
// recorded line replaces the rest of that line. Returns false, with a
// protocol line, when it cannot be recorded.
bool record_half_move(GameRecord& record, WorkerTables& tables, int n, const HalfMoveOptions& options,
                      ProtocolSink& protocol);

struct TakeBackResult {
  bool taken = false;  // false: nothing to take back, Undo is to be disabled
  int full_move = 0;   // the pair of the half-move taken back
  int side = 0;        // the side that had played it
  // The pair lay at or beyond the recorded end: its cell of the moves grid
  // (for White's move the whole row) is to be blanked.
  bool blank_grid_cell = false;
  int grid_column = 0;  // the grid column to select: 1 White to move, 2 Black
};

// Takes back one half-move: the working position becomes the stored
// position before it. The moves ahead stay stored for Repeat move.
TakeBackResult take_back_half_move(GameRecord& record, WorkerTables& tables, ProtocolSink& protocol);

enum class ButtonChange { Keep, Enable, Disable };

struct NavigationResult {
  bool moved = false;
  ButtonChange repeat = ButtonChange::Keep;
  ButtonChange undo = ButtonChange::Keep;
};

// The first and the last recorded position of the game. The caller skips
// them while an analysis or another long operation runs.
NavigationResult go_to_start(GameRecord& record, WorkerTables& tables);
NavigationResult go_to_end(GameRecord& record, WorkerTables& tables);

// Appends the engine's evaluation after its move at the next noxoda.
bool append_evaluation(GameRecord& record, int value, ProtocolSink& protocol);

// Keeps the route the user chose for an ambiguous capture.
void remember_route(GameRecord& record, int full_move, int side, std::string_view route);
void forget_route(GameRecord& record);

// The notation list: the reader appends while it reads; the view rebuilds
// it from the move pairs.
bool add_notation_entry(GameRecord& record, const NotationEntry& entry, ProtocolSink& protocol);
void rebuild_notation_list(GameRecord& record);

}  // namespace velmora
