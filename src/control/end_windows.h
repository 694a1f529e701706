// What the win window and the draw window show, in the current language.
#pragma once

#include <string>

#include "control/rule_draws.h"
#include "shell/interface_texts.h"
#include "shell/window_port.h"

namespace velmora {

// Draw window codes beside the rule draws.
inline constexpr int kDrawEngineOffers = 1;     // the engine offers: Yes / No
inline constexpr int kDrawAgreed = 2;           // " Draw... ": the game is drawn
inline constexpr int kDrawOfferDeclined = 122;  // the engine declines the human's offer

// The window for `code`; `rule` supplies the figures of code 116.
DrawWindowContent draw_window_content(int code, const InterfaceTexts& texts, const RuleDraw& rule = {});

// Whether the game is drawn after the window was answered: codes 1 and 2
// draw unless No was pressed (closing the window leaves the draw agreed);
// the other codes only inform.
bool draw_window_agrees(int code, DrawWindowAnswer answer);
// Whether the game record's result becomes a draw: an agreed draw and
// every rule draw.
bool draw_window_records_draw(int code, DrawWindowAnswer answer);

struct WinWindowContent {
  std::string caption;  // "Win"
  std::string text;     // "White has won !!!" or "Black has won !!!"
};
WinWindowContent win_window_content(bool white_won, const InterfaceTexts& texts);

}  // namespace velmora
