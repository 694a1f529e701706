// Memory sizing: the physical memory read from /proc/meminfo and how it is
// shared between the caches and the transposition table.
#include "endgame/memory_budget.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(MemoryBudget, ReadsMemTotalAndTreatsSmallMachinesAs2000MiB) {
  EXPECT_EQ(ParseMemTotalMib("MemTotal:       16318480 kB\nMemFree:  1 kB\n"), 15936);
  EXPECT_EQ(ParseMemTotalMib("MemFree: 5 kB\n"), std::nullopt);
  EXPECT_EQ(ParseMemTotalMib("MemTotal: lots\n"), std::nullopt);
  EXPECT_GT(ReadPhysicalMemoryMib(), 0);  // this machine's

  const MemoryBudget one_gigabyte = BudgetForPhysicalMemory(1024);
  EXPECT_EQ(one_gigabyte.physical_mib, 2000);
  EXPECT_EQ(one_gigabyte.total_memory, 1000);
  EXPECT_EQ(BudgetForPhysicalMemory(1500).total_memory, 750);
  EXPECT_EQ(BudgetForPhysicalMemory(0).total_memory, 1000);
}

TEST(MemoryBudget, SharesTheRestBetweenTableAndCaches) {
  struct Case {
    long long physical;
    std::int64_t used_bytes;
    std::int64_t positions;
    bool giveaway;
    CacheNeed need;
    std::int64_t entries;
    int rows;
  };
  const std::int64_t mib = 1 << 20;
  const Case cases[] = {
      // 1000 MiB free, more than 850: 7/9 of the slots (normal), all of them (give-away).
      {2048, 0, 0, false, CacheNeed::FlatBase, 1024 * mib / 18 * 7 / 9, 2},
      {2048, 0, 0, true, CacheNeed::NoBase, 1024 * mib / 18, 1},
      // 1000 MiB budget less 950 MiB of tables: 50 free, 3/9 of its slots to the
      // table; the 36 MiB left give a block base 500 rows (the last true test wins).
      {2000, 950 * mib, 0, false, CacheNeed::BlockBase, 50 * mib / 18 * 3 / 9, 500},
      // A large database with under 51 MiB free gets 60 more: 71 left, 2500 rows.
      {2000, 960 * mib, 200'000'000'000, false, CacheNeed::BlockBase, 100 * mib / 18 * 3 / 9, 2500},
      // Plenty free: the table is capped at 200 million entries, the cache keeps ten rows.
      {16000, 0, 0, false, CacheNeed::BlockBase, 200'000'000, 10},
      // Over 31,000 MiB free the table takes 350 million entries.
      {64000, 0, 0, false, CacheNeed::BlockBase, 350'000'000, 10},
  };
  for (const Case& c : cases) {
    MemoryBudget budget = BudgetForPhysicalMemory(c.physical);
    budget.used_bytes = c.used_bytes;
    RecordingProtocol protocol;
    const MemoryPlan plan = PlanMemory(budget, c.positions, 3, c.giveaway, c.need, protocol);
    EXPECT_FALSE(plan.shut_down);
    EXPECT_EQ(plan.transposition_entries, c.entries) << c.physical << " " << c.used_bytes;
    EXPECT_EQ(plan.decoded_rows, c.rows) << c.physical << " " << c.used_bytes;
  }
}

TEST(MemoryBudget, ShutsDownWhenTheTablesAloneDoNotFit) {
  MemoryBudget budget = BudgetForPhysicalMemory(2000);
  budget.used_bytes = std::int64_t{1011} << 20;
  RecordingProtocol protocol;
  const MemoryPlan plan = PlanMemory(budget, 0, 1, false, CacheNeed::BlockBase, protocol);
  EXPECT_TRUE(plan.shut_down);
  EXPECT_TRUE(protocol.Contains("No enough memory! (total_memoryall=1000 before=-11 total_memory_fisic=2000)"));

  MemoryPlan after;
  after.free_mib = -41;
  FinishMemoryPlan(after, budget, protocol);
  EXPECT_TRUE(after.shut_down);
  EXPECT_TRUE(protocol.Contains("No enough memory! [total_memoryall=1000 before=-41 total_memory_fisic=2000 ]"));

  MemoryPlan fine;
  fine.free_mib = 3;
  fine.transposition_entries = 777;
  FinishMemoryPlan(fine, budget, protocol);
  EXPECT_FALSE(fine.shut_down);
  EXPECT_EQ(fine.raw_slots, 10);
  EXPECT_EQ(MemoryPlanLine(fine, budget), " TRC=777 TR=18 TM1=25 TMA=1000");
}

}  // namespace
}  // namespace velmora
