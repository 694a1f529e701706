// The games statistics: counters of the games the human played against the
// engine, in a clearable column and a "Total" column, kept in the settings
// file (section "Statistis", keys a1..a6 and a11..a16).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/interface_texts.h"
#include "shell/settings.h"

namespace velmora {

enum class GameOutcome { WhiteWon, BlackWon, Draw };

// `game_stats`: indices 2..7 form the clearable column, 12..17 the total
// column; rows: games, your wins, engine wins, draws, you played White,
// you played Black.
struct GameStatistics {
  std::array<std::uint32_t, 18> game_stats{};
};

inline constexpr int kStatisticsRows = 6;
inline constexpr int kClearableColumn = 2;
inline constexpr int kTotalColumn = 12;

// Counts one finished game played by the human with White (`human_white`)
// or Black.
void count_game(GameStatistics& stats, GameOutcome outcome, bool human_white);
// "Clear statistic": zeroes the clearable column.
void clear_statistics(GameStatistics& stats);

GameStatistics statistics_from(const Settings& settings);
void store_statistics(const GameStatistics& stats, Settings& settings);

// The statistics window (caption "Statistic "): one row per counter with
// its label and the two columns.
struct StatisticsRow {
  std::string label;
  std::uint32_t value = 0;
  std::uint32_t total = 0;
};
struct StatisticsWindow {
  std::string caption;
  std::string total_heading;
  std::string clear_button;
  std::vector<StatisticsRow> rows;
};
StatisticsWindow statistics_window(const GameStatistics& stats, const InterfaceTexts& texts);

}  // namespace velmora
