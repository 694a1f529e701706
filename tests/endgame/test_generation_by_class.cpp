// Generation by class: the plan's order, classes computed one at a time
// (as the jobs of a cluster run compute them) giving the same files as a
// whole run, the memory bound, and classes whose needs are missing.
#include <gtest/gtest.h>

#include <algorithm>

#include "endgame/class_files.h"
#include "endgame/class_generation.h"
#include "endgame/database_assembly.h"
#include "endgame/egdb_generation.h"
#include "endgame/generation_plan.h"
#include "endgame/generation_schedule.h"
#include "endgame/open_end_db.h"
#include "support/temporary_folder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

TEST(GenerationPlan, EveryClassComesAfterAndAboveWhatItNeeds) {
  for (int pieces : {3, 5, 8}) {
    const GenerationPlan plan = PlanGeneration(pieces);
    std::int64_t positions = 0;
    for (std::size_t i = 0; i < plan.classes.size(); ++i) {
      const PlannedClass& c = plan.classes[i];
      positions += c.positions;
      EXPECT_EQ(c.needs.size(), ClassesReachedByOneMove(c.counts).size());
      int deepest = -1;
      for (const PieceCounts& need : c.needs) {
        const auto at = std::find_if(plan.classes.begin(), plan.classes.end(),
                                     [&](const PlannedClass& p) { return p.counts == need; });
        ASSERT_NE(at, plan.classes.end()) << ClassName(c.counts) << " needs " << ClassName(need);
        EXPECT_LT(at - plan.classes.begin(), static_cast<std::ptrdiff_t>(i)) << ClassName(c.counts);
        deepest = std::max(deepest, at->level);
      }
      EXPECT_EQ(c.level, deepest + 1) << ClassName(c.counts);
      EXPECT_GT(c.memory_bytes, static_cast<std::uint64_t>(c.positions));
    }
    EXPECT_EQ(plan.positions, positions);
  }
  EXPECT_EQ(PlanGeneration(6).positions, 2571945320);
  EXPECT_EQ(PlanGeneration(8).positions, 440005309505);
}

TEST(GenerationPlan, TextListsEveryClassLevelByLevel) {
  const GenerationPlan plan = PlanGeneration(3);
  const std::string text = PlanText(plan, 3, false);
  EXPECT_EQ(text.rfind("plan max-pieces 3 variant normal classes 9 levels 5 positions 199520 ", 0), 0u) << text;
  EXPECT_NE(text.find("\nclass 0110 level 0 positions 992 memory-mb "), std::string::npos) << text;
  EXPECT_NE(text.find(" needs -\n"), std::string::npos);
  EXPECT_NE(text.find(" needs 0210,0110,1010\n"), std::string::npos) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10);
}

TEST(ClassNames, ReadBackOnlyForStoredClasses) {
  EXPECT_EQ(ClassName(PieceCounts{2, 0, 1, 1}), "2011");
  EXPECT_EQ(ParseClassName("2011"), (PieceCounts{2, 0, 1, 1}));
  for (const char* bad : {"", "201", "20111", "2x11", "0011", "0000", "9000", "4500"})
    EXPECT_FALSE(ParseClassName(bad)) << bad;
}

std::string Bytes(const fs::path& file) { return testing::ReadFile(file); }

TEST(GenerationByClass, ClassesComputedOneAtATimeAssembleToTheFilesOfAWholeRun) {
  for (const bool giveaway : {false, true}) {
    testing::TemporaryFolder whole, pieces;
    GenerationOptions options;
    options.folder = whole.path();
    options.max_pieces = 3;
    options.giveaway = giveaway;
    options.threads = 2;
    options.keep_classes = true;
    const GenerationResult generated = GenerateEndgameDatabase(options);
    ASSERT_TRUE(generated.ok) << generated.error;

    const GenerationPlan plan = PlanGeneration(3);
    const fs::path class_folder = ClassFolderOf(pieces.path(), giveaway);
    auto tables = WorkerTables::Create();
    // Level by level, as the jobs of a cluster run; before its needs a class is refused.
    const PlannedClass& last = plan.classes.back();
    EXPECT_FALSE(MissingNeeds(last, class_folder).empty());
    const ClassGenerationResult early = GenerateClass(plan, last, giveaway, class_folder, *tables);
    EXPECT_FALSE(early.ok);
    EXPECT_NE(early.error.find("is not computed"), std::string::npos) << early.error;
    for (int level = 0; level < plan.levels; ++level)
      for (const PlannedClass& c : plan.classes)
        if (c.level == level) {
          const ClassGenerationResult solved = GenerateClass(plan, c, giveaway, class_folder, *tables);
          ASSERT_TRUE(solved.ok) << solved.error;
          EXPECT_EQ(Bytes(ClassFilePath(class_folder, c.counts)),
                    Bytes(ClassFilePath(ClassFolderOf(whole.path(), giveaway), c.counts)))
              << ClassName(c.counts);
        }
    const AssemblyResult assembled = AssembleDatabase(plan, giveaway, class_folder, pieces.path());
    ASSERT_TRUE(assembled.ok) << assembled.error;
    for (const char* name : {giveaway ? kFlatGiveawayFileName : kFlatFileName,
                             giveaway ? kDistanceGiveawayFileName : kDistanceFileName})
      EXPECT_EQ(Bytes(pieces / name), Bytes(whole / name)) << name;
    const std::string sums = std::string(giveaway ? kFlatGiveawayFileName : kFlatFileName) + ".sum";
    EXPECT_EQ(Bytes(pieces / sums), Bytes(whole / sums));
  }
}

TEST(GenerationByClass, ARunGoesOnFromTheClassesAnEarlierRunFinished) {
  testing::TemporaryFolder folder;
  GenerationOptions options;
  options.folder = folder.path();
  options.max_pieces = 3;
  options.threads = 1;
  options.keep_classes = true;
  ASSERT_TRUE(GenerateEndgameDatabase(options).ok);
  const std::string flat = Bytes(folder / kFlatFileName);
  const fs::path class_folder = ClassFolderOf(folder.path(), false);
  // One class damaged, one missing: both are computed again, the rest kept.
  const fs::path damaged = ClassFilePath(class_folder, PieceCounts{1, 1, 1, 0});
  {
    std::fstream file(damaged, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(4000);
    file.put('\x55');
  }
  fs::remove(ClassFilePath(class_folder, PieceCounts{2, 0, 1, 0}));
  fs::remove(folder / kFlatFileName);
  int found = -1, done = 0;
  options.keep_classes = false;
  const GenerationResult again = GenerateEndgameDatabase(options, [&](const GenerationProgress& p) {
    found = p.classes_found;
    ++done;
  });
  ASSERT_TRUE(again.ok) << again.error;
  EXPECT_EQ(found, 7);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(Bytes(folder / kFlatFileName), flat);
  EXPECT_FALSE(fs::exists(class_folder));
}

TEST(GenerationByClass, AClassBeyondTheMemoryBoundIsRefusedBeforeAnythingIsWritten) {
  testing::TemporaryFolder folder;
  GenerationOptions options;
  options.folder = folder.path();
  options.max_pieces = 3;
  options.memory_limit_bytes = 5u << 20;
  const GenerationResult refused = GenerateEndgameDatabase(options);
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.error.find(" needs about "), std::string::npos) << refused.error;
  EXPECT_NE(refused.error.find(" MiB, the limit is 5 MiB"), std::string::npos) << refused.error;
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

}  // namespace
}  // namespace velmora
