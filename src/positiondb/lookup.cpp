// The book's answer for a position: the best qualifying stored move, ties
// broken at random, the colour mirror consulted when it knows more.
#include "positiondb/lookup.h"

#include <cstdlib>
#include <vector>

#include "positiondb/position_key.h"
#include "records/notation.h"
#include "rules/move_generation.h"

namespace velmora {
namespace {

// A stored score beyond this magnitude is a mate distance that this
// position can no longer trust: the lookup stops.
constexpr int kUntrustedScore = 29996;
// Beyond this magnitude a stored result is decisive whatever its depth.
constexpr int kDecisiveLookupScore = 29000;
// Opening moves are varied by up to this many units so that equal book
// moves are not always played in the same order.
constexpr int kOpeningJitter = 4;
// An opening entry that is turned off counts as a learned entry this deep.
constexpr int kBookOffDepth = 20;
// Forced-win scores (beyond this) count their distance from the root.
constexpr int kForcedWinScore = 29400;
// Near-win scores are rounded to a database win.
constexpr int kNearWinLow = 25000;

bool IsLegalMove(const WorkerTables& tables, int ply, int fr, int to) {
  for (int i = 1; i <= tables.kvs(ply); ++i) {
    const Move& move = tables.record(ply, i);
    if (move.from() == fr && move.to() == to) return true;
  }
  return false;
}

// Puts the position into the scratch ply and lists its moves there.
void PrepareScratch(WorkerTables& tables, const Position& position, int side) {
  tables.position(kDatabaseScratchPly) = position;
  GenerateMoveRecords(tables, kDatabaseScratchPly, side);
}

// The best qualifying record while the stored records are visited, with
// the candidates that share its depth and value.
class BestRecord {
 public:
  explicit BestRecord(int side) : side_(side), best_value_(side * -32000) {}

  void Offer(const PositionRecord& record, int depth, int value) {
    if (depth > best_depth_) {
      best_depth_ = depth;
      Restart(record, value);
    } else if (depth == best_depth_) {
      if (side_ * value > side_ * best_value_)
        Restart(record, value);
      else if (value == best_value_)
        candidates_.push_back({record, value});
    }
  }

  int depth() const { return best_depth_; }
  // One of the equal candidates, chosen uniformly.
  LookupResult Choose(std::mt19937& random) const {
    LookupResult result;
    if (candidates_.empty()) return result;
    std::size_t index = 0;
    if (candidates_.size() > 1)
      index = std::uniform_int_distribution<std::size_t>(0, candidates_.size() - 1)(random);
    return Fill(candidates_[index]);
  }
  // The first candidate, when the lookup has to stop before choosing.
  LookupResult First() const { return candidates_.empty() ? LookupResult{} : Fill(candidates_.front()); }

 private:
  struct Candidate {
    PositionRecord record;
    int value;
  };
  void Restart(const PositionRecord& record, int value) {
    best_value_ = value;
    candidates_.clear();
    candidates_.push_back({record, value});
  }
  LookupResult Fill(const Candidate& candidate) const {
    LookupResult result;
    result.fr = candidate.record.fr;
    result.to = candidate.record.to;
    result.ocen = candidate.value;
    result.ver = candidate.record.ver;
    result.note = candidate.record.note;
    result.deep = best_depth_;
    return result;
  }

  int side_;
  int best_depth_ = 0;
  int best_value_;
  std::vector<Candidate> candidates_;
};

// The records of one exact position against its legal moves at the
// scratch ply.
LookupResult LookUpStored(PositionDatabase& db, WorkerTables& tables, int side, int minimum_depth,
                          const LookupOptions& options) {
  const bool giveaway = db.giveaway();
  const PositionKey key = make_key(tables, kDatabaseScratchPly, side);
  BestRecord best(side);
  bool untrusted = false;
  const bool read = db.table().ForEachWithKey(key, [&](const PositionRecord& record) {
    int depth = NormalisedDepth(record, giveaway);
    int value = ReadValue(record, giveaway);
    const bool opening = depth == kOpeningDepth;
    const bool marked = opening && IsMarkedValue(value);
    if (opening && !db.switches.opening_books) depth = kBookOffDepth;
    if (depth == 0) return true;
    if (std::abs(value) > kUntrustedScore) {
      untrusted = true;
      return false;
    }
    if (depth == kOpeningDepth && std::abs(value) < kDecisiveLookupScore && !marked && !options.exact_book_values)
      value += std::uniform_int_distribution<int>(-kOpeningJitter, kOpeningJitter)(db.random());
    if (!IsLegalMove(tables, kDatabaseScratchPly, record.fr, record.to)) return true;
    const bool decisive = std::abs(value) > kDecisiveLookupScore;
    if (marked || (depth < minimum_depth && !decisive)) return true;
    // A decisive result is worth the depth asked for, whatever its own.
    if (decisive && minimum_depth >= depth) depth = minimum_depth + 4;
    best.Offer(record, depth, value);
    return true;
  });
  if (!read) {
    db.ReportStoreFailure("lookup");
    return {};
  }
  if (untrusted) {
    LookupResult result = best.First();
    result.deep = 0;
    return result;
  }
  return best.Choose(db.random());
}

// The pseudo-entry of a position the endgame database answers: no move,
// and the depth of a solved position only when the distance file alone
// covers it.
LookupResult EndgamePseudoEntry(const EndgameScope& scope) {
  LookupResult result;
  result.ver = kProgramVersion;
  result.note = "endgame";
  result.deep = scope.Base8Present() ? 0 : kEndgamePseudoDepth;
  return result;
}

// The lookup of the position held at the scratch ply with its moves.
LookupResult LookUpPrepared(PositionDatabase& db, WorkerTables& tables, int side, int minimum_depth,
                            const LookupOptions& options) {
  if (options.stopping || tables.kvs(kDatabaseScratchPly) == 0) return {};
  if (db.scope().InScope8(tables, kDatabaseScratchPly)) return EndgamePseudoEntry(db.scope());
  if (!db.lookups_on()) return {};
  return LookUpStored(db, tables, side, minimum_depth, options);
}

// Whether the mirror's answer B (before it is mirrored back) beats A.
// Values are compared from White's side of the real position, so B's
// value is negated first.
bool MirrorAnswerIsBetter(const LookupResult& a, const LookupResult& b, int side) {
  if (!b.has_move()) return false;
  const int depth_a = a.has_move() ? a.deep : 0;
  const int value_b = -b.ocen;
  if (depth_a < b.deep) return true;
  if (depth_a == b.deep && side * a.ocen < side * value_b) return true;
  return std::abs(b.ocen) > kDecisiveLookupScore && side * a.ocen < side * value_b;
}

LookupResult MirroredBack(LookupResult b) {
  b.fr = MirroredSquare(b.fr);
  b.to = MirroredSquare(b.to);
  b.ocen = -b.ocen;
  return b;
}

// Scores of forced wins count from the root of the caller's search;
// near-wins are rounded to a database win.
int RelativeToPly(int ocen, int ply) {
  if (ocen > kForcedWinScore) ocen = ocen + 1 - ply;
  else if (ocen < -kForcedWinScore) ocen = ocen + ply - 1;
  if (ocen > kNearWinLow && ocen < 29205) ocen = kDecisiveScore;
  else if (ocen >= -29204 && ocen < -kNearWinLow) ocen = -kDecisiveScore;
  return ocen;
}

}  // namespace

LookupResult lookup_db(PositionDatabase& db, WorkerTables& tables, int ply, int side, int minimum_depth,
                       const LookupOptions& options) {
  PrepareScratch(tables, tables.position(ply), side);
  return LookUpPrepared(db, tables, side, minimum_depth, options);
}

LookupResult poisk_db(PositionDatabase& db, WorkerTables& tables, int ply, int side, int minimum_depth,
                      const LookupOptions& options) {
  // Step 1: when the book is not to be asked at all.
  if (options.stopping || options.loading_game || db.busy() || !db.lookups_on()) return {};
  if (ply == 1 && !db.switches.SearchinBD) return {};
  const Position position = tables.position(ply);
  PrepareScratch(tables, position, side);
  if (tables.kvs(kDatabaseScratchPly) < 2) return {};
  PositionDatabase::BusyGuard busy(db);

  // Steps 2 and 3: the exact position, then its mirror when that may know
  // more (not when the 8-piece file answers the position).
  LookupResult answer = LookUpPrepared(db, tables, side, minimum_depth, options);
  const bool endgame_file_answers = db.scope().InScope8(tables, ply) && db.scope().Base8Present();
  if ((!answer.has_move() || answer.deep < kEndgamePseudoDepth) && !endgame_file_answers && db.usable()) {
    PrepareScratch(tables, MirroredPosition(position), -side);
    const LookupResult mirror = LookUpPrepared(db, tables, -side, minimum_depth, options);
    const bool easy_book_dropped = options.easy_level && options.game_move_number > 6 && mirror.deep == kOpeningDepth;
    if (!easy_book_dropped && MirrorAnswerIsBetter(answer, mirror, side)) answer = MirroredBack(mirror);
  }

  // Steps 4 to 7: scores relative to the ply, a sanity check, statistics.
  answer.ocen = RelativeToPly(answer.ocen, ply);
  if (std::abs(answer.ocen) > kMaxScore)
    db.protocol().WriteLine(" Error 1033 ocen in poisk_db=" + std::to_string(answer.ocen) + " " +
                            position_to_fen(position, side));
  ++db.counters.lookups;
  if (answer.has_move()) ++db.counters.hits;
  return answer;
}

}  // namespace velmora
