/*
 * Holds the stored games in three tables, for games, moves and comments, whose rows are addressed
 * by numbers counted from 1. A game points to its first move row, a move to its comment and a
 * comment back to its move. Beside them run one byte per game with its result and deleted flag,
 * and an index of move keys, which must change together with their tables; a third index, by start
 * position, catches up on demand. An import reserves room with size_for_import and then appends at
 * the ends of the tables, and drop_last_game takes the newest game back.
 */
#include "gamesdb/games_db.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "shell/protocol_sink.h"

namespace velmora {

// A byte of the form 10xxxxxx continues a character, so the cut moves back while it would fall
// before one: a two-byte character whose second byte is just past the limit is left out whole.
ShortMoveText::ShortMoveText(std::string_view text) {
  // Cut at a character boundary so the text stays valid UTF-8.
  std::size_t length = std::min(text.size(), bytes_.size());
  while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  std::copy_n(text.begin(), length, bytes_.begin());
  length_ = static_cast<std::uint8_t>(length);
}

TableCapacities capacities_for(int stored, int incoming, int largest_total_sized) {
  const long long total = static_cast<long long>(stored) + incoming;
  constexpr TableCapacities kSmall{30000, 2100000, 90000};
  if (total <= 20000) return kSmall;
  if (total <= largest_total_sized) return {};  // sized for as many before
  const auto clamp = [](long long rows) { return static_cast<int>(std::min<long long>(rows, 0x7FFFFFFF)); };
  // For 25000 stored and 5000 incoming games, when no total of 30000 or more was sized before,
  // this gives 40000 games, 32000 * 65 = 2080000 moves and 150000 comments.
  return {clamp(total + 10000), clamp((total + 2000) * 65), clamp(total > 99999 ? total : 5 * total)};
}

GamesDb::SizingResult GamesDb::size_for_import(int incoming, ProtocolSink& protocol) {
  const TableCapacities wanted = capacities_for(games_count(), incoming, largest_total_sized_);
  const int total = games_count() + std::max(incoming, 0);
  if (total > 20000) largest_total_sized_ = std::max(largest_total_sized_, total);
  // Each table grows only; a failure leaves it as it was.
  auto grow = [&](auto& table, int& capacity, int rows, const std::string& line, const char* box) -> SizingResult {
    if (rows <= capacity) return {};
    try {
      table.reserve(static_cast<std::size_t>(rows));
    } catch (const std::bad_alloc&) {
      protocol.WriteLine(line);
      return {false, box};
    } catch (const std::length_error&) {
      protocol.WriteLine(line);
      return {false, box};
    }
    capacity = rows;
    return {};
  };
  // The tables are grown in the order games, moves, comments, and the first failure ends the call
  // with its message text; tables already grown keep their room.
  SizingResult result = grow(games_, capacities_.games, wanted.games, " ERROR P1423 memory allocated  ",
                             "ERROR P1423 No enough memory!!!");
  if (!result.ok) return result;
  result = grow(moves_, capacities_.moves, wanted.moves,
                " ERROR P1424 memory allocated  max_moves_in_db=" + std::to_string(wanted.moves),
                "ERROR P1424 No enough memory!!!");
  if (!result.ok) return result;
  try {
    key_index_.reserve(static_cast<std::size_t>(capacities_.moves));
  } catch (const std::exception&) {
    // The index then grows with the rows, as the tables do past their sizes.
  }
  return grow(comments_, capacities_.comments, wanted.comments,
              " ERROR P1425 memory allocated  max_moves_in_db=" + std::to_string(wanted.comments),
              "ERROR P1425 No enough memory!!!");
}

// The range is half-open: end is one past the last row. Besides a different game number, an
// ordinal of 1 after the first row ends it, and a first_move below 1 gives an empty range.
GamesDb::MoveRange GamesDb::moves_of(int game_number) const {
  MoveRange range;
  if (game_number < 1 || game_number > games_count()) return range;
  range.first = game(game_number).first_move;
  range.end = range.first;
  if (range.first < 1) return range;
  while (range.end <= moves_count()) {
    const MoveEntry& row = move(range.end);
    if (row.game != game_number || (range.end > range.first && row.ordinal == 1)) break;
    ++range.end;
  }
  return range;
}

// An index outside 1 to comments_count means the move has no comment. The returned view points
// into the comments table and holds only until that table changes.
std::string_view GamesDb::comment_of_move(int row) const {
  if (row < 1 || row > moves_count()) return {};
  const int index = move(row).comment;
  if (index < 1 || index > comments_count()) return {};
  return comment(index).text;
}

namespace {

// The tables grow past the rows reserved for an import; only memory and
// the 32-bit row numbers limit them. False when the row cannot be added.
template <class Row>
bool append_row(std::vector<Row>& table, const Row& row, int row_limit, int& capacity) {
  if (table.size() >= static_cast<std::size_t>(row_limit)) return false;
  try {
    table.push_back(row);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  // push_back may have enlarged the vector beyond the reserved rows; the recorded capacity
  // follows, so a later size_for_import does not reserve what is already there.
  capacity = std::max(capacity, static_cast<int>(std::min<std::size_t>(table.capacity(), kMaxTableRows)));
  return true;
}

}  // namespace

std::uint8_t GamesDb::outcome_code(const GameEntry& entry) {
  return static_cast<std::uint8_t>((static_cast<std::uint8_t>(entry.result) & kResultBits) |
                                   (entry.deleted != 0 ? kDeletedBit : 0));
}

bool GamesDb::append_game(const GameEntry& entry) {
  try {
    // The outcome byte goes in first and is taken out again if the game row fails, so outcomes_
    // and games_ keep equal length and number - 1 indexes both.
    outcomes_.push_back(outcome_code(entry));
  } catch (const std::exception&) {
    return false;
  }
  if (append_row(games_, entry, row_limit_, capacities_.games)) return true;
  outcomes_.pop_back();
  return false;
}

void GamesDb::set_result(int number, GameResult result) {
  if (number < 1 || number > games_count()) return;
  game(number).result = result;
  refresh_outcome(number);
}

// Has to follow a change made directly to a game's result or deleted flag, or the byte in
// outcomes_ keeps the old value.
void GamesDb::refresh_outcome(int number) {
  if (number < 1 || number > games_count()) return;
  outcomes_[static_cast<std::size_t>(number - 1)] = outcome_code(game(number));
}

bool GamesDb::append_move(const MoveEntry& entry) {
  if (!append_row(moves_, entry, row_limit_, capacities_.moves)) return false;
  try {
    key_index_.add_newest(moves_, moves_count());
  } catch (const std::exception&) {
    moves_.pop_back();  // a row the index cannot find is not stored
    return false;
  }
  return true;
}

void GamesDb::add_comment(std::string_view text, int row, ProtocolSink& protocol) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos || row < 1 || row > moves_count()) return;
  if (!append_row(comments_, CommentEntry{1, 0, row, std::string(text)}, row_limit_, capacities_.comments)) {
    ++dropped_comments_;
    protocol.WriteLine(" ERRROR COM1925  kol_moves_pdn_db_comment=" + std::to_string(comments_count() + 1) +
                       " length=" + std::to_string(capacities_.comments));
    return;
  }
  move(row).comment = comments_count();
}

void GamesDb::drop_last_game() {
  if (games_.empty()) return;
  const GameEntry& last = games_.back();
  const int first_row = std::max(last.first_move, 1);
  // Keys leave the index newest first and while their rows still stand in moves_, since
  // remove_newest is handed that table.
  for (int row = moves_count(); row >= first_row; --row) key_index_.remove_newest(moves_, row);
  if (first_row <= moves_count()) moves_.resize(static_cast<std::size_t>(first_row - 1));
  while (!comments_.empty() && comments_.back().move_row >= first_row) comments_.pop_back();
  if (last.deleted != 0) --deleted_games;
  games_.pop_back();
  outcomes_.pop_back();
  // A start index that covers the dropped game would list a number that is gone or soon reused, so
  // it is emptied and the next games_starting_from builds it again.
  if (games_indexed_by_start_ > games_count()) {
    games_by_start_.clear();
    games_indexed_by_start_ = 0;
  }
}

void GamesDb::mark_deleted(const std::vector<int>& game_numbers) {
  for (int number : game_numbers) {
    // Skipping games already deleted keeps deleted_games right when a number occurs twice.
    if (number < 1 || number > games_count() || game(number).deleted != 0) continue;
    game(number).deleted = 1;
    refresh_outcome(number);
    ++deleted_games;
  }
}

void GamesDb::recover_deleted() {
  for (GameEntry& entry : games_) entry.deleted = 0;
  for (std::uint8_t& code : outcomes_) code &= kResultBits;
  deleted_games = 0;
}

void GamesDb::clear() {
  games_.clear();
  outcomes_.clear();
  moves_.clear();
  comments_.clear();
  key_index_.clear();
  games_by_start_.clear();
  games_indexed_by_start_ = 0;
  fen_games = 0;
  deleted_games = 0;
  changes = 0;
}

// Only games added since the last call are indexed. White is the side in the keys both when filing
// and when looking up, so the side to move plays no part; the lists also contain games marked
// deleted.
const std::vector<std::int32_t>& GamesDb::games_starting_from(const BoardSquares& squares) const {
  for (; games_indexed_by_start_ < games_count(); ++games_indexed_by_start_) {
    const int number = games_indexed_by_start_ + 1;
    games_by_start_[key_of(Position::FromSquares(game(number).start), kWhite)].push_back(number);
  }
  static const std::vector<std::int32_t> kNone;
  const auto found = games_by_start_.find(key_of(Position::FromSquares(squares), kWhite));
  return found != games_by_start_.end() ? found->second : kNone;
}

// The rows of a game end where the next game's begin: games and their
// rows are appended together and removed together.
int GamesDb::half_moves_of(int game_number) const {
  if (game_number < 1 || game_number > games_count()) return 0;
  // With first moves at rows 101 and 161 a game has 60 half-moves, found without a scan; row
  // numbers that do not fit together fall back to moves_of.
  const int first = game(game_number).first_move;
  const int end = game_number < games_count() ? game(game_number + 1).first_move : moves_count() + 1;
  if (first >= 1 && end >= first && end <= moves_count() + 1) return end - first;
  const MoveRange range = moves_of(game_number);
  return range.end - range.first;
}

// The rows held (not the room reserved for them) and the indexes.
std::size_t GamesDb::memory_bytes() const {
  std::size_t bytes = games_.size() * (sizeof(GameEntry) + 1) + moves_.size() * sizeof(MoveEntry) +
                      comments_.size() * sizeof(CommentEntry) + key_index_.memory_bytes();
  const auto text_bytes = [](const std::string& text) {
    // A short string lives inside the object that sizeof already counted; only text on the heap
    // adds its capacity and terminator.
    return text.capacity() > std::string().capacity() ? text.capacity() + 1 : 0;
  };
  for (const GameEntry& entry : games_) {
    for (const std::string* text : {&entry.event, &entry.site, &entry.white, &entry.black, &entry.date, &entry.round,
                                    &entry.time, &entry.mode, &entry.note, &entry.whitetitle, &entry.blacktitle,
                                    &entry.list_text})
      bytes += text_bytes(*text);
  }
  for (const CommentEntry& comment : comments_) bytes += text_bytes(comment.text);
  for (const auto& [key, games] : games_by_start_) bytes += sizeof(key) + 32 + games.size() * sizeof(std::int32_t);
  return bytes;
}

bool close_db(GamesDb& db) {
  if (db.games_count() == 0) return false;
  db.clear();
  return true;
}

// Applies the length limit of each text field; code that assigns a text directly, such as the
// renames, calls it afterwards.
void limit_entry_texts(GameEntry& entry) {
  using namespace games_db_limits;
  entry.event = first_characters(entry.event, kName);
  entry.site = first_characters(entry.site, kName);
  entry.white = first_characters(entry.white, kName);
  entry.black = first_characters(entry.black, kName);
  entry.note = first_characters(entry.note, kName);
  entry.list_text = first_characters(entry.list_text, kName);
  entry.date = first_characters(entry.date, kDate);
  entry.round = first_characters(entry.round, kRound);
  entry.time = first_characters(entry.time, kTime);
  entry.mode = first_characters(entry.mode, kMode);
  entry.whitetitle = first_characters(entry.whitetitle, kTitle);
  entry.blacktitle = first_characters(entry.blacktitle, kTitle);
}

}  // namespace velmora
