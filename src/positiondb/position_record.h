// One stored candidate move of a position and the rules for reading its
// depth and evaluation, shared by lookup, learning and maintenance.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "positiondb/position_key.h"
#include "velmora_version.h"

namespace velmora {

// The version this program writes into VER (major * 100 + minor).
inline constexpr int kProgramVersion = kVersionNumber;

// DEEP values with a meaning of their own.
inline constexpr int kOpeningDepth = 100;         // opening-book entry
inline constexpr int kEndgamePseudoDepth = 99;    // answered by the endgame database
inline constexpr int kGiveawayDepthOffset = 1000; // the give-away game's entries live above it
// Old near-level learned entries are worth only this much.
inline constexpr int kDevaluedDepth = 25;

// Scores: beyond these magnitudes a result is decisive.
inline constexpr int kDecisiveScore = 29200;   // a database win
inline constexpr int kMaxScore = 30000;
// In the give-away game an opening entry's +-1000 means +-8888.
inline constexpr int kGiveawayOpeningStored = 1000;
inline constexpr int kGiveawayOpeningValue = 8888;

// NOTE holds at most this many characters.
inline constexpr int kNoteCharacters = 25;

struct PositionRecord {
  std::int64_t pk = 0;
  PositionKey key{};
  int deep = 0;
  int ocen = 0;  // from White's side
  int ver = 0;
  int fr = 0;
  int to = 0;
  std::string note;
};

// An opening entry whose evaluation lies in this band is a move the book
// refuses: it is never played and never written.
inline bool IsMarkedValue(int ocen) { return ocen >= -7799 && ocen <= -7751; }

// DEEP as the current game variant sees it: the give-away game reads its
// own entries 1000 higher; what belongs to the other variant reads as 0.
inline int VariantDepth(int deep, bool giveaway) {
  int d = giveaway ? deep - kGiveawayDepthOffset : deep;
  if (d < 0) d = 0;
  if (!giveaway && d > kGiveawayDepthOffset) d = 0;
  return d;
}

// The depth a record is worth. Old near-level results (before version
// 6.50, within 8 units of level) are devalued because those versions
// searched less accurately.
inline int NormalisedDepth(const PositionRecord& record, bool giveaway) {
  int d = VariantDepth(record.deep, giveaway);
  if (record.ver < 650 && std::abs(record.ocen) <= 8 && d > 30 && d < 99) d = kDevaluedDepth;
  return d;
}

// The evaluation as read: the give-away game's opening entries keep their
// +-8888 as +-1000.
inline int ReadValue(const PositionRecord& record, bool giveaway) {
  if (giveaway && VariantDepth(record.deep, true) == kOpeningDepth && std::abs(record.ocen) == kGiveawayOpeningStored)
    return record.ocen > 0 ? kGiveawayOpeningValue : -kGiveawayOpeningValue;
  return record.ocen;
}

// NOTE cut to its 25 characters (UTF-8 characters, not bytes, so that a
// Russian opening name is never cut inside a letter).
std::string TruncatedNote(const std::string& note);

}  // namespace velmora
