#include "records/move_file.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "records/text_encoding.h"
#include "rules/move_generation.h"
#include "shell/protocol_lines.h"
#include "shell/protocol_sink.h"
#include "shell/window_port.h"
#include "shell/write_fully.h"

namespace velmora {
namespace {

constexpr int kIncorrectStructure = BaseOf(265);  // "Incorrect file structure!"
constexpr int kLoadedFromFile = BaseOf(1165);     // "Game has been loading from file"

// A pair takes two halves of 64 bytes, White's position first and Black's 64 bytes further on.
constexpr std::size_t kPairStride = 128;
constexpr std::size_t kBlackHalf = 64;
// Two text fields of 7 bytes, White's before Black's.
constexpr std::size_t kTextStride = 14;
constexpr std::size_t kTextField = 7;  // a length byte and 6 characters
constexpr std::size_t kMaxTextBytes = 6;

// Where the two layouts keep their fields; the newer one adds the side to
// move, the clocks and the seats.
struct Layout {
  std::size_t size;
  std::size_t texts;
  std::size_t evaluations;
  std::size_t flags;
  std::size_t npxoda;
  std::size_t noxoda;
  bool has_side_and_clocks;
};
// The fields do not all shift by the same amount between the layouts: texts lie 14 bytes earlier
// in the old one, evaluations 18, flags and counters 19. Each offset therefore has to be listed
// for itself.
constexpr Layout kCurrent{kMoveFileBytes, 19328, 22142, 23746, 24162, 24166, true};
constexpr Layout kOld{kOldMoveFileBytes, 19314, 22124, 23727, 24143, 24147, false};
// Written as 1 or 2 for the side; the reader takes the side from kSide and does not look at this
// byte.
constexpr std::size_t kHalfIndex = 0;
// From here on the offsets hold for the newer layout only. In the older one byte 24147 already
// belongs to noxoda, so has_side_and_clocks must be checked before any of them is read.
constexpr std::size_t kSide = 24147;
constexpr std::size_t kWhiteClock = 24151;
constexpr std::size_t kBlackClock = 24155;
constexpr std::size_t kWhiteBegins = 24159;
constexpr std::size_t kHumanWhite = 24160;
constexpr std::size_t kComputerBoth = 24161;

// Pairs count from 1, and the room of pair 0 is not used for a position. Black's half of pair 3 is
// at 128 * 3 + 64 = 448.
std::size_t position_offset(int k, int side) { return kPairStride * static_cast<std::size_t>(k) + (side == kBlack ? kBlackHalf : 0); }
// In the current layout White's text of pair 1 is at 19328 + 14 = 19342 and Black's at 19349.
std::size_t text_offset(const Layout& layout, int k, int side) {
  return layout.texts + kTextStride * static_cast<std::size_t>(k) + (side == kBlack ? kTextField : 0);
}

// The lowest byte goes first whatever the machine's own order; shifting the unsigned value keeps
// negative numbers well defined, so -1 becomes four bytes of 0xFF.
void put_int32(std::string& bytes, std::size_t at, std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

// Each byte passes through unsigned char, as a negative char would otherwise set all the higher
// bits. The four bytes must exist: nothing is checked here.
std::int32_t get_int32(std::string_view bytes, std::size_t at) {
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)])) << (8 * i);
  return static_cast<std::int32_t>(u);
}

// The squares begin one byte after the offset; put_squares and get_squares have to agree on that.
void put_squares(std::string& bytes, std::size_t at, const BoardSquares& squares) {
  std::memcpy(&bytes[at + 1], squares.data(), kSquareCount);
}

BoardSquares get_squares(std::string_view bytes, std::size_t at) {
  BoardSquares squares;
  std::memcpy(squares.data(), bytes.data() + at + 1, kSquareCount);
  return squares;
}

// The text is converted before it is cut, so the limit of 6 counts single-byte characters and
// never splits a UTF-8 sequence. "c3-d4" is stored as the length 5 and five bytes; a longer text
// keeps its first 6.
void put_text(std::string& bytes, std::size_t at, std::string_view text) {
  std::string single_byte = utf8_to_windows1251(text).substr(0, kMaxTextBytes);
  bytes[at] = static_cast<char>(single_byte.size());
  std::memcpy(&bytes[at + 1], single_byte.data(), single_byte.size());
}

// The length is capped again, so that a wrong length byte cannot reach into the next field. An
// empty field becomes kNoMoveText, the same mark the record uses for a half-move not played.
std::string get_text(std::string_view bytes, std::size_t at) {
  const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(bytes[at]), kMaxTextBytes);
  const std::string text = windows1251_to_utf8(bytes.substr(at + 1, length));
  return text.empty() ? std::string(kNoMoveText) : text;
}

// Values a file written by the program can hold: piece codes on every
// square, move texts of at most 6 bytes, a side to move of +1 or -1.
bool plausible(std::string_view bytes, const Layout& layout) {
  // The caller must have made sure that the bytes cover the whole layout. The counters are not
  // judged here; repair_counters deals with them.
  for (int k = 1; k <= kMoveFilePairs; ++k) {
    for (const int side : {kWhite, kBlack}) {
      for (std::int8_t code : get_squares(bytes, position_offset(k, side)))
        if (code < kBlackKing || code > kWhiteKing) return false;
      if (static_cast<unsigned char>(bytes[text_offset(layout, k, side)]) > kMaxTextBytes) return false;
    }
  }
  if (layout.has_side_and_clocks) {
    const std::int32_t side = get_int32(bytes, kSide);
    if (side != kWhite && side != kBlack) return false;
  }
  return true;
}

bool pair_has_text(const MovePair& pair) { return !is_blank_move_text(pair.white_text) || !is_blank_move_text(pair.black_text); }

// 3. The positions and texts of pairs 1..150; a missing position drops the
// texts that would lead to or from it.
void read_pairs(std::string_view bytes, const Layout& layout, GameRecord& record) {
  for (int k = 1; k <= kMoveFilePairs; ++k) {
    MovePair& pair = record.pairs[static_cast<std::size_t>(k)];
    pair.before_white = get_squares(bytes, position_offset(k, kWhite));
    pair.before_black = get_squares(bytes, position_offset(k, kBlack));
    pair.white_text = get_text(bytes, text_offset(layout, k, kWhite));
    pair.black_text = get_text(bytes, text_offset(layout, k, kBlack));
  }
  for (int k = 1; k <= kMoveFilePairs; ++k) {
    MovePair& pair = record.pairs[static_cast<std::size_t>(k)];
    // White's position in pair k is also the result of Black's move in pair k - 1, so without it
    // that move has nowhere to lead.
    if (k >= 2 && !is_recorded(pair.before_white)) clear_move_text(record.pairs[static_cast<std::size_t>(k - 1)].black_text);
    // This position lies between the two halves: White's move leads to it and Black's starts from
    // it, so both texts go.
    if (!is_recorded(pair.before_black)) {
      clear_move_text(pair.white_text);
      clear_move_text(pair.black_text);
    }
  }
}

// 6. Counters that no game has: the game ends at its last pair with a move.
void repair_counters(GameRecord& record) {
  // Counters within range are taken as they are, even if the texts end earlier;
  // end_at_first_empty_pair looks at that later.
  if (record.noxoda <= kMoveFilePairs && record.npxoda <= kMoveFilePairs && record.noxoda != 0 && record.npxoda >= 1)
    return;
  // Stays 1 when no pair has a move, so that the counters still name a valid pair.
  int last = 1;
  for (int k = kMoveFilePairs; k >= 1; --k) {
    if (pair_has_text(record.pairs[static_cast<std::size_t>(k)])) {
      last = k;
      break;
    }
  }
  record.noxoda = record.npxoda = record.recorded_moves = last;
  MovePair& pair = record.pairs[static_cast<std::size_t>(last)];
  if (!is_blank_move_text(pair.white_text) && is_blank_move_text(pair.black_text)) pair.before_black.fill(0);
}

// 7. A start other than the standard one is kept as the game's FEN.
std::string start_fen(const GameRecord& record) {
  // Black's start is tested first, because the file may hold a White position in pair 1 even when
  // Black made the first move. An empty result means the standard start or none at all.
  const MovePair& first = record.pairs[1];
  if (is_blank_move_text(first.white_text) && is_recorded(first.before_black))
    return position_to_fen(Position::FromSquares(first.before_black), kBlack);
  if (!is_recorded(first.before_white) || Position::Initial().SameSquares(first.before_white)) return {};
  return position_to_fen(Position::FromSquares(first.before_white), kWhite);
}

// 8. A pair without any move before the current one ends the game there.
void end_at_first_empty_pair(GameRecord& record) {
  // With npxoda at 10 and nothing in pair 4, the game ends at pair 4 with White to move. Pair
  // npxoda itself is not tested, since its first move may still be to come.
  for (int k = 1; k < record.npxoda; ++k) {
    // Pair 1 is exempt when Black began, as its White half is empty by nature.
    if (k == 1 && began_with_black(record)) continue;
    if (pair_has_text(record.pairs[static_cast<std::size_t>(k)])) continue;
    record.npxoda = record.noxoda = record.recorded_moves = k;
    record.colxod = kWhite;
    return;
  }
}

void set_working_position(GameRecord& record, WorkerTables& tables) {
  const BoardSquares* squares = stored_position(record, record.npxoda, record.colxod);
  // A file repaired down to a pair whose position was dropped shows the
  // last position it still has.
  for (int k = record.npxoda; squares == nullptr && k >= 1; --k) {
    // Black's position is the later one of a pair, so it is tried first. Pair number and side
    // follow the position found, which keeps the counters in step with the board.
    for (const int side : {kBlack, kWhite}) {
      if (squares == nullptr && (squares = stored_position(record, k, side)) != nullptr) {
        record.npxoda = k;
        record.colxod = side;
      }
    }
  }
  // With no position left in any pair the standard start is shown.
  const BoardSquares board = squares != nullptr ? *squares : Position::Initial().Squares();
  tables.position(kGamePly) = Position::FromSquares(board);
  tables.SetSideToMove(kGamePly, record.colxod);
  // The move list has to be built anew here, as the one in the tables belongs to the former
  // position.
  GenerateMoveRecords(tables, kGamePly, record.colxod);
}

}  // namespace

// Searches from the end, so gaps in the middle do not matter; 0 means a game without moves.
int last_pair_with_a_move(const GameRecord& record) {
  for (int k = kMaxFullMoves; k >= 1; --k)
    if (pair_has_text(record.pairs[static_cast<std::size_t>(k)])) return k;
  return 0;
}

// Measured by the moves and not by npxoda, which is already one higher once Black has completed
// the last pair.
bool fits_move_file(const GameRecord& record) { return last_pair_with_a_move(record) <= kMoveFilePairs; }

std::string move_file_too_short_message(const GameRecord& record) {
  return "The game has " + std::to_string(last_pair_with_a_move(record)) + " moves; the Velmora format keeps only " +
         std::to_string(kMoveFilePairs) + ". Save it as PDN to keep the whole game.";
}

// Bytes that no field claims stay zero. Pairs beyond kMoveFilePairs are left out without notice,
// so a caller has to ask fits_move_file first, as write_move_file does.
std::string move_file_bytes(const GameRecord& record, const MoveFileExtras& extras) {
  std::string bytes(kMoveFileBytes, '\0');
  // A half_index of 0 means that last_mover has not been set; then the side to move of the record
  // is used.
  const int side = record.last_mover.half_index != 0 ? record.last_mover.side : record.colxod;
  bytes[kHalfIndex] = static_cast<char>(side == kBlack ? 2 : 1);
  for (int k = 1; k <= kMoveFilePairs; ++k) {
    const MovePair& pair = record.pairs[static_cast<std::size_t>(k)];
    put_squares(bytes, position_offset(k, kWhite), pair.before_white);
    put_squares(bytes, position_offset(k, kBlack), pair.before_black);
    put_text(bytes, text_offset(kCurrent, k, kWhite), pair.white_text);
    put_text(bytes, text_offset(kCurrent, k, kBlack), pair.black_text);
  }
  // Values and flags are two separate tables, both indexed from 1: four bytes to a value, one to a
  // flag.
  for (int k = 1; k <= kEvaluationEntries; ++k) {
    const EvaluationEntry& entry = record.evaluations[static_cast<std::size_t>(k)];
    put_int32(bytes, kCurrent.evaluations + 4 * static_cast<std::size_t>(k), entry.value);
    bytes[kCurrent.flags + static_cast<std::size_t>(k)] = static_cast<char>(entry.valid);
  }
  put_int32(bytes, kSide, side);
  put_int32(bytes, kWhiteClock, extras.white_clock);
  put_int32(bytes, kBlackClock, extras.black_clock);
  bytes[kWhiteBegins] = extras.white_begins ? 1 : 0;
  bytes[kHumanWhite] = extras.human_plays_white ? 1 : 0;
  bytes[kComputerBoth] = extras.computer_plays_both ? 1 : 0;
  put_int32(bytes, kCurrent.npxoda, record.npxoda);
  put_int32(bytes, kCurrent.noxoda, record.noxoda);
  return bytes;
}

bool write_move_file(const std::filesystem::path& file, const GameRecord& record, const MoveFileExtras& extras,
                     std::string& error, SymbolicLinks links) {
  if (!fits_move_file(record)) {
    error = move_file_too_short_message(record);
    return false;
  }
  return write_whole_file(file, move_file_bytes(record, extras), error, links);
}

MoveFileLoad read_move_file_bytes(std::string_view bytes, GameRecord& record, WorkerTables& tables,
                                  const InterfaceTexts& texts) {
  MoveFileLoad load;
  // 1. The newer layout when the file is long enough, else the older one.
  const Layout* layout = bytes.size() >= kMoveFileBytes ? &kCurrent : bytes.size() >= kOldMoveFileBytes ? &kOld : nullptr;
  // Both tests must come before the reset below; the length test also has to come first, because
  // plausible reads at fixed offsets.
  if (layout == nullptr || !plausible(bytes, *layout)) {
    load.message = std::string(texts.Text(kIncorrectStructure));
    return load;
  }

  // 3. The pairs, into a record emptied of the game before.
  reset_record(record, tables, ResetOptions{.new_game = true, .stamp_header = false});
  read_pairs(bytes, *layout, record);
  // 4. The evaluation history.
  for (int k = 1; k <= kEvaluationEntries; ++k) {
    EvaluationEntry& entry = record.evaluations[static_cast<std::size_t>(k)];
    entry.value = get_int32(bytes, layout->evaluations + 4 * static_cast<std::size_t>(k));
    entry.valid = static_cast<std::uint8_t>(bytes[layout->flags + static_cast<std::size_t>(k)]);
  }
  // 5. The counters and the side to move.
  record.npxoda = record.recorded_moves = get_int32(bytes, layout->npxoda);
  const std::int32_t noxoda = get_int32(bytes, layout->noxoda);
  // A noxoda below 1 takes the value of npxoda: 0 beside an npxoda of 30 becomes 30.
  record.noxoda = noxoda < 1 ? record.npxoda : noxoda;
  record.colxod = layout->has_side_and_clocks ? get_int32(bytes, kSide) : kWhite;
  // With Black to move, Black's half of the current pair is not yet played and its text is
  // dropped. The counters are still unrepaired at this point, hence the range test before the
  // index.
  if (record.colxod == kBlack && record.npxoda >= 1 && record.npxoda <= kMoveFilePairs)
    clear_move_text(record.pairs[static_cast<std::size_t>(record.npxoda)].black_text);
  // 6. Repair.
  repair_counters(record);
  // Runs after the repair, which guarantees that npxoda is a valid pair; positions behind it must
  // not pass for a continuation.
  for (int k = record.npxoda + 1; k <= kMaxFullMoves; ++k) {
    record.pairs[static_cast<std::size_t>(k)].before_white.fill(0);
    record.pairs[static_cast<std::size_t>(k)].before_black.fill(0);
  }
  // 7. The start.
  record.header.fen = start_fen(record);
  // 8. The game ends at its first pair without a move; the board shows where it stands.
  end_at_first_empty_pair(record);
  // Comes after the game's end is settled and before last_mover is set, because it may itself
  // change npxoda and colxod.
  set_working_position(record, tables);
  record.last_mover = LastMover{record.colxod, record.colxod == kWhite ? 1 : 2, record.npxoda};
  rebuild_notation_list(record);
  // 9. The clocks and the check box.
  if (layout->has_side_and_clocks) {
    load.extras.white_clock = get_int32(bytes, kWhiteClock);
    load.extras.black_clock = get_int32(bytes, kBlackClock);
    // The stored flag counts only if White is also the side to move.
    load.extras.white_begins = bytes[kWhiteBegins] != 0 && record.colxod == kWhite;
  } else {
    load.extras.white_begins = record.colxod == kWhite;
  }
  // The two seat bytes are not read back; a loaded game is handed over as player against player.
  load.player_against_player = true;
  load.ok = true;
  return load;
}

MoveFileLoad read_move_file(const std::filesystem::path& file, GameRecord& record, WorkerTables& tables,
                            ProtocolSink& protocol, WindowPort& window, const InterfaceTexts& texts,
                            const MoveFileReadOptions& options) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes;
  if (in) {
    // At most the current layout's size is read, so extra bytes at the end of a file are ignored.
    bytes.resize(kMoveFileBytes);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Shrinks to what was really read, as this length selects the layout. A file that cannot be
    // opened leaves the buffer empty and ends in the same message as a malformed one.
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  }
  MoveFileLoad load = read_move_file_bytes(bytes, record, tables, texts);
  if (!load.ok) {
    // In a batch nobody is asked or told; the caller finds the message in the result.
    if (!options.batch) window.Inform("Velmora", load.message);
    return load;
  }
  if (!options.batch) {
    protocol.WriteLine(std::string(texts.Text(kLoadedFromFile)) + " " + file.string());
    window.SetCaption(std::string(kVersionHeader) + " " + file.string());
  }
  return load;
}

}  // namespace velmora
