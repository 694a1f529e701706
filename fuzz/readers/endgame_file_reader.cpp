// The endgame databases of a program folder. The input is a small archive
// of database files (see endgame_archive.h) unpacked into the folder; the
// folder is opened as the program opens it and a spread of positions is
// probed in every way the search probes them.
#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "endgame/endgame_probe.h"
#include "endgame/open_end_db.h"
#include "endgame/poisk_end8.h"
#include "endgame/scope.h"
#include "endgame/value_probes.h"
#include "readers/endgame_archive.h"
#include "readers/input_readers.h"
#include "readers/scratch_folder.h"
#include "records/notation.h"
#include "rules/move_generation.h"
#include "search/evaluation.h"
#include "shell/protocol_sink.h"

namespace velmora::fuzzing {
namespace {

// Lays the archive's pieces out in the folder.
void UnpackArchive(Input input, const std::filesystem::path& folder) {
  std::size_t at = 1;
  const auto next_word = [&] {
    std::uint32_t word = 0;
    for (int i = 0; i < 4 && at < input.size(); ++i, ++at) word |= std::uint32_t{input[at]} << (8 * i);
    return word;
  };
  while (at < input.size()) {
    const std::string_view name = kEndgameArchiveNames[input[at++] % std::size(kEndgameArchiveNames)];
    const std::uint32_t offset = next_word() % kLargestArchiveOffset;
    const std::uint32_t length = next_word();
    const std::size_t size = std::min<std::size_t>(length, input.size() - at);
    if (name == kFlyingFolderName) {
      std::filesystem::create_directories(folder / name);
    } else {
      WriteBytesAt(folder / name, offset, AsText(input.subspan(at, size)));
    }
    at += size;
  }
}

// Positions of every size the files cover: two to four pieces (the small
// 8-piece classes), the largest 8-piece class, and nine and ten pieces for
// "16" (eight men against a king is the class of the seed's "16" file).
constexpr const char* kProbedPositions[] = {
    "W:W18:B14",          "B:WK18:B14",         "W:W22,K5:B13",         "B:W9,10:B23,K30",
    "W:WK1:BK32",         "B:W5,6,7:BK28",      "W:W29,30,31,32:B1,2,3,4", "B:WK1,K2,5,6,7,8:B23,24,27,28",
    "W:W5,6,7,8,9,10,11,12:BK32", "B:W5,6,7,9,10,11,13,14:BK30",
};

void ProbeEverything(EndgameFiles& databases) {
  static const std::unique_ptr<WorkerTables> tables = WorkerTables::Create();
  for (const char* text : kProbedPositions) {
    const FenResult position = fen_to_position(text);
    if (!position.ok) Contradiction(std::string("a probed position does not read: ") + text);
    for (const bool want_move : {false, true}) {
      tables->position(1) = position.position;
      tables->SetSideToMove(1, position.side);
      GenerateSuccessors(*tables, 1, position.side);
      in_db8(databases, *tables, 1);
      in_db16(databases, *tables, 1);
      poisk_end8(databases, *tables, 1, position.side, {.want_move = want_move});
      value_end8(databases, *tables, 1, position.side);
      distance_end8(databases, *tables, 1, position.side);
      poisk_end16(databases, *tables, 1, position.side);
      ProbeEndgame(databases, *tables, 1, position.side);
    }
  }
}

}  // namespace

void FeedEndgameFile(Input input) {
  if (input.empty()) return;
  const std::filesystem::path& folder = EmptyScratchFolder();
  UnpackArchive(input, folder);

  NullProtocol protocol;
  EndgameOpenOptions options;
  options.folder = folder;
  options.giveaway = (input[0] & 1) != 0;
  options.physical_memory_mib = 2000;
  EndgameOpening opening = open_end_db(options, protocol);
  if (!opening.databases) return;
  // The packed file's corrections are keyed by the evaluation, as in the program.
  static const Evaluator evaluator;
  opening.databases->signature = [](const Position& p) { return evaluator.PieceSquareSum(p); };
  ProbeEverything(*opening.databases);
}

}  // namespace velmora::fuzzing
