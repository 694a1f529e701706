// The parts of the endgame preparation the window shows around the run:
// the plan of both variants, the size and time texts, the first-start
// test, and the game file the desktop passes on the command line.
#include "shell/endgame_preparation.h"

#include <gtest/gtest.h>

#include <fstream>

#include "endgame/open_end_db.h"
#include "shell/command_line.h"
#include "support/temporary_folder.h"

namespace velmora {
namespace {

TEST(EndgamePreparationPlan, BothVariantsAndTheirCostAreKnownBeforeTheRun) {
  const PreparationPlan plan = plan_preparation("/tmp/home", 5, 2);
  ASSERT_EQ(plan.jobs.size(), 2u);
  EXPECT_FALSE(plan.jobs[0].giveaway);
  EXPECT_TRUE(plan.jobs[1].giveaway);
  // The 5-piece files are 29.3 MB and 146 MB a variant.
  EXPECT_EQ(plan.positions, 2 * 145859644LL);
  EXPECT_EQ(plan.file_bytes, 2 * (29306880ULL + 146452480ULL));
  EXPECT_GT(plan.seconds, 60);
  EXPECT_LT(plan.seconds, plan_preparation("/tmp/home", 6, 2).seconds);
  EXPECT_EQ(preparation_threads(1), 1);
  EXPECT_EQ(preparation_threads(8), 7);
}

TEST(EndgamePreparationPlan, SizesAndTimesReadAsPeopleSayThem) {
  struct Case {
    double seconds;
    Language language;
    const char* text;
  };
  const Case durations[] = {
      {10, Language::English, "about 1 min"},  {190, Language::English, "about 3 min"},
      {7200, Language::English, "about 2.0 h"}, {190, Language::Russian, "около 3 мин"},
      {190, Language::Portuguese, "cerca de 3 min"},
  };
  for (const Case& c : durations) EXPECT_EQ(duration_text(c.seconds, c.language), c.text) << c.seconds;
  EXPECT_EQ(size_text(351518720), "352 MB");
  EXPECT_EQ(size_text(6'200'000'000ULL), "6.2 GB");
  EXPECT_EQ(size_text(1000), "1 MB");
}

TEST(EndgamePreparationPlan, OnlyAFolderWithoutSettingsOrDatabasesIsAFirstStart) {
  testing::TemporaryFolder folder;
  EXPECT_TRUE(first_start_of(folder.path()));
  EXPECT_TRUE(endgame_databases_missing(folder.path()));
  std::ofstream(folder / kFlatGiveawayFileName) << "";
  EXPECT_FALSE(endgame_databases_missing(folder.path()));
  std::ofstream(folder / "Velmora.ini") << "";
  EXPECT_FALSE(first_start_of(folder.path()));
}

TEST(GameFileArgument, TheFirstExistingGameFileAmongTheArgumentsIsLoaded) {
  testing::TemporaryFolder folder;
  const std::string game = (folder / "Match.PDN").string();
  const std::string own = (folder / "last.vgm").string();
  std::ofstream(game) << "[Event \"x\"]\n";
  std::ofstream(own) << "";
  std::ofstream(folder / "notes.doc") << "";
  EXPECT_EQ(GameFileArgument({"/deb", (folder / "missing.pdn").string(), game, own}), std::filesystem::path(game));
  EXPECT_EQ(GameFileArgument({own}), std::filesystem::path(own));
  EXPECT_EQ(GameFileArgument({"/s", (folder / "notes.doc").string()}), std::nullopt);
  EXPECT_EQ(GameFileArgument({folder.path().string()}), std::nullopt);  // a folder is no game file
}

}  // namespace
}  // namespace velmora
