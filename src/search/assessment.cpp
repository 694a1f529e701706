// The verbal assessment, glued from the interface texts of the current
// language. The parts that name a subject come in groups (one per subject,
// or per count) so that every language can conjugate or decline them.
#include "search/assessment.h"

#include <cstdlib>
#include <utility>

#include "records/notation.h"
#include "search/root_search.h"

namespace velmora {
namespace {

// Interface texts, by base number (the English entry is base + 1).
namespace text {
constexpr int kForecast = 1194;  // "Forecast: "
constexpr int kDraw = 434;       // " Draw... "
constexpr int kOpeningBook = 884;
constexpr int kOneMove = 304;  // " move"
constexpr int kMoves = 309;    // " Moves"
// Subjects of a proven result and the phrases that go with each.
constexpr int kYou = 874;
constexpr int kProgram = 879;
constexpr int kWhiteSubject = 1019;
constexpr int kBlackSubject = 1024;
constexpr int kYouWinAfter = 664, kProgramWinsAfter = 1104, kColourWinsAfter = 1129;
constexpr int kYouWin = 1209, kProgramWins = 1214, kColourWins = 1219;
// Subjects of a verdict.
constexpr int kWhiteHave = 929, kBlackHave = 934, kYouHave = 854, kIHave = 859;
// Verdicts.
constexpr int kEquivalent = 1869, kApproximatelyEquivalent = 919, kLittleAdvantage = 864;
constexpr int kAdvantage = 869, kClearAdvantage = 1199, kGreatAdvantage = 954, kVeryGreatAdvantage = 1829;
// The material statement.
constexpr int kWhiteHaveOn = 889, kYouHaveOn = 894, kAndOn = 899, kButOn = 914, kMore = 904, kLess = 909;
constexpr int kPawnTexts[3] = {824, 829, 834};  // a count of 1, 2..4, 5 and more
constexpr int kKingTexts[3] = {839, 844, 849};
}  // namespace text

// Proven results and their distance.
constexpr int kProvenLow = 29000;
constexpr int kProvenHigh = 29999;
constexpr int kDistanceLow = 29800;  // above it the value carries the distance
constexpr int kDistanceHighWithHuman = 29997;
// Values the opening book uses to mark the moves it refuses.
constexpr int kMarkedBookLow = -7799, kMarkedBookHigh = -7751;
constexpr int kDatabaseDrawLimit = 100;
// Verdict thresholds, times 20 in the give-away game.
constexpr int kApproximatelyEqualUpTo = 14, kLittleBelow = 28, kAdvantageBelow = 35, kAdvantageUpTo = 60,
              kGreatUpTo = 400;
constexpr int kGiveawayScale = 20;
// The material agrees with the value when a king counts 125 and a man 50
// within this much, from a value of at least 26 on.
constexpr int kKingWorth = 125, kManWorth = 50, kMaterialTolerance = 25, kMaterialLeast = 26;

// The side the human plays alone; 0 when the engine plays both sides or
// two humans play.
int SoleHumanSide(PlayingMode pairing) {
  switch (pairing) {
    case PlayingMode::PlayerComputer: return kWhite;
    case PlayingMode::ComputerPlayer: return kBlack;
    default: return 0;
  }
}

class Glued {
 public:
  explicit Glued(Language language) : language_(language) {}
  Glued& Add(int base) { return Add(Text(base, language_)); }
  Glued& Add(std::string_view piece) {
    AppendGlued(text_, piece);
    return *this;
  }
  Glued& Count(int n) { return Add(std::to_string(n)); }
  std::string Take() { return std::move(text_); }

 private:
  Language language_;
  std::string text_;
};

int ByCount(const int (&texts)[3], int count) {
  if (count == 1) return texts[0];
  return count <= 4 ? texts[1] : texts[2];
}

// Step 1: the winner of a proven result, with the moves to the end when
// the value carries them.
std::string ProvenResult(const AssessmentRequest& request) {
  const int magnitude = std::abs(request.value);
  const int human = SoleHumanSide(request.pairing);
  Glued text(request.language);
  int win_after = text::kColourWinsAfter, win = text::kColourWins;
  if (human != 0) {
    const bool human_wins = (request.value > 0) == (human == kWhite);
    text.Add(text::kForecast).Add(human_wins ? text::kYou : text::kProgram);
    win_after = human_wins ? text::kYouWinAfter : text::kProgramWinsAfter;
    win = human_wins ? text::kYouWin : text::kProgramWins;
  } else {
    text.Add(request.value > 0 ? text::kWhiteSubject : text::kBlackSubject);
  }
  const int distance_high = human != 0 ? kDistanceHighWithHuman : kProvenHigh;
  const int moves = (kProvenHigh - magnitude) / 2;
  // A win on the move being played counts no moves: "after 0 Moves" reads
  // as nonsense, so it is told as a win without distance.
  if (magnitude > kDistanceLow && magnitude <= distance_high && moves > 0) {
    text.Add(win_after).Count(moves).Add(moves == 1 ? text::kOneMove : text::kMoves);
  } else {
    text.Add(win);
  }
  return text.Take() + "!!!";
}

// Step 2: the opening's name, up to its first double blank, in quotes.
std::string OpeningBook(const AssessmentRequest& request) {
  std::string name = request.opening_name.substr(0, request.opening_name.find("  "));
  if (request.language != Language::Russian) name = transliterate_name(name);
  return Glued(request.language).Add(text::kForecast).Add(text::kOpeningBook).Add("\"" + name + "\"").Take();
}

// Step 5: "White have on 1 king more and on 2 pawns less", when the
// forecast ends with a material difference that explains the value.
std::string MaterialStatement(const AssessmentRequest& request) {
  const PieceCounts& after = request.after_forecast;
  const int kings = after.wk - after.bk;
  const int men = after.wm - after.bm;
  if (kings == 0 && men == 0) return {};
  if (std::abs(request.value) < kMaterialLeast ||
      std::abs(kKingWorth * kings + kManWorth * men - request.value) > kMaterialTolerance)
    return {};

  const int human = SoleHumanSide(request.pairing);
  const int view = human != 0 ? human : kWhite;
  Glued text(request.language);
  text.Add(text::kForecast).Add(human != 0 ? text::kYouHaveOn : text::kWhiteHaveOn);
  const auto difference = [&](int count, const int (&words)[3]) {
    text.Count(std::abs(count)).Add(" ").Add(ByCount(words, std::abs(count))).Add(count > 0 ? text::kMore : text::kLess);
  };
  const int seen_kings = kings * view, seen_men = men * view;
  if (seen_kings != 0) difference(seen_kings, text::kKingTexts);
  if (seen_kings != 0 && seen_men != 0) text.Add((seen_kings > 0) == (seen_men > 0) ? text::kAndOn : text::kButOn);
  if (seen_men != 0) difference(seen_men, text::kPawnTexts);
  return text.Take();
}

// Step 4: the subject and the verdict on the value.
std::string Verdict(const AssessmentRequest& request) {
  const int magnitude = std::abs(request.value);
  const int scale = request.giveaway ? kGiveawayScale : 1;
  Glued text(request.language);
  text.Add(text::kForecast);
  if (magnitude == 0) return text.Add(text::kEquivalent).Take();
  if (magnitude <= kApproximatelyEqualUpTo * scale) return text.Add(text::kApproximatelyEquivalent).Take();

  const int human = SoleHumanSide(request.pairing);
  if (human != 0) text.Add((request.value > 0) == (human == kWhite) ? text::kYouHave : text::kIHave);
  else text.Add(request.value > 0 ? text::kWhiteHave : text::kBlackHave);

  // After a forecast of the full depth the large verdicts are left to the
  // caller: the line itself shows what the advantage is.
  const bool great_verdicts = request.plies_filled != request.deep || request.verdicts_asked;
  if (magnitude < kLittleBelow * scale) return text.Add(text::kLittleAdvantage).Take();
  if (magnitude < kAdvantageBelow * scale) return text.Add(text::kAdvantage).Take();
  if (magnitude <= kAdvantageUpTo * scale || !great_verdicts) return text.Add(text::kClearAdvantage).Take();
  if (magnitude <= kGreatUpTo * scale) return text.Add(text::kGreatAdvantage).Take();
  return text.Add(text::kVeryGreatAdvantage).Take();
}

}  // namespace

std::string AssessmentText(const AssessmentRequest& request) {
  const int magnitude = std::abs(request.value);
  if (magnitude >= kProvenLow && magnitude <= kProvenHigh) return ProvenResult(request);
  const bool marked_book_move = request.value >= kMarkedBookLow && request.value <= kMarkedBookHigh;
  if (request.deep == kBookDepth && !marked_book_move) return OpeningBook(request);
  if (request.deep == kSolvedDepth && magnitude < kDatabaseDrawLimit)
    return Glued(request.language).Add(text::kForecast).Add(text::kDraw).Take();
  if (request.deep < 2 || request.plies_filled == 0 || request.timing_test) return {};
  const bool complete_forecast = request.plies_filled == request.deep;
  if (complete_forecast && !request.verdicts_asked) {
    std::string statement = MaterialStatement(request);
    if (!statement.empty()) return statement;
  }
  return Verdict(request);
}

}  // namespace velmora
