// game_reader: reads games written as text (PDN files, plain text files
// and text from the clipboard). One game goes into the game record and is
// then on the board; a source of several games is imported into the games
// database. Questions go through the window; the protocol gets what was
// read and every wrong move.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "records/game_header.h"
#include "records/game_record.h"
#include "records/notation.h"
#include "rules/worker_tables.h"
#include "shell/interface_texts.h"

namespace velmora {

class GamesDb;
class ProtocolSink;
class WindowPort;

// What the reader works on: the game record and its tables, the games
// database, the protocol, the window and the user's language.
struct ReaderContext {
  GameRecord& record;
  WorkerTables& tables;
  GamesDb& games_db;
  ProtocolSink& protocol;
  WindowPort& window;
  const InterfaceTexts& texts;
};

struct ReaderOptions {
  // The notation the games read are recorded in, and the one their moves
  // are read in when a game's moves give no sign of theirs.
  Notation notation = kDefaultNotation;
  // The notation the user chose for the moves read; when none is chosen
  // each game's notation is recognised from its moves.
  std::optional<Notation> moves_notation;
  // Batch analysis and the random-position mode: no dialogs, no caption,
  // no protocol lines; reading stops after the first game.
  bool batch = false;
  // "Save game from file to DB": the games are read into the game record
  // one after another and each is also stored in the games database.
  bool save_to_db = false;
  // Only games with a set-up position count (the "/fly" switch).
  bool only_setup_games = false;
  // Every game goes into the games database, even a file's only game.
  bool import_always = false;
  // Asked between games: a request to stop ends the reading there.
  std::function<bool()> stop_requested;
  Timestamp today = local_now();
};

struct ReadReport {
  enum class Outcome {
    Read,        // the source was read (perhaps with wrong moves)
    Refused,     // clipboard text too short: nothing read
    Cancelled,   // the user chose not to replace or add to the games database
    Unreadable,  // the file could not be read, or memory for the tables could not be had
  };
  Outcome outcome = Outcome::Read;
  std::string message;  // why, for every outcome but Read
  bool imported = false;
  int games_counted = 0;  // before reading (J)
  int games = 0;          // read
  int errors = 0;         // wrong moves (and unreadable set-up positions)
  int moves = 0;          // half-moves played
  int comments = 0;       // comments stored
  // Games whose move text names moves of which not one could be read:
  // each is also counted among the errors.
  int games_without_moves = 0;
  int added_to_db = 0;    // "Save game from file to DB"
  // Set when the games database could not take everything read (memory
  // ran out): what was not stored. The reading stopped there; the caller
  // must tell the user.
  std::string not_stored;
  // One game: the label under the board. Import: the message box, the
  // caption of the database window (empty: keep it) and whether to show it.
  std::string board_label;
  std::string report_box;
  std::string database_caption;
  bool show_games_db = false;
};

// What a game file holds, by its extension (any case): ".pdn" and ".pgn"
// are PDN, ".txt" plain text, anything else the program's own game file.
enum class GameFileKind { Pdn, Txt, Own };
GameFileKind game_file_kind(const std::filesystem::path& file);

// Reads a PDN or plain-text file (PDN by its kind above, anything else as
// plain text).
ReadReport read_game_file(const std::filesystem::path& file, ReaderContext& context, const ReaderOptions& options);

// Reads text from the clipboard (refused when shorter than 51 characters).
ReadReport read_clipboard_text(std::string_view text, ReaderContext& context, const ReaderOptions& options);

// The largest file the reader takes: far beyond any collection of games.
inline constexpr std::uintmax_t kMaxGameFileBytes = std::uintmax_t{1} << 30;

}  // namespace velmora
