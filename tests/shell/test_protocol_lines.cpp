/*
 * Pins the exact text of the protocol: the start-up header, the three lines of a mode switch, the
 * time control sentence and the line of each move. The functions build their text from plain state
 * structs, so whole lines can be expected, including the blanks that keep the columns in place.
 * The operating system text that goes into the header is checked at the end.
 */
#include "shell/protocol_lines.h"

#include <gtest/gtest.h>

#include "shell/system_info.h"

namespace velmora {
namespace {

// A fixed date and system text make the header predictable. The other fields keep their defaults,
// which print as seven f for the switches and H for the level.
ProtocolHeaderState AllOff() {
  ProtocolHeaderState state;
  state.date_time = "2024-03-09 12:05:33";
  state.os_text = "Linux 6.1 (Build 0)";
  return state;
}

TEST(ProtocolHeader, TheStartupLineShowsVariantSwitchesAndLevel) {
  ProtocolHeaderState state = AllOff();
  EXPECT_EQ(protocol_startup_header(state),
            "Velmora Version 6.55.0.14 fffffffH 2024-03-09 12:05:33 OS Linux 6.1 (Build 0) ");

  state.giveaway = true;
  state.position_db_search = state.advanced_search = state.selfteaching = state.endgame_databases = true;
  state.opening_book_item = state.opening_book_in_use = state.easy_level = true;
  state.level_letter = 'E';
  EXPECT_EQ(protocol_startup_header(state),
            "Velmora-Giveaway Version 6.55.0.14 satebopE 2024-03-09 12:05:33 OS Linux 6.1 (Build 0) ");

  // Turning off selfteaching and opening_book_in_use changes the third and sixth letters to f and
  // leaves the others alone. easy_level is still set, so p stands beside the level letter M.
  state.selfteaching = false;
  state.opening_book_in_use = false;
  state.level_letter = 'M';
  EXPECT_EQ(protocol_startup_header(state).substr(0, 44), "Velmora-Giveaway Version 6.55.0.14 safebfpM ");
}

TEST(ProtocolHeader, AModeSwitchAddsPairingTimeControlAndColumns) {
  struct Case {
    PlayingMode mode;
    const char* pairing;
  };
  const Case cases[] = {
      {PlayingMode::ComputerPlayer, "White - Velmora; Black - You"},
      {PlayingMode::PlayerComputer, "White - You; Black - Velmora"},
      {PlayingMode::PlayerPlayer, "White - You; Black - You"},
      {PlayingMode::ComputerComputer, "White - Velmora; Black - Velmora"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = protocol_mode_header(AllOff(), c.mode, TimeControl{});
    ASSERT_EQ(lines.size(), 3u);
    // The pairing follows the start-up header on the same line.
    EXPECT_EQ(lines[0], "Velmora Version 6.55.0.14 fffffffH 2024-03-09 12:05:33 OS Linux 6.1 (Build 0) " +
                            std::string(c.pairing));
    EXPECT_EQ(lines[1], "Time for game. First 40 moves in 1 minutes; Next 40 moves in 1 minutes.");
    EXPECT_EQ(lines[2], "        move         time    forecast   deep        moves     ");
  }
}

TEST(ProtocolHeader, TextsComeFromTheCurrentLanguage) {
  // Returns each text's number in brackets, so the expected lines show which text goes where.
  // Numbers without brackets, such as 40 and 1, come from the time control.
  const ProtocolTextOf marked = [](int base) { return "<" + std::to_string(base) + ">"; };
  ProtocolHeaderState state = AllOff();
  state.giveaway = true;
  const std::vector<std::string> lines = protocol_mode_header(state, PlayingMode::PlayerComputer, TimeControl{}, marked);
  EXPECT_EQ(lines[0].substr(0, 14), "Velmora-<1689>");
  EXPECT_EQ(lines[0].substr(lines[0].size() - 5), "<454>");
  EXPECT_EQ(lines[1], "<639>. <699> 40 <709> <719> 1 <714>; <704> 40 <709> <719> 1 <714>.");
  EXPECT_EQ(lines[2], "<239>");
}

TEST(ProtocolHeader, TimeControlLines) {
  struct Case {
    TimeControl control;
    const char* line;
  };
  // Milliseconds are cut to whole seconds: 1500 gives 1 sec, and 185000 is 3 min 5 sec. Zero moves
  // in the first period means that it covers the whole game, so no next period is named. 7200000 /
  // 60000 gives the 120 minutes of the last row.
  const Case cases[] = {
      {{.game_clock = false, .time_for_move_ms = 1500}, "Time per move: 0 min 1 sec."},
      {{.game_clock = false, .time_for_move_ms = 185000}, "Time per move: 3 min 5 sec."},
      {{.first_period_ms = 300000, .first_period_moves = 0}, "Time for game: 5 minutes."},
      {{.first_period_ms = 7200000, .first_period_moves = 50, .next_period_ms = 1800000, .next_period_moves = 25},
       "Time for game. First 50 moves in 120 minutes; Next 25 moves in 30 minutes."},
  };
  for (const Case& c : cases) EXPECT_EQ(time_control_line(c.control), c.line);
}

TEST(ProtocolMoveLine, ColumnsOfHumanAndEngineMoves) {
  ProtocolMove white{.full_move = 1, .side = 1, .move_text = "c3-d4 "};
  EXPECT_EQ(protocol_move_line(white), "  1. c3-d4        ");

  // Side -1 is Black, whose move stands further right, leaving White's column blank. A line
  // without engine figures ends after its move columns.
  ProtocolMove black{.full_move = 12, .side = -1, .move_text = "9-13"};
  black.engine = EngineMoveFigures{.depth_reached = true, .value = -35, .depth = 14, .selective_depth = 22,
                                   .nodes = 1234567};
  black.forecast = std::vector<std::string>{"13.", "c3-d4", "f6-e5"};
  EXPECT_EQ(protocol_move_line(black),
            " 12.        9-13       -35 ( 14,22)       1,234,567 13. c3-d4 f6-e5  ");

  // A decided game hides the value; no depth hides the figures.
  ProtocolMove won = black;
  won.engine->value = 29999;
  // The value takes the eight characters from index 18, where -35 stood right-aligned above; at
  // 29999 they are blank.
  EXPECT_EQ(protocol_move_line(won).substr(18, 8), std::string(8, ' '));
  ProtocolMove no_depth = black;
  no_depth.engine->depth_reached = false;
  no_depth.forecast.reset();
  EXPECT_EQ(protocol_move_line(no_depth), " 12.        9-13  " + std::string(26, ' '));
}

TEST(ProtocolMoveLine, TheChosenRouteStandsBeforeTheLastSeparator) {
  // The route brings its own separator and goes in before the last one of the move: c3:g7 with :e5
  // becomes c3:e5:g7. It works the same for numeric notation with x.
  ProtocolMove move{.full_move = 20, .side = 1, .move_text = "c3:g7 ", .route = ":e5"};
  EXPECT_EQ(protocol_move_line(move), " 20. c3:e5:g7        ");
  move.move_text = "9x27 ";
  move.route = "x18";
  // Skips the five characters of the move number.
  EXPECT_EQ(protocol_move_line(move).substr(5, 8), "9x18x27 ");
}

TEST(ProtocolMoveLine, TheForecastIsLeftOutWhereTheHumanIsToMove) {
  struct Case {
    PlayingMode mode;
    int side_to_move;
    bool shown;
  };
  // Side 1 is White. In PlayerComputer the human has White, so the forecast shows only when Black
  // is to move; ComputerPlayer is the mirror image. With two humans it stays hidden, with two
  // engines it shows.
  const Case cases[] = {
      {PlayingMode::PlayerPlayer, 1, false},     {PlayingMode::PlayerComputer, 1, false},
      {PlayingMode::PlayerComputer, -1, true},   {PlayingMode::ComputerPlayer, -1, false},
      {PlayingMode::ComputerPlayer, 1, true},    {PlayingMode::ComputerComputer, -1, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(protocol_shows_forecast(c.mode, c.side_to_move), c.shown)
        << static_cast<int>(c.mode) << " " << c.side_to_move;

  // With a value of 150 the second argument decides: 14 gives 14, while 99 gives 12. With 29100 of
  // either sign the third one does: 9 gives 9, and 900 is held to 255.
  EXPECT_EQ(forecast_plies(150, 14, 0), 14);
  EXPECT_EQ(forecast_plies(150, 99, 0), 12);
  EXPECT_EQ(forecast_plies(-29100, 14, 9), 9);
  EXPECT_EQ(forecast_plies(29100, 14, 900), 255);
}

TEST(ProtocolMoveLine, NumberFormatGroupsThousands) {
  EXPECT_EQ(number_format(0), "0");
  EXPECT_EQ(number_format(999), "999");
  EXPECT_EQ(number_format(1000), "1,000");
  EXPECT_EQ(number_format(123456789), "123,456,789");
}

TEST(SystemInfo, OperatingSystemText) {
  // The first two numbers of the release form the version and a plain third one is the build, 0 if
  // it is absent. When more text follows the numbers, the full release is added after the build. A
  // release that does not start with a number leaves just the system's name.
  EXPECT_EQ(format_os_text("Linux", "6.1.0-18-amd64"), "Linux 6.1 (Build 0: 6.1.0-18-amd64)");
  EXPECT_EQ(format_os_text("Linux", "5.15.12"), "Linux 5.15 (Build 12)");
  EXPECT_EQ(format_os_text("Linux", "6.8"), "Linux 6.8 (Build 0)");
  EXPECT_EQ(format_os_text("Plan9", "fourth"), "Plan9");
  // These two ask the real machine, so only loose bounds can be checked.
  EXPECT_FALSE(operating_system_text().empty());
  EXPECT_GE(processor_count(), 1);
}

}  // namespace
}  // namespace velmora
