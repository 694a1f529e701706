// The games database: whole games kept in memory for the run, one row per
// game, one row per half-move with the key of the position after it, and
// the comments. Filled by the import of PDN files and by storing the
// current game; browsed, filtered, exported and saved as PDN.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "gamesdb/move_key_index.h"
#include "positiondb/position_key.h"
#include "records/game_header.h"
#include "rules/position.h"

namespace velmora {

class ProtocolSink;

// Longest texts a game row holds, in characters.
namespace games_db_limits {
inline constexpr std::size_t kName = 100;  // Event, Site, White, Black, Note, list text
inline constexpr std::size_t kDate = 12;
inline constexpr std::size_t kRound = 50;
inline constexpr std::size_t kTime = 10;
inline constexpr std::size_t kMode = 50;
inline constexpr std::size_t kTitle = 50;
}  // namespace games_db_limits

// One game. Game numbers (1..games count) are the row numbers.
struct GameEntry {
  std::uint8_t deleted = 0;
  std::int8_t start_side = kWhite;
  BoardSquares start{};
  std::int32_t first_move = 0;  // row number of its first MoveEntry
  std::string event, site, white, black;
  std::string date;
  std::string round;
  GameResult result = GameResult::Unknown;
  std::string time;
  std::string mode;
  std::string note;
  std::string whitetitle, blacktitle;
  std::int32_t whiterate = 0;
  std::int32_t blackrate = 0;
  std::int16_t position_offset = 0;  // where a position search found the game (half-moves)
  std::string list_text;             // the browser's List column
};

// The move text of a row: at most 7 bytes (6 characters and room for a
// two-byte marker), kept in place so that a table of millions of rows
// costs no allocation per row.
class ShortMoveText {
 public:
  ShortMoveText() = default;
  explicit ShortMoveText(std::string_view text);
  std::string_view view() const { return {bytes_.data(), length_}; }

 private:
  std::array<char, 7> bytes_{};
  std::uint8_t length_ = 0;
};

// One half-move. The rows of one game are consecutive.
struct MoveEntry {
  std::int32_t game = 0;
  std::int32_t comment = 0;   // row number in the comment table, 0 none
  std::int16_t ordinal = 0;   // 1 for the game's first half-move
  PositionKey key{};            // the position after the half-move, side to move included
  ShortMoveText text;
};

struct CommentEntry {
  std::int32_t kind = 1;
  std::int32_t reserved = 0;
  std::int32_t move_row = 0;
  std::string text;
};

struct TableCapacities {
  int games = 0;
  int moves = 0;     // max_moves_in_db
  int comments = 0;
};

// Row numbers are 32-bit: no table holds more rows.
inline constexpr int kMaxTableRows = 0x7FFFFFFF;

// The capacities for N stored and J incoming games: small imports share one
// generous size; a larger total grows the tables, never shrinks them.
TableCapacities capacities_for(int stored, int incoming, int largest_total_sized);

class GamesDb {
 public:
  GamesDb() = default;
  // A database whose tables hold at most `row_limit` rows each (the limit
  // that memory would set, made small).
  explicit GamesDb(int row_limit) : row_limit_(row_limit) {}

  // --- Counts and rows ---------------------------------------------------
  int games_count() const { return static_cast<int>(games_.size()); }
  int moves_count() const { return static_cast<int>(moves_.size()); }        // kol_moves_pdn_db
  int comments_count() const { return static_cast<int>(comments_.size()); }  // kol_moves_pdn_db_comment
  const TableCapacities& capacities() const { return capacities_; }

  // Rows by number, 1-based as everywhere in the program; callers check
  // the number against the counts.
  GameEntry& game(int number) { return games_[static_cast<std::size_t>(number - 1)]; }
  const GameEntry& game(int number) const { return games_[static_cast<std::size_t>(number - 1)]; }
  MoveEntry& move(int row) { return moves_[static_cast<std::size_t>(row - 1)]; }
  const MoveEntry& move(int row) const { return moves_[static_cast<std::size_t>(row - 1)]; }
  const CommentEntry& comment(int row) const { return comments_[static_cast<std::size_t>(row - 1)]; }

  // --- Results, kept compact for the statistics of positions -----------------
  // A game's result and deleted mark change only through set_result,
  // mark_deleted and recover_deleted, or, after a row was replaced whole
  // through game(), refresh_outcome.
  struct GameOutcome {
    GameResult result = GameResult::Unknown;
    bool deleted = false;
  };
  GameOutcome outcome(int number) const {
    const std::uint8_t code = outcomes_[static_cast<std::size_t>(number - 1)];
    return {static_cast<GameResult>(code & kResultBits), (code & kDeletedBit) != 0};
  }
  void set_result(int number, GameResult result);
  void refresh_outcome(int number);

  // The rows of game g: from its first move while the rows belong to it
  // (the next game begins with ordinal 1).
  struct MoveRange {
    int first = 0;
    int end = 0;  // one past the last
  };
  MoveRange moves_of(int game_number) const;
  // The comment text of a move row; empty when it has none.
  std::string_view comment_of_move(int row) const;

  // --- Finding positions ---------------------------------------------------
  // The move rows whose position after the half-move has `key`, newest
  // first: start at newest_row_with_key, go on with older_row_with_same_key
  // until 0. Deleted games' rows are included.
  int newest_row_with_key(const PositionKey& key) const { return key_index_.newest_row(moves_, key); }
  int older_row_with_same_key(int row) const { return key_index_.older_row(row); }
  // The game of a row found by key (the same as move(row).game, read faster).
  int game_of_found_row(int row) const { return key_index_.game_of_row(row); }
  // The games (deleted ones included) that start from `squares`, in game order.
  const std::vector<std::int32_t>& games_starting_from(const BoardSquares& squares) const;
  // The number of half-moves of game g, without walking its rows.
  int half_moves_of(int game_number) const;
  // Bytes of the rows held and of the indexes, for the benchmark.
  std::size_t memory_bytes() const;

  // Comments dropped because they could not be added.
  int dropped_comments() const { return dropped_comments_; }

  int fen_games = 0;      // games that start from a set-up position
  int deleted_games = 0;  // games marked deleted
  int changes = 0;        // games added or edited since the last save

  // --- Sizing ------------------------------------------------------------
  // Sizes the tables for `incoming` more games before an import; the rows
  // already stored stay. When memory cannot be had the protocol gets the
  // line and the result the message for the user; nothing stored is lost.
  struct SizingResult {
    bool ok = true;
    std::string message;
  };
  SizingResult size_for_import(int incoming, ProtocolSink& protocol);

  // --- Appending -----------------------------------------------------------
  // The tables grow as rows come; the capacities sized for an import are
  // only reserved room. A row is refused only when memory runs out or a
  // table reaches its row limit.
  // A new game row; false when it cannot be added.
  bool append_game(const GameEntry& entry);
  // A move row of the last game; false when it cannot be added.
  bool append_move(const MoveEntry& entry);
  // add_comment: attaches `text` to move row `row`. Blank text is ignored;
  // a comment that cannot be added is dropped with a protocol line and
  // counted.
  void add_comment(std::string_view text, int row, ProtocolSink& protocol);
  // Removes the last game and every move and comment row after its first
  // move: a game that could not be read to its end leaves nothing behind.
  void drop_last_game();

  // --- Deleting ------------------------------------------------------------
  void mark_deleted(const std::vector<int>& game_numbers);
  // Clears every game's deleted mark.
  void recover_deleted();

  // close_db: no games any more; the capacities stay for the next import.
  void clear();

 private:
  static constexpr std::uint8_t kResultBits = 0x7F;
  static constexpr std::uint8_t kDeletedBit = 0x80;
  static std::uint8_t outcome_code(const GameEntry& entry);

  std::vector<GameEntry> games_;
  std::vector<std::uint8_t> outcomes_;  // per game: result code, deleted bit
  std::vector<MoveEntry> moves_;
  std::vector<CommentEntry> comments_;
  TableCapacities capacities_;
  int largest_total_sized_ = 0;
  int row_limit_ = kMaxTableRows;
  int dropped_comments_ = 0;
  MoveKeyIndex key_index_;
  // Built on demand: the start of the last game may still change while it
  // is read, and games are looked up by start only between imports.
  mutable std::unordered_map<PositionKey, std::vector<std::int32_t>, PositionKeyHash> games_by_start_;
  mutable int games_indexed_by_start_ = 0;
};

// close_db ("db pdn exit"): the games are dropped; true when there were
// some, so that the database window closes.
bool close_db(GamesDb& db);

// A row's texts cut to the lengths the table holds.
void limit_entry_texts(GameEntry& entry);

}  // namespace velmora
