// The information panel's content, built from the position and the
// search's figures; the engine hands it to its display.
#include "search/info_panel.h"

#include <cstdio>
#include <cstdlib>

#include "search/engine.h"
#include "search/score.h"

namespace velmora {
namespace {

// Interface texts of the panel, by their base numbers.
constexpr int kOneMoveText = 299;     // " move": a count of 1
constexpr int kFewMovesText = 304;    // " move": 2..4 (some languages decline it)
constexpr int kManyMovesText = 309;   // " Moves": 5 and more
constexpr int kWinAfterText = 289;    // "Win after:" for the panel's side winning
constexpr int kLossAfterText = 294;   // "Win after:" for the other side winning

// Beyond this many moves the count says nothing useful and is left out.
constexpr int kLongestShownEnd = 100;
// InfoPanelDue compares whole milliseconds with this limit strictly, so a refresh falls due at 351
// ms and not at 350.
constexpr std::int64_t kPanelRefreshMs = 350;

// Squares are numbered from 1, four to a row: squares 1 to 4 give row 1 and square 5 gives row 2.
int RowOf(int square) { return (square - 1) / 4 + 1; }

struct SideMaterial {
  int men = 0;
  int kings = 0;
};

// Relies on a side being +1 or -1 and on the two colours' piece codes being negatives of each
// other, so one multiplication selects the colour.
SideMaterial MaterialOf(const Position& position, int side) {
  SideMaterial material;
  for (int s = 1; s <= kSquareCount; ++s) {
    if (position[s] == kWhiteMan * side) ++material.men;
    if (position[s] == kWhiteKing * side) ++material.kings;
  }
  return material;
}

std::string MaterialPart(const SideMaterial& material) {
  std::string text = std::to_string(material.men);
  // A side without kings shows its men alone, "7" and not "7+0".
  if (material.kings > 0) {
    text += '+';
    text += std::to_string(material.kings);
  }
  return text;
}

int MovesWordBase(int count) {
  if (count == 1) return kOneMoveText;
  if (count >= 2 && count <= 4) return kFewMovesText;
  // A count of 0 ends up here too and takes the same word as 5 and more.
  return kManyMovesText;
}

}  // namespace

std::string MaterialText(const Position& position, int panel_side) {
  return MaterialPart(MaterialOf(position, panel_side)) + " vs " + MaterialPart(MaterialOf(position, -panel_side));
}

// Each man counts the rows from its own edge, and kings count nothing. A white man in row 3 adds 3
// and a black man in row 6 takes away 9 - 6 = 3, so the two cancel out.
int AdvancementBalance(const Position& position, int panel_side) {
  int balance = 0;
  for (int s = 1; s <= kSquareCount; ++s) {
    if (position[s] == kWhiteMan) balance += RowOf(s);
    if (position[s] == kBlackMan) balance -= 9 - RowOf(s);
  }
  return balance * panel_side;
}

// The distance is in plies and is halved to moves, rounding down: 5 plies short of kWinNow gives
// 2. The -1 cannot be confused with 0, which is an end at hand.
int MovesToEnd(int ocen) {
  if (std::abs(ocen) <= kDatabaseWin) return -1;
  return (kWinNow - std::abs(ocen)) / 2;
}

std::string ScoreLabelText(int ocen, Language language) {
  // Tested before the move count is worked out, so that this exact value is shown neither as a
  // number nor as a distance.
  if (std::abs(ocen) == kProvenResult) return "?";
  const int moves = MovesToEnd(ocen);
  if (moves < 0) return std::to_string(ocen);
  if (moves > kLongestShownEnd) return {};
  std::string text = std::to_string(moves);
  AppendGlued(text, Text(MovesWordBase(moves), language));
  return text;
}

// Both divisions cut off the remainder: 999,999 nodes read "999K", 1,999,999 read "1M", and fewer
// than 1000 read "0K".
std::string NodeCountText(std::uint64_t nodes) {
  if (nodes >= 1'000'000) return std::to_string(nodes / 1'000'000) + "M";
  return std::to_string(nodes / 1000) + "K";
}

std::string ElapsedText(std::int64_t elapsed_ms) {
  // A negative time is shown as zero. Hours are not wrapped at a day, while minutes and seconds
  // are reduced to 0 to 59.
  const std::int64_t seconds = elapsed_ms < 0 ? 0 : elapsed_ms / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return text;
}

InfoPanel BuildInfoPanel(const InfoPanelInput& input) {
  InfoPanel panel;
  panel.material = MaterialText(input.position, input.panel_side);
  const int balance = AdvancementBalance(input.position, input.panel_side);
  // std::to_string writes the minus sign itself, so only a positive balance needs its sign added.
  panel.advancement = balance > 0 ? std::string(1, '+') : std::string();
  panel.advancement += std::to_string(balance);
  panel.score = ScoreLabelText(input.ocen, input.language);
  const int moves = MovesToEnd(input.ocen);
  // The same range in which ScoreLabelText shows a move count, so that "Win after:" has a number
  // to go with it.
  if (moves >= 0 && moves <= kLongestShownEnd) {
    // `ocen` is positive when White is better, so its product with the panel's side is positive
    // when that side wins.
    const bool panel_side_wins = input.ocen * input.panel_side > 0;
    panel.outcome = panel_side_wins ? PanelOutcome::Win : PanelOutcome::Loss;
    panel.outcome_text = Text(panel_side_wins ? kWinAfterText : kLossAfterText, input.language);
  }
  if (input.details) {
    panel.nodes = NodeCountText(input.nodes);
    panel.elapsed = ElapsedText(input.elapsed_ms);
    panel.nodes_per_second = input.nodes_per_second;
  }
  return panel;
}

void RefreshInfoPanel(Engine& engine) {
  SearchState& state = engine.state();
  const ReportSettings& settings = engine.settings().report;
  InfoPanelInput input;
  input.position = engine.tables().position(1);
  input.panel_side = settings.panel_side;
  input.ocen = engine.last_score;
  input.details = settings.panel_details;
  input.nodes = engine.tables().kxod;
  input.elapsed_ms = state.clock.ElapsedMs();
  input.nodes_per_second = state.nodes_per_second;
  input.language = settings.language;
  // Stamped before the display is called, so the time the display takes counts towards the next
  // interval.
  state.last_panel_refresh = std::chrono::steady_clock::now();
  engine.display().OnInfoPanel(BuildInfoPanel(input));
}

bool InfoPanelDue(Engine& engine) {
  const auto since = std::chrono::steady_clock::now() - engine.state().last_panel_refresh;
  return std::chrono::duration_cast<std::chrono::milliseconds>(since).count() > kPanelRefreshMs;
}

}  // namespace velmora
