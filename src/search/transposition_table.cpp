// The transposition table.
#include "search/transposition_table.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "rules/square_sets.h"

namespace velmora {
namespace {

// A probe looks at 11 slots at most, a store at 10 before it takes the
// tenth: long walks cost more than the entries they would save.
constexpr int kProbeSteps = 11;
constexpr int kStoreSteps = 10;
constexpr int kProvenValue = 29000;
// The index spreads the two sides apart.
constexpr std::uint64_t kSideSpread = 200000;

// Edge rows: four codes are possible on each square, because a man never
// stands on the row where it would have been crowned. Row 1: empty, white
// man, white king, black king. Row 8: empty, black man, white king, black
// king. A man on its crowning row (only in a broken position) is coded as
// the king of its colour.
constexpr std::uint16_t EdgeCode(int square, int code) {
  const bool row_one = square <= 4;
  switch (code) {
    case kEmpty: return 0;
    case kWhiteMan: return row_one ? 1 : 2;
    case kBlackMan: return row_one ? 3 : 1;
    case kWhiteKing: return 2;
    default: return 3;
  }
}

constexpr std::array<int, 8> kEdgeSquares = {1, 2, 3, 4, 29, 30, 31, 32};

// (code + 2) * 5^k for the k-th square of a twelve-square block.
struct Base5Table {
  std::array<std::array<std::uint32_t, 5>, 12> weight{};
};
constexpr Base5Table MakeBase5Table() {
  Base5Table table{};
  std::uint32_t power = 1;
  for (int k = 0; k < 12; ++k) {
    for (int c = 0; c < 5; ++c) table.weight[k][c] = static_cast<std::uint32_t>(c) * power;
    power *= 5;
  }
  return table;
}
constexpr Base5Table kBase5 = MakeBase5Table();
constexpr std::uint32_t kFivePower12 = 244140625;

template <typename T>
T ReadField(const std::uint8_t* bytes, std::size_t offset) {
  T value;
  std::memcpy(&value, bytes + offset, sizeof value);
  return value;
}
template <typename T>
void WriteField(std::uint8_t* bytes, std::size_t offset, T value) {
  std::memcpy(bytes + offset, &value, sizeof value);
}

// Entry layout, packed: key (edge 2, low 4, high 4 bytes), depth 1,
// lower bound 2, upper bound 2, value 2, hint 1.
constexpr std::size_t kKeyBytes = 10;
constexpr std::size_t kDepthAt = 10;
constexpr std::size_t kLowerAt = 11;
constexpr std::size_t kUpperAt = 13;
constexpr std::size_t kValueAt = 15;
constexpr std::size_t kHintAt = 17;

std::array<std::uint8_t, kKeyBytes> KeyBytes(const TableKey& key) {
  std::array<std::uint8_t, kKeyBytes> bytes{};
  WriteField(bytes.data(), 0, key.edge);
  WriteField(bytes.data(), 2, key.low);
  WriteField(bytes.data(), 6, key.high);
  return bytes;
}

// The table is reached at random: large pages spare the address
// translation a miss of its own on most probes. Only a hint to the system.
void AdviseHugePages(void* memory, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t kLargePage = 2u << 20;
  const auto begin = (reinterpret_cast<std::uintptr_t>(memory) + kLargePage - 1) & ~(kLargePage - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(memory) + bytes) & ~(kLargePage - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)memory;
  (void)bytes;
#endif
}

std::int16_t ToShort(int value) { return static_cast<std::int16_t>(std::clamp(value, -32768, 32767)); }

// The base-5 digit of a square: its code + 2. A byte that is no piece
// code (only in a broken position) must not index past the weights: it
// counts as an empty square, and a debug build stops at it.
std::size_t Base5Digit(int code) {
  assert(code >= kBlackKing && code <= kWhiteKing && "a square holds no piece code");
  return code >= kBlackKing && code <= kWhiteKing ? static_cast<std::size_t>(code + 2) : 2;
}

}  // namespace

TableKey MakeTableKey(const Position& position, int side) {
  TableKey key;
  for (int i = 0; i < 8; ++i) {
    const int square = kEdgeSquares[i];
    key.edge = static_cast<std::uint16_t>(key.edge | (EdgeCode(square, position[square]) << (2 * i)));
  }
  for (int k = 0; k < 12; ++k) {
    key.low += kBase5.weight[k][Base5Digit(position[5 + k])];
    key.high += kBase5.weight[k][Base5Digit(position[17 + k])];
  }
  key.high += static_cast<std::uint32_t>(side + 1) * kFivePower12;
  return key;
}

std::uint64_t TableIndex(const Position& position, int side, std::uint64_t capacity) {
  const std::uint64_t occupied = ReadBoardSets(position).occupied;
  const std::uint64_t spread = side == kWhite ? 2 * kSideSpread : 0;  // side * 200000 + 200000
  return (spread + occupied) % capacity;
}

TableAllocation TranspositionTable::Allocate(std::uint64_t entries, ProtocolSink& protocol,
                                             const MemoryFigures& figures) {
  entries_.reset();
  used_.reset();
  capacity_ = 0;
  std::uint64_t size = std::max(entries, kMinimumEntries);
  // One try at the size asked for, then three at 21/30 of it.
  for (int attempt = 0; attempt < 4 && !entries_; ++attempt) {
    if (attempt == 1) size = std::max(size * 21 / 30, kMinimumEntries);
    entries_.reset(static_cast<Entry*>(allocator_(size + 1, sizeof(Entry))));
  }
  TableAllocation result;
  if (!entries_) {
    protocol.WriteLine(" ERROR 1426 memory allocated  trans_limit_const=" + std::to_string(size) +
                       " total_memory1=" + std::to_string(figures.budget) +
                       " total_memoryall=" + std::to_string(figures.total_memory_all) +
                       " mem_all=" + std::to_string(figures.memory_all));
    result.message = "ERROR 1426 Not enough memory!!!";
    return result;
  }
  used_.reset(static_cast<std::uint8_t*>(allocator_(size + 1, 1)));
  if (!used_) {
    entries_.reset();
    protocol.WriteLine(" ERROR 1427 memory allocated  trans_limit_const=" + std::to_string(size));
    result.message = "ERROR 1427 Not enough memory!!!";
    return result;
  }
  // The allocator hands out zeroed memory, which for a table this large is
  // the system's fresh zero pages: no clearing pass, and a page costs
  // memory only once the search writes to it. An idle program stays small
  // and its window answers at once.
  AdviseHugePages(entries_.get(), (size + 1) * sizeof(Entry));
  AdviseHugePages(used_.get(), size + 1);
  capacity_ = size;
  stored_since_clear_ = false;
  found_count_ = 0;
  used_count_ = 0;
  longest_store_walk_ = 0;
  result.ok = true;
  result.entries = size;
  return result;
}

void TranspositionTable::BeginDecision() {
  if (decision_ < 255) {
    ++decision_;
    return;
  }
  // The count goes round (0 marks a free slot): entries written 255
  // decisions ago would pass for current ones, so the slots are freed.
  FreeAllSlots();
  used_count_ = 0;
  decision_ = 1;
}

// Freeing the slots writes every used byte: a table nothing was stored in
// since (the start, a new game before the first search) is left as it is,
// so that its pages are not brought in for nothing.
void TranspositionTable::FreeAllSlots() {
  if (used_ && stored_since_clear_) std::memset(used_.get(), 0, capacity_ + 1);
  stored_since_clear_ = false;
}

void TranspositionTable::Clear() {
  FreeAllSlots();
  found_count_ = 0;
  used_count_ = 0;
  longest_store_walk_ = 0;
}

TableProbe TranspositionTable::Probe(const Position& position, int side, int remaining_depth) {
  TableProbe result;
  if (!enabled_ || program_stopping_ || capacity_ == 0) return result;
  const auto key = KeyBytes(MakeTableKey(position, side));
  const std::uint64_t start = TableIndex(position, side, capacity_);
  for (int step = 0; step < kProbeSteps; ++step) {
    const std::uint64_t slot = Slot(start, step);
    if (!used_[slot]) return result;
    const std::uint8_t* bytes = entries_[slot].bytes.data();
    if (std::memcmp(bytes, key.data(), kKeyBytes) != 0) continue;
    ++found_count_;
    result.found = true;
    result.hint = bytes[kHintAt];
    // An entry of an earlier decision only suggests the move: its value was
    // found under that decision's root, window and pruning, and taken as it
    // stands it can hide what this search would see.
    if (used_[slot] != decision_) return result;
    const int value = ReadField<std::int16_t>(bytes, kValueAt);
    if (bytes[kDepthAt] >= remaining_depth || value > kProvenValue || value < -kProvenValue) {
      result.lower = ReadField<std::int16_t>(bytes, kLowerAt);
      result.upper = ReadField<std::int16_t>(bytes, kUpperAt);
      result.value = value;
    }
    return result;
  }
  return result;
}

int TranspositionTable::Hint(const Position& position, int side) const {
  if (!enabled_ || capacity_ == 0) return 0;
  const auto key = KeyBytes(MakeTableKey(position, side));
  const std::uint64_t start = TableIndex(position, side, capacity_);
  for (int step = 0; step < kProbeSteps; ++step) {
    const std::uint64_t slot = Slot(start, step);
    if (!used_[slot]) return 0;
    const std::uint8_t* bytes = entries_[slot].bytes.data();
    if (std::memcmp(bytes, key.data(), kKeyBytes) == 0) return bytes[kHintAt];
  }
  return 0;
}

void TranspositionTable::Write(std::uint64_t slot, const TableKey& key, int depth, int alpha, int beta, int value,
                               int hint) {
  std::uint8_t* bytes = entries_[slot].bytes.data();
  const auto key_bytes = KeyBytes(key);
  std::memcpy(bytes, key_bytes.data(), kKeyBytes);
  bytes[kDepthAt] = static_cast<std::uint8_t>(std::clamp(depth, 0, 255));
  WriteField(bytes, kLowerAt, ToShort(alpha));
  WriteField(bytes, kUpperAt, ToShort(beta));
  WriteField(bytes, kValueAt, ToShort(value));
  // A hint that does not fit the byte is dropped rather than cut short.
  bytes[kHintAt] = static_cast<std::uint8_t>(hint >= 0 && hint <= 255 ? hint : 0);
}

TranspositionTable::StoreOutcome TranspositionTable::Store(const Position& position, int side, int alpha, int beta,
                                                           int value, int depth, int hint, int move_count) {
  if (!enabled_ || program_stopping_ || capacity_ == 0 || move_count < 2) return StoreOutcome::Skipped;
  stored_since_clear_ = true;
  const TableKey key = MakeTableKey(position, side);
  const auto key_bytes = KeyBytes(key);
  const std::uint64_t start = TableIndex(position, side, capacity_);
  const bool proven = value > kProvenValue || value < -kProvenValue;
  for (int step = 0; step < kStoreSteps; ++step) {
    const std::uint64_t slot = Slot(start, step);
    longest_store_walk_ = std::max(longest_store_walk_, step + 1);
    if (used_[slot]) {
      std::uint8_t* bytes = entries_[slot].bytes.data();
      if (std::memcmp(bytes, key_bytes.data(), kKeyBytes) == 0) {
        const bool this_decision = used_[slot] == decision_;
        if (depth < bytes[kDepthAt] && !proven && this_decision) return StoreOutcome::Kept;
        Write(slot, key, depth, alpha, beta, value, hint);
        used_[slot] = decision_;
        return StoreOutcome::Updated;
      }
      if (step < kStoreSteps - 1) continue;
      // The tenth slot is taken by another position: it gives way.
      --used_count_;
      Write(slot, key, depth, alpha, beta, value, hint);
      used_[slot] = decision_;
      ++used_count_;
      return StoreOutcome::ReplacedSlot;
    }
    used_[slot] = decision_;
    Write(slot, key, depth, alpha, beta, value, hint);
    ++used_count_;
    return StoreOutcome::NewSlot;
  }
  return StoreOutcome::Skipped;
}

std::string TranspositionTable::StatisticsLine(std::uint64_t total_nodes) const {
  return " kol_poisk_trans=" + std::to_string(found_count_) + " kol_put_trans=" + std::to_string(used_count_) +
         " kxod_total=" + std::to_string(total_nodes);
}

}  // namespace velmora
