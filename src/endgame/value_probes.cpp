// value_end8, distance_end8 and poisk_end16.
#include "endgame/value_probes.h"

#include "endgame/digit_tables.h"
#include "endgame/index_end8.h"
#include "rules/move_generation.h"

namespace velmora {
namespace {

// The value byte of an indexed position, read as the open form reads it.
std::optional<std::int8_t> ReadValueByte(EndgameFiles& db, const Index8& index) {
  std::optional<std::int8_t> byte;
  switch (db.form) {
    case Base8Form::Flat: {
      bool hit = false;
      byte = db.flat->ReadBuffered(index.address, hit);
      if (hit) ++db.counters.flat_hits;
      break;
    }
    case Base8Form::Packed: byte = db.packed->ValueByte(index.address.block, index.address.byte); break;
    case Base8Form::Plain: byte = db.plain->ValueByte(index.address); break;
    // Leaves before the failure branch below, so having no base open is not handled as a failed
    // read.
    case Base8Form::None: return std::nullopt;
  }
  // A failed read drops the base and returns before the probe counters, which therefore count only
  // probes that got a byte.
  if (!byte) {
    db.DropBase8("num_block2=" + std::to_string(index.address.block) + " num_byte2=" +
                 std::to_string(index.address.byte) + " num_bit2=" + std::to_string(index.address.digit));
    return std::nullopt;
  }
  ++db.counters.probes8;
  ++db.counters.class_probes8[static_cast<std::size_t>(index.class_key)];
  return byte;
}

// The plain file adjusts by material, unless the class is marked as stored.
int AdjustPlain(const EndgameFiles& db, const Position& position, int side, const Index8& index, int v) {
  const int info = db.plain->info()[static_cast<std::size_t>(ClassKey8(index.counts))];
  // Returns before the adjustment is filled in, which also spares the capture test.
  if (info == kClassInfoAsStored) return v;
  PlainAdjustment adjustment;
  adjustment.parameter = db.plain->Parameter(index.counts.total());
  adjustment.info_code = info;
  adjustment.side_can_capture = HasCapture(position, side);
  return AdjustPlainValue(v, index.counts, adjustment);
}

}  // namespace

std::optional<int> value_end8(EndgameFiles& db, WorkerTables& tables, int ply, int side) {
  const Position& position = tables.position(ply);
  const Index8 index = index_end8(position, side, db.classes());
  const PieceCounts& c = index.counts;
  // The lower bound matters: an empty board has total 0 and passes on to the index test instead of
  // counting as lost for White.
  if (c.total() >= 1 && c.total() <= kMaxPieces8 && (c.white() == 0 || c.black() == 0)) {
    // The side without pieces has lost (won, in the give-away game).
    const int value = c.white() == 0 ? -1 : 1;
    return db.giveaway ? -value : value;
  }
  if (!index.indexed || !db.ValuesUsable(index.class_key)) return std::nullopt;
  const std::optional<std::int8_t> byte = ReadValueByte(db, index);
  if (!byte) return std::nullopt;
  // One byte holds several positions, and the address says which digit is meant. Multiplying by
  // side gives the same fixed view as the answer for a missing colour above, negative when White
  // loses: digit 1 with side -1 becomes -1.
  const int v = TernaryDigit(*byte, index.address.digit) * side;
  if (db.form == Base8Form::Plain) return AdjustPlain(db, position, side, index, v);
  // Corrections need the position's signature, so without a signature function a packed value is
  // returned as read, like a flat one.
  if (db.form == Base8Form::Packed && db.signature)
    return db.packed->corrections().Apply(v, ClassKey8(c), db.signature(position), side, index.flip < 0);
  return v;
}

std::optional<int> distance_end8(EndgameFiles& db, WorkerTables& tables, int ply, int side) {
  // Without a distance file there is no answer even when one colour is missing, unlike in
  // value_end8.
  if (!db.distance) return std::nullopt;
  const Position& position = tables.position(ply);
  const Index8 index = index_end8(position, side, db.classes());
  int d = 0;
  if (index.counts.white() == 0) {
    d = db.giveaway ? kDistanceNoPieces : -kDistanceNoPieces;
  } else if (index.counts.black() == 0) {
    d = db.giveaway ? -kDistanceNoPieces : kDistanceNoPieces;
  } else {
    // The class must be usable in both files, because the value base and the distance file are
    // checked separately.
    if (!index.indexed || !db.ValuesUsable(index.class_key) || !db.DistancesUsable(index.class_key))
      return std::nullopt;
    const std::optional<std::int8_t> byte = db.distance->Byte(index.address);
    if (!byte) {
      // Only the distance file is dropped here; this path leaves the value base open.
      db.DropDistance("num_block2=" + std::to_string(index.address.block));
      return std::nullopt;
    }
    d = side * *byte;
  }
  // The base is added away from zero, so the sign still names the winner: byte 5 with side -1
  // gives -5 - kDistanceScoreBase. Zero stays zero.
  if (d > 0) return d + kDistanceScoreBase;
  if (d < 0) return d - kDistanceScoreBase;
  return 0;
}

Probe16Result poisk_end16(EndgameFiles& db, WorkerTables& tables, int ply, int side) {
  Probe16Result result;
  if (!db.endgames_db || db.closing || !db.database16) return result;
  Database16& file = *db.database16;
  const Index16 index = index_end16(tables.position(ply), side, file.entries(), file.version());
  // Counted by class before the indexed test, so the class counts can include positions that
  // probes16 below leaves out.
  if (index.class_key >= 0) ++db.counters.class_probes16[static_cast<std::size_t>(index.class_key)];
  if (!index.indexed) return result;
  ++db.counters.probes16;
  bool hit = false;
  const std::optional<int> digit = file.Digit(index.address, hit);
  if (!digit) {
    db.DropDatabase16("block=" + std::to_string(index.address.block));
    return result;
  }
  if (hit) ++db.counters.hits16;
  result.answered = true;
  // An unknown digit still counts as answered, so a caller has to compare the score with
  // kUnknownScore16 before reading it as a result.
  if (*digit == kUnknownDigit16) {
    ++db.counters.unknown16;
    result.score = kUnknownScore16;
  } else {
    result.score = *digit * side * kDatabaseWin;
  }
  return result;
}

}  // namespace velmora
