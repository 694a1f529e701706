// How the machine's memory is shared between the endgame caches and the
// search's transposition table at start-up. Figures are MiB unless a name
// says bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "shell/protocol_sink.h"

namespace velmora {

struct MemoryBudget {
  long long physical_mib = 0;  // total_memory_fisic: physical memory, at least 2000 when below 1500
  long long total_memory = 0;  // half of it: what the program allows itself
  std::int64_t used_bytes = 0; // taken by the packed file's tables so far
};

// "MemTotal:  16318480 kB" of /proc/meminfo, in MiB.
std::optional<long long> ParseMemTotalMib(std::string_view meminfo);
// This machine's physical memory in MiB; 0 when it cannot be read (the
// budget then assumes a small machine).
long long ReadPhysicalMemoryMib(const std::filesystem::path& meminfo = "/proc/meminfo");

MemoryBudget BudgetForPhysicalMemory(long long physical_mib);

// The kind of 8-piece base open, as far as the cache sizes care.
enum class CacheNeed { NoBase, FlatBase, BlockBase };

struct MemoryPlan {
  bool shut_down = false;                 // not enough memory: the program must stop
  long long free_mib = 0;                 // what is left after each step
  std::int64_t transposition_entries = 0; // trans_limit_const
  int decoded_rows = 0;                   // max_count_hofman_blockh
  int raw_slots = 0;                      // n8r
};

// Bytes per transposition table slot, as the sizing counts them.
inline constexpr int kTranspositionSlotBytes = 18;

// Memory left once the database tables are in, the transposition table
// size and the decoded block cache size. Logs and sets shut_down when the
// tables alone do not fit.
MemoryPlan PlanMemory(const MemoryBudget& budget, std::int64_t total_positions, int db_end_version, bool giveaway,
                      CacheNeed need, ProtocolSink& protocol);

// The check after the transposition table is allocated, and the raw block
// cache size.
void FinishMemoryPlan(MemoryPlan& plan, const MemoryBudget& budget, ProtocolSink& protocol);

// The protocol line that closes the opening with the sizes chosen.
std::string MemoryPlanLine(const MemoryPlan& plan, const MemoryBudget& budget);

}  // namespace velmora
