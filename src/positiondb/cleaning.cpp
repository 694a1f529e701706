// clean_db: one walk over the working table, deleting what the keep rule
// rejects.
#include "positiondb/cleaning.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace velmora {
namespace {

// Counted in records read, not deleted, so the display moves on even when nothing is being
// removed.
constexpr long long kProgressEvery = 200;
constexpr const char* kCleaningText = "clearning main DB...";

// Versions this program knows how to read: 6.00 up to 6.57.
constexpr int kOldestKnownVersion = 599;  // exclusive
constexpr int kNewestKnownVersion = 657;

std::string DeletedOpeningLine(const PositionRecord& record, int depth) {
  char line[160];
  std::snprintf(line, sizeof line, "DELETE DEBUT in clear fr=%3d ku=%3d deep=%4d oc=%6d ver=%d", record.fr, record.to,
                depth, record.ocen, record.ver);
  return line;
}

// Give-away entries store their depth raised by an offset. Taking it off lets one set of depth
// limits serve both games; a depth at or below the offset is used as stored.
int CleaningDepth(const PositionRecord& record, bool giveaway) {
  return giveaway && record.deep > kGiveawayDepthOffset ? record.deep - kGiveawayDepthOffset : record.deep;
}

}  // namespace

// Depth 28 and above passes both depth tests with any score, depth 26 or 27 needs a score beyond
// 29, and depth 25 or less one beyond 28999. So depth 26 with score 30 passes, with score 29 it
// does not. The last condition drops versions up to 645 at depths 31 to 99 when the score is
// within 8 of zero: version 640, depth 40, score 5 goes, while version 646 stays.
bool KeepsOnCleaning(const PositionRecord& record, bool giveaway) {
  const int d = CleaningDepth(record, giveaway);
  const int value = std::abs(record.ocen);
  const bool valid_squares = record.fr >= 0 && record.fr <= kSquareCount && record.to >= 0 && record.to <= kSquareCount;
  return value <= kMaxScore && valid_squares && (d > 25 || value > 28999) && (d > 27 || value > 29) &&
         record.ver > kOldestKnownVersion && record.ver <= kNewestKnownVersion &&
         (record.ver > 645 || value > 8 || d < 31 || d > 99);
}

CleaningResult clean_db(PositionDatabase& db) {
  CleaningResult result;
  if (!db.usable() || db.read_only()) return result;
  db.window().SetCaption(kCleaningText);
  const long long total = db.table().Count(RecordFilter{}).value_or(0);
  WriteTransaction transaction(db.table().connection());
  bool ok = transaction.started();
  if (ok) {
    ok = db.table().ForEach(RecordFilter{}, [&](const PositionRecord& record) {
      ++result.read;
      if (!KeepsOnCleaning(record, db.giveaway())) {
        const int depth = CleaningDepth(record, db.giveaway());
        if (depth == kOpeningDepth) db.protocol().WriteLine(DeletedOpeningLine(record, depth));
        if (!db.table().Delete(record.pk)) return false;
        ++result.deleted;
      }
      if (result.read % kProgressEvery == 0)
        db.window().ShowProgress(std::string(kCleaningText) + "   " + std::to_string(result.deleted) + " (" +
                                     std::to_string(result.read) + ")",
                                 result.read, total);
      return true;
    });
  }
  if (ok) ok = transaction.Commit();
  db.window().ShowProgress("", 0, 0);
  db.window().SetCaption(db.caption);
  if (!ok) {
    db.ReportStoreFailure("clean_db");
    return CleaningResult{.ok = false, .read = result.read, .deleted = 0};
  }
  db.protocol().WriteLine("End of clearning Main DB    kol_del=" + std::to_string(result.deleted));
  result.ok = true;
  return result;
}

}  // namespace velmora
