// The match's command line: the --engine fields, the clocks and the
// command each engine is started with.
#include "cli/match_options.h"

#include <gtest/gtest.h>

namespace velmora::cli {
namespace {

TEST(MatchOptions, AnEngineTextGivesEachFieldItsValue) {
  const EngineSettings engine =
      parse_engine_settings("name=Deep cmd=velmora-cli --home A tc=40/60+0.5 movetime=300 depth=8 home=/tmp/x", "Z");
  EXPECT_EQ(engine.name, "Deep");
  EXPECT_EQ(engine.command, "velmora-cli --home A");
  EXPECT_EQ(engine.home, "/tmp/x");
  EXPECT_EQ(engine.time.moves, 40);
  EXPECT_EQ(engine.time.base_ms, 60'000);
  EXPECT_EQ(engine.time.increment_ms, 500);
  EXPECT_EQ(engine.time.movetime_ms, 300);
  EXPECT_EQ(engine.depth, 8);
  EXPECT_EQ(parse_engine_settings("cmd=prog", "Z").name, "Z");

  struct Clock {
    const char* text;
    int moves;
    long long base_ms, increment_ms;
  };
  for (const Clock& c : {Clock{"60", 0, 60'000, 0}, Clock{"2.5+0.1", 0, 2'500, 100}, Clock{"40/10", 40, 10'000, 0}}) {
    const dxp::TimeControl clock = parse_time_control(c.text);
    EXPECT_EQ(clock.moves, c.moves) << c.text;
    EXPECT_EQ(clock.base_ms, c.base_ms) << c.text;
    EXPECT_EQ(clock.increment_ms, c.increment_ms) << c.text;
  }
  for (const char* wrong : {"cmd=prog tc=abc", "cmd=prog tc=0", "cmd=prog tc=0/60", "cmd=prog movetime=0",
                            "cmd=prog depth=99", "name=A", "prog --home A", "name=\"x\" cmd=prog"})
    EXPECT_THROW(parse_engine_settings(wrong, "Z"), UsageError) << wrong;
}

TEST(MatchOptions, TheEnginesOwnOptionsWinOverTheReferees) {
  EngineSettings engine = parse_engine_settings("cmd=velmora-cli --home A --movetime 400 home=B", "A");
  engine.time.movetime_ms = 100;
  const std::vector<std::string> words =
      engine_launch_words({"velmora-cli", "--home", "A", "--movetime", "400"}, engine, 100);
  const std::vector<std::string> start(words.begin(), words.begin() + 7);
  EXPECT_EQ(start, (std::vector<std::string>{"velmora-cli", "dxp", "listen", "--home", "A", "--movetime", "400"}));
  EXPECT_EQ(std::count(words.begin(), words.end(), "--movetime"), 1);
  EXPECT_EQ(std::count(words.begin(), words.end(), "--home"), 1);
  EXPECT_NE(std::find(words.begin(), words.end(), "--port"), words.end());
  // Under a clock the engine is told a time per move that fits it.
  EngineSettings clocked = parse_engine_settings("cmd=velmora-cli tc=40/60+0.5", "A");
  const std::vector<std::string> told = engine_launch_words({"velmora-cli"}, clocked, 100);
  const auto movetime = std::find(told.begin(), told.end(), "--movetime");
  ASSERT_NE(movetime, told.end());
  EXPECT_EQ(*(movetime + 1), std::to_string(60'000 / 45 + 400));
}

TEST(MatchOptions, TheCommandLineKeepsTheShorthandsAndFindsMistakes) {
  Arguments shorthand({"--engine-a", "velmora-cli --home A --movetime 400", "--engine-b", "velmora-cli", "--games", "3"});
  const MatchOptions options = TakeMatchOptions(shorthand);
  ASSERT_EQ(options.engines.size(), 2u);
  EXPECT_EQ(options.engines[0].name, "A");
  EXPECT_EQ(options.engines[0].command, "velmora-cli --home A --movetime 400");
  EXPECT_EQ(options.games, 4);  // both colours of every opening
  const std::vector<std::vector<std::string>> wrong = {
      {"--engine", "cmd=x"},
      {"--engine", "name=A cmd=x", "--engine", "name=A cmd=y"},
      {"--engine", "cmd=x", "--engine", "cmd=y", "--engine", "cmd=z", "--sprt", "0,5"},
      {"--engine", "cmd=x", "--engine", "cmd=y", "--adjudicate-endgames"},
  };
  for (const std::vector<std::string>& words : wrong) {
    Arguments arguments(words);
    EXPECT_THROW(TakeMatchOptions(arguments), UsageError) << words.back();
  }
}

}  // namespace
}  // namespace velmora::cli
