// The position database: the input is the file "Velmora_n.vdb" as it may
// lie in a program folder after a crash, a bad copy or another program's
// hands. It is opened as at start-up, asked for the start position and
// written to once, as the engine learns. A file the database refuses must
// be left exactly as it was.
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "positiondb/learning.h"
#include "positiondb/lookup.h"
#include "positiondb/position_key.h"
#include "positiondb/position_record.h"
#include "positiondb/startup.h"
#include "readers/input_readers.h"
#include "readers/scratch_folder.h"
#include "rules/move_generation.h"
#include "shell/protocol_sink.h"
#include "shell/window_port.h"

namespace velmora::fuzzing {
namespace {

std::string ContentOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The engine's questions and its one learning write at the start position.
void LookUpAndLearn(PositionDatabase& db) {
  static const std::unique_ptr<WorkerTables> tables = WorkerTables::Create();
  const Position start = Position::Initial();
  tables->position(1) = start;
  tables->SetSideToMove(1, kWhite);
  GenerateSuccessors(*tables, 1, kWhite);
  poisk_db(db, *tables, 1, kWhite, 0);
  lookup_db(db, *tables, 1, kWhite, 0, {.exact_book_values = true});
  // 22-18 in numeric notation: from square 10 to 14 of the board.
  put_db(db, key_of(start, kWhite), key_of(MirroredPosition(start), kBlack), 24, kProgramVersion, 10, 14, 15,
         kLearnedNote, *tables);
  poisk_db(db, *tables, 1, kWhite, 0);
}

}  // namespace

void FeedPositionDatabase(Input input) {
  const std::filesystem::path& folder = EmptyScratchFolder();
  const std::filesystem::path file = folder / kWorkingDbFile;
  WriteBytes(file, AsText(input));

  NullProtocol protocol;
  SilentWindow window;
  PositionDatabase db(folder, protocol, window);
  db.SeedRandom(1);
  if (open_position_db(db, MaintenanceSwitches{})) {
    LookUpAndLearn(db);
    return;
  }
  db.Close();
  if (ContentOf(file) != AsText(input)) Contradiction("a refused position database file was changed");
}

}  // namespace velmora::fuzzing
