// The program's own game file (.vgm): the game record as one fixed record
// of 24170 bytes (little-endian), with the clocks and the playing seats.
// An older layout of 24151 bytes is still read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "records/game_record.h"
#include "rules/worker_tables.h"
#include "shell/atomic_file.h"
#include "shell/interface_texts.h"

namespace velmora {

class ProtocolSink;
class WindowPort;

inline constexpr std::size_t kMoveFileBytes = 24170;
inline constexpr std::size_t kOldMoveFileBytes = 24151;
// The file holds the first 150 move pairs of a game.
inline constexpr int kMoveFilePairs = 150;

// What the file keeps beside the record.
struct MoveFileExtras {
  std::int32_t white_clock = 0;
  std::int32_t black_clock = 0;
  bool white_begins = true;  // the check box "whites is beginnig"
  bool human_plays_white = false;
  bool computer_plays_both = false;
};

// The number of the last move pair that holds a move (0 for none).
int last_pair_with_a_move(const GameRecord& record);
// Whether every move of the game fits into the file's 150 pairs.
bool fits_move_file(const GameRecord& record);
// Why a longer game is not written in this form, and what to do instead.
std::string move_file_too_short_message(const GameRecord& record);

// The bytes of the file for the record (its first 150 pairs).
std::string move_file_bytes(const GameRecord& record, const MoveFileExtras& extras);

// write_move_file: false with a reason when the file cannot be written,
// and without writing anything for a game longer than the file holds:
// a game file that silently lost its end is worse than none.
bool write_move_file(const std::filesystem::path& file, const GameRecord& record, const MoveFileExtras& extras,
                     std::string& error, SymbolicLinks links);
inline bool write_move_file(const std::filesystem::path& file, const GameRecord& record, const MoveFileExtras& extras,
                            std::string& error) {
  return write_move_file(file, record, extras, error, SymbolicLinks::Refuse);
}

struct MoveFileLoad {
  bool ok = false;
  std::string message;  // "Incorrect file structure!" (in the user's language) or why the file was not read
  MoveFileExtras extras;  // the clocks and the check box; the seats are not read
  // The game is then played Player - Player.
  bool player_against_player = false;
};

struct MoveFileReadOptions {
  bool batch = false;  // no protocol line, no caption
};

// read_move_file: the game of the file into the record (and the board). A
// file shorter than both layouts or with values no game has is refused
// with "Incorrect file structure!" and the record stays as it was.
MoveFileLoad read_move_file(const std::filesystem::path& file, GameRecord& record, WorkerTables& tables,
                            ProtocolSink& protocol, WindowPort& window, const InterfaceTexts& texts,
                            const MoveFileReadOptions& options = {});

// The same from bytes already read.
MoveFileLoad read_move_file_bytes(std::string_view bytes, GameRecord& record, WorkerTables& tables,
                                  const InterfaceTexts& texts);

}  // namespace velmora
