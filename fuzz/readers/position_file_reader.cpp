// The position file ".vpo", read from the file as "Load position" reads it.
// A refused file must say "Incorrect file structure!"; an accepted one
// must hold a position that passes the check every outside position
// passes, and the record written back from it must load as the same
// position, side to move and clocks.
#include <string>

#include "readers/input_readers.h"
#include "readers/scratch_folder.h"
#include "records/notation.h"
#include "records/position_file.h"

namespace velmora::fuzzing {
namespace {

constexpr std::string_view kRefusal = "Incorrect file structure!";

bool SameRecord(const PositionFileRecord& a, const PositionFileRecord& b) {
  return a.position.SameSquares(b.position) && a.side == b.side && a.white_clock == b.white_clock &&
         a.black_clock == b.black_clock && a.whites_begin == b.whites_begin;
}

}  // namespace

void FeedPositionFile(Input input) {
  const InterfaceTexts texts;  // English: the refusal is compared as it stands
  const std::filesystem::path file = EmptyScratchFolder() / "position.vpo";
  WriteBytes(file, AsText(input));
  const PositionFileLoad load = read_position_file(file, texts);
  if (!load.ok) {
    if (load.message != kRefusal) Contradiction("a refused position file says \"" + load.message + "\"");
    return;
  }
  if (input.size() < kPositionFileBytes) Contradiction("a position file shorter than its record was accepted");
  const PositionFileRecord& record = load.record;
  if (const auto problem = position_problem(record.position))
    Contradiction("a position file gave a position the check refuses: " + *problem);
  if (record.side != kWhite && record.side != kBlack) Contradiction("a position file gave a side to move other than +1/-1");
  if (record.whites_begin != (record.side == kWhite)) Contradiction("the check box does not follow the side to move");

  const std::filesystem::path written = EmptyScratchFolder() / "written.vpo";
  std::string error;
  if (!write_position_file(written, record, error)) Contradiction("a loaded position cannot be saved: " + error);
  const PositionFileLoad again = read_position_file(written, texts);
  if (!again.ok) Contradiction("a saved position file is refused: " + again.message);
  if (!SameRecord(again.record, record))
    Contradiction("a saved position file loads as another position: " + position_to_fen(again.record.position, again.record.side) +
                  " for " + position_to_fen(record.position, record.side));
}

}  // namespace velmora::fuzzing
