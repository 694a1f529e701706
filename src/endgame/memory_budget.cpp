// Memory sizing of the endgame caches and the transposition table.
#include "endgame/memory_budget.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>

#include "endgame/raw_block_cache.h"

namespace velmora {
namespace {

// Splits half of the physical memory into a plan for the transposition table and the block caches.
// PlanMemory runs three steps on one running remainder, plan.free_mib: what the tables leave, then
// the transposition table, then the decoded rows, so their order decides the sizes.
// FinishMemoryPlan belongs after the caller has allocated the table, and MemoryPlanLine reports
// the outcome. Remainders are whole MiB, while table and row sizes are counted in bytes and
// divided by kMiB.
constexpr long long kMiB = 1 << 20;
constexpr long long kSmallMachineMib = 1500;
constexpr long long kAssumedSmallMachineMib = 2000;
constexpr std::int64_t kLargeDatabasePositions = 100'000'000'000;
constexpr std::int64_t kMaxTableEntries = 200'000'000;
constexpr int kDecodedRowBytes = 16392;

// The brackets tell the two checks apart in the log: round ones come from FreeAfterTables, square
// ones from FinishMemoryPlan.
std::string NotEnoughMemory(const MemoryBudget& budget, long long free, const char* open, const char* close) {
  return std::string("No enough memory!") + open + "total_memoryall=" + std::to_string(budget.total_memory) +
         " before=" + std::to_string(free) + " total_memory_fisic=" + std::to_string(budget.physical_mib) + close;
}

// Step 1: what the tables leave of the budget.
bool FreeAfterTables(const MemoryBudget& budget, std::int64_t total_positions, MemoryPlan& plan, ProtocolSink& log) {
  long long free = budget.total_memory - budget.used_bytes / kMiB;
  if (total_positions > kLargeDatabasePositions && free < 51) free += 60;
  if (free < -10) {
    log.WriteLine(NotEnoughMemory(budget, free, " (", ")"));
    return false;
  }
  // A remainder from -10 to 5 is accepted and planned as 10, so the divisions that follow start
  // from a positive figure.
  plan.free_mib = free <= 5 ? 10 : free;
  return true;
}

// Step 2: most of the rest goes to the transposition table.
void SizeTranspositionTable(const MemoryBudget& budget, int db_end_version, bool giveaway, MemoryPlan& plan) {
  if (db_end_version > 2 && budget.total_memory < 400) plan.free_mib += 30;
  // With 700 MiB free there are 40,777,955 slots; a normal game takes three ninths, 13,592,651
  // entries, and the subtraction at the end removes 207 MiB, leaving 493.
  const std::int64_t slots = plan.free_mib * kMiB / kTranspositionSlotBytes;
  std::int64_t t;
  if (plan.free_mib > 850) {
    t = giveaway ? slots * 9 / 9 : slots * 7 / 9;
  } else {
    t = giveaway ? slots * 8 / 9 : slots * 3 / 9;
  }
  if (t > kMaxTableEntries) t = kMaxTableEntries;
  if (t < 100) t = kMaxTableEntries;
  // These two run after the cap and replace it. The larger limit must come second, because a
  // machine above 61000 also passes the first test.
  if (plan.free_mib > 31000) t = 350'000'000;
  if (plan.free_mib > 61000) t = 500'000'000;
  plan.transposition_entries = t;
  plan.free_mib -= (t + 1) * 16 / kMiB;
}

// Step 3: the decoded block cache. The tests run in this order and the
// last true one wins, so a machine with plenty free keeps ten rows.
void SizeDecodedCache(CacheNeed need, MemoryPlan& plan, ProtocolSink& log) {
  int rows = 10;
  if (need == CacheNeed::NoBase) rows = 1;
  // The limits fall from test to test: 30 MiB free first gives 2500 rows, then 500, and fails the
  // last two tests.
  if (need == CacheNeed::BlockBase) {
    if (plan.free_mib < 100) rows = 2500;
    if (plan.free_mib < 50) rows = 500;
    if (plan.free_mib < 20) rows = 100;
    if (plan.free_mib < 10) rows = 50;
    if (rows < 9) log.WriteLine(" error AM1006");
  }
  if (need == CacheNeed::FlatBase) rows = 2;
  plan.decoded_rows = rows;
  // One row more than planned is charged: 2500 rows cost 2501 * 16392 bytes, 39 MiB after rounding
  // down, while ten rows cost 0.
  plan.free_mib -= (static_cast<long long>(rows) * kDecodedRowBytes + kDecodedRowBytes) / kMiB;
}

}  // namespace

std::optional<long long> ParseMemTotalMib(std::string_view meminfo) {
  constexpr std::string_view kKey = "MemTotal:";
  const std::size_t at = meminfo.find(kKey);
  if (at == std::string_view::npos) return std::nullopt;
  std::size_t begin = at + kKey.size();
  while (begin < meminfo.size() && meminfo[begin] == ' ') ++begin;
  long long kib = 0;
  // Reading stops at the blank before the unit, so 16318480 gives 15936 MiB. Missing digits or an
  // overflowing number yield nullopt, and a negative one is refused by the sign test.
  const auto [end, error] = std::from_chars(meminfo.data() + begin, meminfo.data() + meminfo.size(), kib);
  if (error != std::errc() || end == meminfo.data() + begin || kib < 0) return std::nullopt;
  return kib / 1024;
}

// Streams the text to its end because files under /proc report no useful size. A file that cannot
// be opened leaves the text empty, which parses to nullopt and so to 0.
long long ReadPhysicalMemoryMib(const std::filesystem::path& meminfo) {
  std::ifstream in(meminfo);
  std::stringstream text;
  text << in.rdbuf();
  return ParseMemTotalMib(text.str()).value_or(0);
}

MemoryBudget BudgetForPhysicalMemory(long long physical_mib) {
  MemoryBudget budget;
  // An unreadable size of 0 therefore becomes 2000 and gives a budget of 1000.
  budget.physical_mib = physical_mib < kSmallMachineMib ? kAssumedSmallMachineMib : physical_mib;
  budget.total_memory = budget.physical_mib / 2;
  return budget;
}

MemoryPlan PlanMemory(const MemoryBudget& budget, std::int64_t total_positions, int db_end_version, bool giveaway,
                      CacheNeed need, ProtocolSink& protocol) {
  MemoryPlan plan;
  if (!FreeAfterTables(budget, total_positions, plan, protocol)) {
    plan.shut_down = true;
    return plan;
  }
  SizeTranspositionTable(budget, db_end_version, giveaway, plan);
  SizeDecodedCache(need, plan, protocol);
  return plan;
}

void FinishMemoryPlan(MemoryPlan& plan, const MemoryBudget& budget, ProtocolSink& protocol) {
  if (plan.free_mib < -40) {
    protocol.WriteLine(NotEnoughMemory(budget, plan.free_mib, " [", " ]"));
    plan.shut_down = true;
    return;
  }
  // The floor of 25 only affects the reported remainder; the raw slot count is a constant and does
  // not depend on it.
  if (plan.free_mib <= 25) plan.free_mib = 25;
  plan.raw_slots = kRawCacheSlots;
}

std::string MemoryPlanLine(const MemoryPlan& plan, const MemoryBudget& budget) {
  return " TRC=" + std::to_string(plan.transposition_entries) + " TR=" + std::to_string(kTranspositionSlotBytes) +
         " TM1=" + std::to_string(plan.free_mib) + " TMA=" + std::to_string(budget.total_memory);
}

}  // namespace velmora
