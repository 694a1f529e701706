// The transposition table: for positions met by the search, the window and
// value of their last search, its depth and a move hint, under an exact
// 80-bit key. One large array of packed 18-byte entries beside a byte per
// slot that marks it used, sized once and never aged.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "rules/position.h"
#include "shell/protocol_sink.h"

namespace velmora {

// The exact key: the two edge rows at 2 bits a square, and the twelve
// squares of rows 2..4 and of rows 5..7 in base 5, the side to move
// folded into the high part.
struct TableKey {
  std::uint16_t edge = 0;
  std::uint32_t low = 0;
  std::uint32_t high = 0;
  bool operator==(const TableKey&) const = default;
};
TableKey MakeTableKey(const Position& position, int side);

// The first slot probed: positions with the same occupied squares and side
// to move share it, so that the key has to tell them apart.
std::uint64_t TableIndex(const Position& position, int side, std::uint64_t capacity);

inline constexpr int kNoTableValue = -32555;
inline constexpr int kTableLowerStart = -32000;
inline constexpr int kTableUpperStart = 32000;
// The depth stored for a draw by repetition: deep enough for any probe.
inline constexpr int kRepetitionDepth = 93;

struct TableProbe {
  bool found = false;
  int lower = kTableLowerStart;
  int upper = kTableUpperStart;
  int value = kNoTableValue;  // kNoTableValue: no usable value
  int hint = 0;
};

struct TableAllocation {
  bool ok = false;
  std::uint64_t entries = 0;
  std::string message;  // for the user when it failed
};

// The memory figures named in the allocation's error lines.
struct MemoryFigures {
  std::uint64_t budget = 0;
  std::uint64_t total_memory_all = 0;
  std::uint64_t memory_all = 0;
};

class TranspositionTable {
 public:
  static constexpr std::size_t kEntryBytes = 18;
  // The smallest table that works; the program sizes it from free memory.
  static constexpr std::uint64_t kMinimumEntries = 100;

  // How the table asks for zeroed memory; tests replace it to see failures.
  using Allocator = void* (*)(std::size_t count, std::size_t size);

  TranspositionTable() = default;
  explicit TranspositionTable(Allocator allocator) : allocator_(allocator) {}

  // Sizes and allocates `entries` slots (at least kMinimumEntries), all
  // free. On failure the sizes are retried smaller as the program always
  // did; if all fail the protocol gets the numbered error line and the
  // result carries the message to show before shutting down.
  TableAllocation Allocate(std::uint64_t entries, ProtocolSink& protocol, const MemoryFigures& figures = {});
  // The entries that fit a memory budget.
  static std::uint64_t EntriesForBudget(std::uint64_t bytes) { return bytes / kEntryBytes; }

  // Frees every slot and zeroes the counters.
  void Clear();

  // A new move decision begins. Entries of earlier decisions still give
  // their move hint, but no bounds or value: those were found under another
  // root, window and pruning, and a deep old entry taken as it stands can
  // hide a shot the current search would see. They also give way to this
  // decision's result for the same position whatever their depth, which an
  // old deep entry would otherwise refuse at every visit, leaving the
  // position to be searched again each time.
  void BeginDecision();

  // The table switch (off at the easiest level) and the program's stop:
  // while either holds nothing is probed or stored.
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool enabled() const { return enabled_; }
  void SetProgramStopping(bool stopping) { program_stopping_ = stopping; }

  // Finds the position; the hint comes with any match, the bounds and value
  // only for an entry of the current decision whose stored depth reaches
  // `remaining_depth` or whose value is a proven result.
  TableProbe Probe(const Position& position, int side, int remaining_depth);
  // The hint alone, without counting a probe (for walking the best line).
  int Hint(const Position& position, int side) const;

  enum class StoreOutcome { Skipped, Updated, Kept, NewSlot, ReplacedSlot };
  // Stores the result of a node searched with the window (alpha, beta).
  // Nodes with fewer than two moves are not stored.
  StoreOutcome Store(const Position& position, int side, int alpha, int beta, int value, int depth, int hint,
                     int move_count);

  std::uint64_t capacity() const { return capacity_; }
  std::uint64_t found_count() const { return found_count_; }  // kol_poisk_trans
  std::uint64_t used_count() const { return used_count_; }    // kol_put_trans
  int longest_store_walk() const { return longest_store_walk_; }

  // " kol_poisk_trans=... kol_put_trans=... kxod_total=...".
  std::string StatisticsLine(std::uint64_t total_nodes) const;

 private:
  struct FreeDeleter {
    void operator()(void* memory) const { std::free(memory); }
  };
  struct Entry {
    std::array<std::uint8_t, kEntryBytes> bytes;
  };
  static_assert(sizeof(Entry) == kEntryBytes);

  std::uint64_t Slot(std::uint64_t start, int step) const {
    return (start + static_cast<std::uint64_t>(step) * static_cast<std::uint64_t>(step)) % capacity_;
  }
  void Write(std::uint64_t slot, const TableKey& key, int depth, int alpha, int beta, int value, int hint);
  void FreeAllSlots();

  Allocator allocator_ = &std::calloc;
  std::unique_ptr<Entry[], FreeDeleter> entries_;
  // Per slot: 0 free, else the decision that wrote it (1..255, counting round).
  std::unique_ptr<std::uint8_t[], FreeDeleter> used_;
  std::uint8_t decision_ = 1;
  // Whether any slot may be marked used since the allocation or last clearing.
  bool stored_since_clear_ = false;
  std::uint64_t capacity_ = 0;
  bool enabled_ = true;
  bool program_stopping_ = false;
  std::uint64_t found_count_ = 0;
  std::uint64_t used_count_ = 0;
  int longest_store_walk_ = 0;
};

}  // namespace velmora
