// Counting finished games and showing the counters.
#include "control/game_statistics.h"

namespace velmora {

namespace {

// Each value is an offset within a column, so kDraws = 3 means index 2 + 3 = 5 in the clearable
// column and 12 + 3 = 15 in the total. The order must match kRowLabelEntries and the order of the
// stored settings, or counters appear under the wrong label.
enum Row { kGames = 0, kHumanWins = 1, kEngineWins = 2, kDraws = 3, kHumanWhite = 4, kHumanBlack = 5 };

void add(GameStatistics& stats, int row) {
  ++stats.game_stats[static_cast<std::size_t>(kClearableColumn + row)];
  ++stats.game_stats[static_cast<std::size_t>(kTotalColumn + row)];
}

// English entries of the labels, row by row, and of the other texts.
constexpr std::array<int, kStatisticsRows> kRowLabelEntries = {770, 775, 780, 785, 790, 795};
constexpr int kTotalEntry = 765;
constexpr int kClearEntry = 800;
constexpr int kCaptionEntry = 805;

}  // namespace

// A game raises exactly three rows: the games, one result and the human's colour. A draw returns
// early, because the comparison below knows only winners and would credit one to a side.
void count_game(GameStatistics& stats, GameOutcome outcome, bool human_white) {
  add(stats, kGames);
  add(stats, human_white ? kHumanWhite : kHumanBlack);
  if (outcome == GameOutcome::Draw) {
    add(stats, kDraws);
    return;
  }
  const bool white_won = outcome == GameOutcome::WhiteWon;
  // Equal flags mean the human won: with BlackWon and the human playing Black both are false,
  // which counts for him.
  add(stats, white_won == human_white ? kHumanWins : kEngineWins);
}

// The total column keeps its values, and the settings change only when store_statistics copies the
// counters over.
void clear_statistics(GameStatistics& stats) {
  for (int row = 0; row < kStatisticsRows; ++row) stats.game_stats[static_cast<std::size_t>(kClearableColumn + row)] = 0;
}

GameStatistics statistics_from(const Settings& settings) {
  GameStatistics stats;
  for (int row = 0; row < kStatisticsRows; ++row) {
    const auto r = static_cast<std::size_t>(row);
    stats.game_stats[kClearableColumn + r] = static_cast<std::uint32_t>(settings.stats[r]);
    stats.game_stats[kTotalColumn + r] = static_cast<std::uint32_t>(settings.stats_total[r]);
  }
  return stats;
}

void store_statistics(const GameStatistics& stats, Settings& settings) {
  for (int row = 0; row < kStatisticsRows; ++row) {
    const auto r = static_cast<std::size_t>(row);
    settings.stats[r] = static_cast<int>(stats.game_stats[kClearableColumn + r]);
    settings.stats_total[r] = static_cast<int>(stats.game_stats[kTotalColumn + r]);
  }
}

// The window holds copies, so games counted later need a new call to show up.
StatisticsWindow statistics_window(const GameStatistics& stats, const InterfaceTexts& texts) {
  StatisticsWindow window;
  window.caption = texts.Text(BaseOf(kCaptionEntry));
  window.total_heading = texts.Text(BaseOf(kTotalEntry));
  window.clear_button = texts.Text(BaseOf(kClearEntry));
  for (int row = 0; row < kStatisticsRows; ++row) {
    const auto r = static_cast<std::size_t>(row);
    window.rows.push_back(StatisticsRow{std::string(texts.Text(BaseOf(kRowLabelEntries[r]))),
                                        stats.game_stats[kClearableColumn + r], stats.game_stats[kTotalColumn + r]});
  }
  return window;
}

}  // namespace velmora
