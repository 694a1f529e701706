// The own game file: read as "Load game" reads it. A file that reads is
// saved and loaded again: every file the program saves must load, and
// saving and loading must settle. (The first two saves may differ: the
// load keeps no positions after the current move, and a repaired file may
// keep a move text without the position after it; the next load drops
// such texts, as the file format asks.)
#include <memory>
#include <string>

#include "readers/input_readers.h"
#include "readers/scratch_folder.h"
#include "records/move_file.h"
#include "shell/protocol_sink.h"
#include "shell/window_port.h"

namespace velmora::fuzzing {

void FeedMoveFile(Input input) {
  static const std::unique_ptr<WorkerTables> tables = WorkerTables::Create();
  const InterfaceTexts texts;
  NullProtocol protocol;
  SilentWindow window;

  const std::filesystem::path file = EmptyScratchFolder() / "game.vgm";
  WriteBytes(file, AsText(input));
  auto record = std::make_unique<GameRecord>();
  const MoveFileLoad load = read_move_file(file, *record, *tables, protocol, window, texts);
  if (!load.ok) return;

  std::string saved = move_file_bytes(*record, load.extras);
  for (int round = 1; round <= 3; ++round) {
    auto again = std::make_unique<GameRecord>();
    const MoveFileLoad reload = read_move_file_bytes(saved, *again, *tables, texts);
    if (!reload.ok) Contradiction("a game file the program saved is refused: " + reload.message);
    std::string saved_again = move_file_bytes(*again, reload.extras);
    if (round == 3 && saved_again != saved) Contradiction("a saved game file reads back as another game");
    saved = std::move(saved_again);
  }
}

}  // namespace velmora::fuzzing
