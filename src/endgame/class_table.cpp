// Reading and checking the 8-piece class table.
#include "endgame/class_table.h"

#include <algorithm>
#include <array>

namespace velmora {

// Decodes the table of first blocks, one 32-bit entry per class key, and works out from it where
// classes end, whether they fit and what they hold. The table stores only starts;
// LastAddressOfClass8 derives each end from the number of positions. The loops over the table pass
// over negative entries and keys that are not stored classes. Reading checks no entry, so
// FindClassOutside and FindOverlappingClasses have to run before the ranges are relied on.
std::optional<ClassTable> ReadClassTable(const DatabaseFile& file) {
  std::array<std::uint8_t, kClassTableBytes> bytes{};
  if (!file.ReadExact(0, bytes.data(), bytes.size())) return std::nullopt;
  ClassTable table{};
  for (int key = 0; key < kClassKeys8; ++key) table[key] = ReadInt32(&bytes[static_cast<std::size_t>(key) * 4]);
  return table;
}

BlockAddress LastAddressOfClass8(const PieceCounts& counts, std::int64_t first_block) {
  // Positions are numbered from 0, so the last one is the count less 1.
  return AddressInClass8(first_block, ClassPositionCount8(counts) - 1);
}

// With first_block 0 and gap 1, a class filling blocks 0 to 2 puts the next at 4. The final blocks
// value includes first_block and the gap after the last class; for an empty list it is
// first_block.
ClassLayout LayOutClasses(const std::vector<PieceCounts>& classes, std::int64_t first_block, std::int64_t gap) {
  ClassLayout layout;
  // Absent has to be -1, since 0 is a real first block.
  layout.table.fill(-1);
  std::int64_t next = first_block;
  for (const PieceCounts& c : classes) {
    layout.table[ClassKey8(c)] = static_cast<std::int32_t>(next);
    next = LastAddressOfClass8(c, next).block + 1 + gap;
  }
  layout.blocks = next;
  return layout;
}

std::optional<std::string> FindClassOutside(const ClassTable& classes,
                                            const std::function<bool(const BlockAddress&)>& inside) {
  for (int key = 0; key < kClassKeys8; ++key) {
    const PieceCounts counts = CountsOfClassKey8(key);
    if (classes[key] < 0 || !IsStoredClass8(counts)) continue;
    const BlockAddress last = LastAddressOfClass8(counts, classes[key]);
    if (!inside(last))
      return "key=" + std::to_string(key) + " first_block=" + std::to_string(classes[key]) +
             " last_block=" + std::to_string(last.block) + " last_byte=" + std::to_string(last.byte);
  }
  return std::nullopt;
}

// After sorting by first block, comparing neighbours is enough: if a range reaches into any later
// one, it also reaches the one right after it, which starts no later.
std::optional<std::string> FindOverlappingClasses(const ClassTable& classes) {
  struct Range {
    std::int64_t first, last;
    int key;
  };
  std::vector<Range> ranges;
  for (int key = 0; key < kClassKeys8; ++key) {
    const PieceCounts counts = CountsOfClassKey8(key);
    if (classes[key] < 0 || !IsStoredClass8(counts)) continue;
    ranges.push_back({classes[key], LastAddressOfClass8(counts, classes[key]).block, key});
  }
  std::sort(ranges.begin(), ranges.end(), [](const Range& a, const Range& b) { return a.first < b.first; });
  for (std::size_t i = 1; i < ranges.size(); ++i) {
    const Range& before = ranges[i - 1];
    const Range& next = ranges[i];
    // Ranges include their last block, so 0 to 4 and 4 to 9 overlap in block 4.
    if (next.first <= before.last)
      return "key=" + std::to_string(next.key) + " first_block=" + std::to_string(next.first) +
             " overlaps key=" + std::to_string(before.key) + " first_block=" + std::to_string(before.first) +
             " last_block=" + std::to_string(before.last);
  }
  return std::nullopt;
}

ClassTableSummary SummariseClassTable(const ClassTable& classes) {
  ClassTableSummary summary;
  for (int key = 0; key < kClassKeys8; ++key) {
    const PieceCounts counts = CountsOfClassKey8(key);
    if (classes[key] < 0 || !IsStoredClass8(counts)) continue;
    ++summary.classes;
    summary.positions += ClassPositionCount8(counts);
    if (counts.total() > summary.max_pieces) summary.max_pieces = counts.total();
  }
  return summary;
}

bool HasClass(const ClassTable& classes, const PieceCounts& stored_counts) {
  // The form is tested first, so counts that are not in stored form never reach the table lookup.
  return IsStoredClass8(stored_counts) && classes[ClassKey8(stored_counts)] >= 0;
}

}  // namespace velmora
