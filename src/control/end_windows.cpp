// The texts of the win and draw windows.
#include "control/end_windows.h"

namespace velmora {

namespace {

// English entries of the texts.
constexpr int kEngineOffersEntry = 430;      // "It is Draw. Do You accept?"
constexpr int kDrawCaptionEntry = 435;       // " Draw... "
constexpr int kYesEntry = 440;
constexpr int kNoEntry = 445;
constexpr int kRuleCaptionEntry = 585;       // "      It is Draw!"
constexpr int kOfferCaptionEntry = 615;      // "    You offer Draw."
constexpr int kDrawAfterEntry = 1415;        // "A draw after "
constexpr int kNotCapturedEntry = 1420;      // " moves a piece not being captured"
constexpr int kPiecesEntry = 1425;           // "pieces"
constexpr int kWinCaptionEntry = 270;
constexpr int kWhiteWonEntry = 185;
constexpr int kBlackWonEntry = 190;
// Codes above this read their text at base 5 * code - 6.
constexpr int kLastPlainCode = 115;
// From this code on the caption is the offer's.
constexpr int kOfferCaptionFrom = 120;

std::string text(const InterfaceTexts& texts, int english_entry) {
  return std::string(texts.Text(BaseOf(english_entry)));
}

std::string long_ending_text(const InterfaceTexts& texts, const RuleDraw& rule) {
  return text(texts, kDrawAfterEntry) + std::to_string(rule.moves) + text(texts, kNotCapturedEntry) + " (" +
         std::to_string(rule.pieces) + " " + text(texts, kPiecesEntry) + ")";
}

}  // namespace

DrawWindowContent draw_window_content(int code, const InterfaceTexts& texts, const RuleDraw& rule) {
  DrawWindowContent content;
  content.code = code;
  if (code <= kLastPlainCode) {
    content.caption = text(texts, kDrawCaptionEntry);
    if (code == kDrawEngineOffers) {
      content.text = text(texts, kEngineOffersEntry);
      content.yes_no = true;
      content.yes_text = text(texts, kYesEntry);
      content.no_text = text(texts, kNoEntry);
    } else {
      content.text = text(texts, kDrawCaptionEntry);
      content.large_font = true;
    }
    return content;
  }
  content.caption = text(texts, code >= kOfferCaptionFrom ? kOfferCaptionEntry : kRuleCaptionEntry);
  content.text = code == kRuleDrawLongEnding ? long_ending_text(texts, rule) : std::string(texts.Text(5 * code - 6));
  return content;
}

bool draw_window_agrees(int code, DrawWindowAnswer answer) {
  if (code != kDrawEngineOffers && code != kDrawAgreed) return false;
  return answer != DrawWindowAnswer::No;
}

// A window closed without a button leaves the engine's offer agreed, so
// the game ends drawn: the record says so too.
bool draw_window_records_draw(int code, DrawWindowAnswer answer) {
  return draw_window_agrees(code, answer) || (code >= kRuleDrawLongEnding && code <= kRuleDrawLoneKing);
}

WinWindowContent win_window_content(bool white_won, const InterfaceTexts& texts) {
  return WinWindowContent{text(texts, kWinCaptionEntry), text(texts, white_won ? kWhiteWonEntry : kBlackWonEntry)};
}

}  // namespace velmora
