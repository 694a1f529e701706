// The endgame database state: dropping broken files, the statistics line.
#include "endgame/endgame_files.h"

namespace velmora {

// The switch trusts form to name a pointer that is set, so form and the pointers must change
// together. Do not keep the returned reference across DropBase8, which destroys the base objects.
const ClassTable& EndgameFiles::classes() const {
  switch (form) {
    case Base8Form::Flat: return flat->classes();
    case Base8Form::Packed: return packed->classes();
    case Base8Form::Plain: return plain->classes();
    case Base8Form::None: break;
  }
  // The constructor fills this table with -1, so each class lookup reads as absent.
  return no_classes;
}

// The verdict is stored per class, so the file bytes are summed once and later calls only compare
// the state. Packed and plain bases, and negative keys, pass unchecked.
bool EndgameFiles::ValuesUsable(int class_key) {
  if (!verification || form != Base8Form::Flat || class_key < 0) return true;
  CheckState& state = verification->values[static_cast<std::size_t>(class_key)];
  if (state == CheckState::Unchecked) {
    state = ClassMatches(class_key, false) ? CheckState::Good : CheckState::Refused;
    if (state == CheckState::Refused) flat->RefuseClass(class_key);
  }
  return state == CheckState::Good;
}

// Unlike a refused value class, a refused distance class is recorded only in this state, so a
// reader has to ask here before using its distances.
bool EndgameFiles::DistancesUsable(int class_key) {
  // Older distance files share their bytes between blocks: nothing to check by class.
  if (!verification || !distance || distance->version() < kFirstDistanceVersionWithBlocks || class_key < 0)
    return true;
  CheckState& state = verification->distances[static_cast<std::size_t>(class_key)];
  if (state == CheckState::Unchecked) state = ClassMatches(class_key, true) ? CheckState::Good : CheckState::Refused;
  return state == CheckState::Good;
}

bool EndgameFiles::ClassMatches(int class_key, bool distances) {
  const ClassChecksum& sum = verification->sums[static_cast<std::size_t>(class_key)];
  const std::int64_t first = classes()[class_key];
  const DatabaseFile& file = distances ? distance->file() : flat->file();
  const PieceCounts counts = CountsOfClassKey8(class_key);
  std::optional<std::uint64_t> found;
  // The sum is computed only when the listed first block agrees with the open class table;
  // otherwise found stays empty and counts as a mismatch.
  if (sum.listed && sum.first_block == first && first >= 0)
    found = ChecksumOfRange(file, distances ? DistanceBytesOfClass(counts, first) : ValueBytesOfClass(counts, first));
  if (found && *found == (distances ? sum.distances : sum.values)) return true;
  // The ending "checksum" also covers a differing first block or an empty result, while
  // "not_listed" means the class had no entry.
  protocol.WriteLine(" ERROR EGG1013 file=" + file.name() + " key=" + std::to_string(class_key) +
                     " first_block=" + std::to_string(first) + (sum.listed ? " checksum" : " not_listed"));
  return false;
}

void EndgameFiles::DropBase8(std::string_view detail) {
  std::string name;
  if (flat) name = flat->file().name();
  if (packed) name = packed->file().name();
  if (plain) name = plain->file().name();
  protocol.WriteLine(" ERROR EGG1008 file=" + name + " " + std::string(detail));
  // With form at None, classes() falls back to the all-absent table instead of dereferencing a
  // pointer reset below.
  form = Base8Form::None;
  flat.reset();
  packed.reset();
  plain.reset();
  // The distance file is laid out by the value file's classes.
  distance.reset();
}

// The value base stays open; distance_limit() returns 0 from here on. A repeated call logs
// nothing.
void EndgameFiles::DropDistance(std::string_view detail) {
  if (!distance) return;
  protocol.WriteLine(" ERROR EGG1008 file=" + distance->file().name() + " " + std::string(detail));
  distance.reset();
}

void EndgameFiles::DropDatabase16(std::string_view detail) {
  if (!database16) return;
  protocol.WriteLine(" ERROR EGG1008 file=" + database16->file().name() + " " + std::string(detail));
  database16.reset();
}

std::string EndgameStatisticsLine(const EndgameFiles& db) {
  return " kol_povt_block_8=" + std::to_string(db.counters.flat_hits) +
         " kol_povt_block_16=" + std::to_string(db.counters.hits16) + " kol_poisk_end" +
         std::to_string(kMaxPieces8) + "=" + std::to_string(db.counters.probes8) +
         " kol_poisk_end16=" + std::to_string(db.counters.probes16);
}

namespace {

// Integer division cuts the fraction: 2 of 3 gives 200 / 3 = 66. A zero whole gives 0.
std::string Percent(std::uint64_t part, std::uint64_t whole) {
  const std::uint64_t share = whole == 0 ? 0 : part * 100 / whole;
  return std::to_string(share);
}

}  // namespace

// With 3 probes, 2 flat hits and no "16" activity the text is "3;2;0;0;0[66%|0%]".
std::string EndgameIterationStatistics(const EndgameFiles& db) {
  if (!db.base8_present() && !db.database16) return {};
  const EndgameCounters& c = db.counters;
  return std::to_string(c.probes8) + ";" + std::to_string(c.flat_hits) + ";" + std::to_string(c.probes16) + ";" +
         std::to_string(c.hits16) + ";" + std::to_string(c.unknown16) + "[" + Percent(c.flat_hits, c.probes8) +
         "%|" + Percent(c.hits16, c.probes16) + "%]";
}

}  // namespace velmora
