#include "control/player_names.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(PlayerNames, TheHumansSideTakesThePlayersNameAndReadNamesStay) {
  struct Case {
    PlayingMode mode;
    std::string white_before, black_before;
    std::string white_after, black_after;
  };
  const std::string engine(kEngineTagNameWithVersion);
  const Case cases[] = {
      {PlayingMode::PlayerComputer, engine, engine, "Ana", engine},
      {PlayingMode::ComputerPlayer, engine, engine, engine, "Ana"},
      {PlayingMode::PlayerPlayer, engine, "", "Ana", "Ana"},
      {PlayingMode::ComputerComputer, engine, engine, engine, engine},
      // A game read from a file keeps the names it came with.
      {PlayingMode::PlayerComputer, "Tsinman", engine, "Tsinman", engine},
  };
  for (const Case& c : cases) {
    GameHeader header;
    header.white = c.white_before;
    header.black = c.black_before;
    name_human_sides(header, c.mode, "Ana");
    EXPECT_EQ(header.white, c.white_after);
    EXPECT_EQ(header.black, c.black_after);
  }
}

TEST(PlayerNames, TheSettingsNameComesFirst) {
  Settings settings;
  settings.player_name = "Ana";
  EXPECT_EQ(player_name(settings), "Ana");
  settings.player_name.clear();
  EXPECT_FALSE(player_name(settings).empty());
}

}  // namespace
}  // namespace velmora
