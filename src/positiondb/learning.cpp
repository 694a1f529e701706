// put_db: the rules that decide whether a result is stored, which stored
// records it supersedes, and how it is written.
#include "positiondb/learning.h"

#include <cstdlib>
#include <optional>
#include <vector>

namespace velmora {
namespace {

// Learning writes nothing for results this shallow.
constexpr int kShallowestStored = 15;
// At most this many records of one key are compared with a new result.
constexpr int kMaxComparedRecords = 20000;
// A stored record deeper than this, and at least as deep as the new
// result, keeps the new result out.
constexpr int kBlockingDepth = 17;
// Results of this magnitude are decisive.
constexpr int kDecisive = 29199;
// Beyond this magnitude a stored score counts as depth 1 when compared: a
// mate distance of another search that says little about this one.
constexpr int kMateScoreDepthOne = 29997;
// An opening entry that a decisive result confirms becomes a learned entry
// of this depth.
constexpr int kConfirmedOpeningDepth = 27;
// A decisive new result replaces stored ones weaker than it from here on.
constexpr int kStrongDecisive = 29001;
// Same depth, another move: replaced when the evaluations differ this much.
constexpr int kValueGap = 6;
// A draw in the give-away game overrides an opening entry this deep.
constexpr int kGiveawayDrawDepth = 83;

// The new result as the rules compare it.
struct NewEntry {
  int depth;  // normalised: the give-away game's 1000 removed
  int version;
  int from;
  int to;
  int ocen;
  int root_side;  // side to move at ply 1
};

// A stored record as the rules see it: in the mirrored pass its move and
// evaluation are turned to the real position's side.
struct StoredView {
  int depth;
  int version;
  int ocen;
  int from;
  int to;
};

StoredView ViewOf(const PositionRecord& record, bool mirrored, bool giveaway) {
  StoredView view;
  view.depth = NormalisedDepth(record, giveaway);
  if (std::abs(record.ocen) > kMateScoreDepthOne) view.depth = 1;
  view.version = record.ver;
  const int value = ReadValue(record, giveaway);
  view.ocen = mirrored ? -value : value;
  view.from = mirrored ? MirroredSquare(record.fr) : record.fr;
  view.to = mirrored ? MirroredSquare(record.to) : record.to;
  return view;
}

// Writes a move and evaluation of the real position into a record, turned
// back when the record belongs to the mirrored key.
void StoreIntoRecord(PositionRecord& record, bool mirrored, int from, int to, int ocen) {
  record.fr = mirrored ? MirroredSquare(from) : from;
  record.to = mirrored ? MirroredSquare(to) : to;
  record.ocen = mirrored ? -ocen : ocen;
}

bool SameMove(const StoredView& stored, const NewEntry& entry) {
  return stored.from == entry.from && stored.to == entry.to;
}

// Rule c: the stored record is superseded outright.
bool IsSuperseded(const StoredView& stored, const NewEntry& entry) {
  const int d = entry.depth;
  if (stored.depth < d) return true;
  if (d == kOpeningDepth) return SameMove(stored, entry);
  if (std::abs(entry.ocen) >= kStrongDecisive && std::abs(stored.ocen) < std::abs(entry.ocen)) return true;
  if (stored.depth != d) return false;
  if (stored.version < entry.version) return true;
  return std::abs(entry.ocen - stored.ocen) >= kValueGap && !SameMove(stored, entry);
}

std::string FieldsText(const StoredView& stored, const NewEntry& entry) {
  return "dd=" + std::to_string(stored.depth) + " deep=" + std::to_string(entry.depth) + " oc=" +
         std::to_string(entry.ocen) + " oc1=" + std::to_string(stored.ocen) + " fr=" + std::to_string(entry.from) +
         " fr1=" + std::to_string(stored.from) + " ku=" + std::to_string(entry.to) + " ku1=" +
         std::to_string(stored.to) + " ver=" + std::to_string(entry.version) + " ver1=" + std::to_string(stored.version);
}

std::string VersionFieldsText(const StoredView& stored, const NewEntry& entry) {
  const std::string v = std::to_string(entry.version);
  const std::string v1 = std::to_string(stored.version);
  return "ver1=" + v1 + " ver=" + v + " oc1=" + std::to_string(stored.ocen) + " oc=" + std::to_string(entry.ocen) +
         " dd=" + std::to_string(stored.depth) + " deep=" + std::to_string(entry.depth) + " ver=" + v + " ver1=" + v1;
}

// One pass over the records of a key (the position's own, or its mirror's).
class ComparisonPass {
 public:
  ComparisonPass(PositionDatabase& db, const NewEntry& entry, bool mirrored, PutResult& result)
      : db_(db), entry_(entry), mirrored_(mirrored), result_(result) {}

  bool blocked = false;
  bool written = false;

  // False when the table failed.
  bool Run(const PositionKey& key) {
    const auto records = db_.table().RecordsWithKey(key, kMaxComparedRecords);
    if (!records) return false;
    for (PositionRecord record : *records) {
      const std::optional<bool> go_on = Examine(record);
      if (!go_on) return false;
      if (!*go_on) break;
    }
    return true;
  }

 private:
  // Applies the rules to one record; nullopt when the table failed, false
  // when the pass ends here.
  std::optional<bool> Examine(PositionRecord& record) {
    const bool giveaway = db_.giveaway();
    StoredView stored = ViewOf(record, mirrored_, giveaway);
    const bool books = db_.switches.opening_books;

    // Rule a: a decisive result confirming an opening move turns the
    // opening entry into a learned one.
    if (!mirrored_ && books && stored.depth == kOpeningDepth && SameMove(stored, entry_) &&
        std::abs(entry_.ocen) > kDecisive && std::abs(entry_.ocen) == std::abs(stored.ocen)) {
      StoreIntoRecord(record, false, entry_.from, entry_.to, entry_.ocen);
      record.ver = entry_.version;
      record.deep = giveaway ? kConfirmedOpeningDepth + kGiveawayDepthOffset : kConfirmedOpeningDepth;
      record.note.clear();
      return Update(record) ? std::optional<bool>(true) : std::nullopt;
    }

    // Rule b: with the book off, an opening entry takes over a decisive
    // result (a loss for the side to move, or a win by its own move), and
    // in the give-away game a deep draw.
    if (!books && stored.depth == kOpeningDepth) {
      const int for_root = entry_.ocen * entry_.root_side;
      if (std::abs(entry_.ocen) > kDecisive && std::abs(stored.ocen) < kDecisiveScore &&
          (for_root < -kDecisive || (for_root > kDecisive && SameMove(stored, entry_)))) {
        record.ocen = mirrored_ ? -entry_.ocen : entry_.ocen;
        record.ver = entry_.version;
        if (!Update(record)) return std::nullopt;
        written = true;
        stored = ViewOf(record, mirrored_, giveaway);
      }
      if (entry_.ocen == 0 && entry_.depth > kGiveawayDrawDepth && giveaway && stored.ocen != 0) {
        StoreIntoRecord(record, mirrored_, entry_.from, entry_.to, entry_.ocen);
        record.ver = entry_.version;
        if (!Update(record)) return std::nullopt;
        written = true;
        return false;
      }
    }

    bool deleted = false;
    bool same_depth_other_move = false;

    // Rule c: records the new result supersedes. In the mirrored pass only
    // records worth keeping (deeper than 17) are compared.
    const bool comparable = mirrored_ ? stored.depth > kBlockingDepth : stored.depth > 0;
    if (comparable && IsSuperseded(stored, entry_)) {
      if (stored.depth == kOpeningDepth)
        db_.protocol().WriteLine(mirrored_ ? " удалили симметричную " + FieldsText(stored, entry_)
                                           : " удаляем существующbq дебют, потом запишем новую " + FieldsText(stored, entry_));
      if (!Delete(record)) return std::nullopt;
      deleted = true;
    }

    const bool marked = stored.depth == kOpeningDepth && IsMarkedValue(stored.ocen);
    if (!deleted && !marked) {
      // Rule d: the same depth. The same move is replaced by a newer
      // version or a changed evaluation and kept against an older version;
      // another move stands beside the new one unless it is newer.
      if (stored.depth == entry_.depth && SameMove(stored, entry_)) {
        if (entry_.version >= stored.version || stored.ocen != entry_.ocen) {
          if (entry_.depth == kOpeningDepth)
            db_.protocol().WriteLine(
                (mirrored_ ? "Симметрия в базе была меньшая версия программы - удалить или изменилась оценка "
                           : " в базе была меньшая версия программы - удалить или изменилась оценка ") +
                VersionFieldsText(stored, entry_));
          if (!Delete(record)) return std::nullopt;
          deleted = true;
        } else {
          blocked = true;
        }
      } else if (stored.depth == entry_.depth) {
        if (entry_.depth == kOpeningDepth || entry_.version >= stored.version)
          same_depth_other_move = true;
        else
          blocked = true;
      }
    }

    // Rule e: a deeper (or as deep) stored record keeps the new one out.
    if (!deleted && stored.depth > kBlockingDepth && stored.depth >= entry_.depth) {
      const bool both_openings = stored.depth == kOpeningDepth && entry_.depth == kOpeningDepth;
      if (mirrored_ || (!both_openings && !marked)) blocked = true;
    }

    // Rule f: a candidate move of the same depth lets the new one in.
    if (same_depth_other_move) blocked = false;
    return true;
  }

  bool Update(const PositionRecord& record) {
    if (!db_.table().Update(record)) return false;
    ++result_.updated;
    return true;
  }
  bool Delete(const PositionRecord& record) {
    if (!db_.table().Delete(record.pk)) return false;
    ++result_.deleted;
    return true;
  }

  PositionDatabase& db_;
  const NewEntry& entry_;
  bool mirrored_;
  PutResult& result_;
};

// Step 1: results that are never stored.
bool IsRefused(PositionDatabase& db, int depth, int from, int to, int ocen, const WorkerTables& tables) {
  if (db.busy() || !db.usable() || db.read_only()) return true;
  if (db.scope().MoveChoiceRunning()) return true;
  if (depth <= kShallowestStored) return true;
  if (depth <= kEndgamePseudoDepth && db.scope().InScope8(tables, 1)) return true;
  if (depth >= (db.giveaway() ? kOpeningDepth + 1 + kGiveawayDepthOffset : kOpeningDepth + 1)) return true;
  if (from < 1 || from > kSquareCount || to < 1 || to > kSquareCount) return true;
  if (std::abs(ocen) >= kMaxScore + 1) {
    db.protocol().WriteLine(" Error 1032 ocen in put_db=" + std::to_string(ocen));
    return true;
  }
  return false;
}

// Step 5: the record as appended.
PositionRecord NewRecord(const PositionDatabase& db, const PositionKey& key, int depth, const NewEntry& entry,
                         const std::string& note) {
  PositionRecord record;
  record.key = key;
  record.deep = db.giveaway() && depth < kGiveawayDepthOffset ? depth + kGiveawayDepthOffset : depth;
  record.ocen = entry.ocen;
  if (db.giveaway() && entry.depth == kOpeningDepth && std::abs(entry.ocen) == kGiveawayOpeningStored)
    record.ocen = entry.ocen > 0 ? kGiveawayOpeningValue : -kGiveawayOpeningValue;
  record.ver = entry.version;
  record.fr = entry.from;
  record.to = entry.to;
  record.note = note;
  return record;
}

}  // namespace

PutResult put_db(PositionDatabase& db, const PositionKey& key, const PositionKey& mirror_key, int depth, int version,
                 int from, int to, int ocen, const std::string& note, const WorkerTables& tables) {
  PutResult result;
  if (IsRefused(db, depth, from, to, ocen, tables)) return result;
  if (std::abs(ocen) > kDecisive) ++db.counters.decisive_writes;
  PositionDatabase::BusyGuard busy(db);

  const NewEntry entry{db.giveaway() && depth > kGiveawayDepthOffset ? depth - kGiveawayDepthOffset : depth,
                       version, from, to, ocen, tables.side_to_move(1)};
  WriteTransaction transaction(db.table().connection());
  bool ok = transaction.started();

  // Steps 3 and 4: compare with the records of the position and of its
  // mirror (only while both lookups switches are on).
  bool blocked = false;
  bool written = false;
  if (ok && db.compares_on()) {
    ComparisonPass own(db, entry, false, result);
    ComparisonPass mirror(db, entry, true, result);
    ok = own.Run(key) && mirror.Run(mirror_key);
    blocked = own.blocked || mirror.blocked;
    written = own.written || mirror.written;
  }

  // Step 5: append unless something kept it out.
  const bool marked = entry.depth == kOpeningDepth && IsMarkedValue(ocen);
  if (ok && !blocked && !written && !marked) {
    ok = db.table().Append(NewRecord(db, key, depth, entry, note)).has_value();
    result.appended = ok;
  }
  if (ok) ok = transaction.Commit();
  if (!ok) {
    db.ReportStoreFailure("put_db");
    return PutResult{.failed = true};
  }
  if (result.appended) ++db.counters.writes;
  db.counters.deletions += result.deleted;
  return result;
}

}  // namespace velmora
