// The "Load game" and "Save game" commands: the dialogs, and the choice of
// reader or writer by the file's extension or the form picked.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "records/game_document.h"
#include "records/game_reader.h"
#include "records/move_file.h"

namespace velmora {

// The save dialog's title (a text of the interface) and its list of forms.
inline constexpr int kSaveGameTitle = BaseOf(1120);  // "Velmora - save game "
inline constexpr std::string_view kSaveGameFilter =
    "Velmora format|*.vgm|text format|*.txt|PDN|*.pdn|Word|*.doc|Applet|*.app";

// The forms of the save dialog, by their place in its list.
enum class GameFileForm { MoveFile = 1, Txt = 2, Pdn = 3, Document = 4, Applet = 5 };

struct GameFileSettings {
  Notation notation = kDefaultNotation;
  int moves_per_line = 6;
  bool short_notation = false;
  std::filesystem::path last_game_file;  // proposes the folder and the name
};

struct SaveGameResult {
  bool saved = false;
  std::filesystem::path file;  // the file written (its folder is remembered)
  std::string error;
};

// Writes the game in one form, without asking.
SaveGameResult write_game_file(const std::filesystem::path& file, GameFileForm form, GameRecord& record,
                               WorkerTables& tables, const GameFileSettings& settings, const MoveFileExtras& extras,
                               const BoardPicture& picture, ProtocolSink& protocol);

// save_game: the save dialog, then the form chosen there.
SaveGameResult save_game(GameRecord& record, WorkerTables& tables, const GameFileSettings& settings,
                         const MoveFileExtras& extras, const BoardPicture& picture, WindowPort& window,
                         const InterfaceTexts& texts, ProtocolSink& protocol);

// The open dialog of "Load game"; nullopt when cancelled.
std::optional<std::filesystem::path> choose_game_file(WindowPort& window, const InterfaceTexts& texts,
                                                      const std::filesystem::path& last_game_file);

// load_game_from_clipboard: the text the window's clipboard holds.
ReadReport load_game_from_clipboard(ReaderContext& context, const ReaderOptions& options);

struct LoadGameResult {
  ReadReport text;                   // a PDN or plain-text file
  std::optional<MoveFileLoad> own;   // the program's own game file
};

// Reads a game file: ".pdn", ".pgn" and ".txt" by the game reader, any
// other extension as the program's own game file.
LoadGameResult load_game_file(const std::filesystem::path& file, ReaderContext& context, const ReaderOptions& options);

}  // namespace velmora
