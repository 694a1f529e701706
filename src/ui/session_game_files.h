// The game files of the running program: the session's loader reads the
// file the Load game request named (PDN and text by the game reader, any
// other extension as the program's own file), and the window's commands
// save the game, copy it and paste a game or a position.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "control/session_ports.h"
#include "records/game_reader.h"
#include "records/move_file.h"

namespace velmora {
class Program;
class GameSession;
}  // namespace velmora

namespace velmora::ui {

class SessionGameFiles final : public GameFileLoader {
 public:
  explicit SessionGameFiles(Program& program) : program_(program) {}

  // Asked between the games of a long file: the progress panel's Stop.
  void SetStopQuery(std::function<bool()> stop_requested) { stop_requested_ = std::move(stop_requested); }
  // Told when a read put several games into the games database: the file
  // read (empty for the clipboard) and the caption for the database's
  // window (empty: keep it).
  using ImportFinished = std::function<void(const std::filesystem::path& file, const std::string& caption)>;
  void SetImportFinished(ImportFinished finished) {
    import_finished_ = std::move(finished);
  }

  bool LoadGame(const std::filesystem::path& file) override;
  // A ".vpo" position file, shown in the set-up mode.
  bool LoadPosition(const std::filesystem::path& file) override;

  // Reads a game from the clipboard's text, or sets up a position given
  // as a FEN. False (with the message shown) when it holds neither.
  bool PasteGame(const std::string& text);
  // The save dialog and the form chosen in it.
  void SaveGame();
  // The game as PDN text.
  std::string GameText();

 private:
  MoveFileExtras Extras() const;
  ReaderOptions Options() const;

  Program& program_;
  std::function<bool()> stop_requested_;
  ImportFinished import_finished_;
};

}  // namespace velmora::ui
