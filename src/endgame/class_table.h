// The class table at the start of every 8-piece file: reading it and
// checking that each class it lists lies wholly inside the file.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "endgame/database_file.h"
#include "endgame/index_end8.h"

namespace velmora {

inline constexpr int kClassTableBytes = kClassKeys8 * 4;  // 16,384
// Flat and plain files: logical block k starts at file block 4 + k.
inline constexpr int kClassTableBlocks = kClassTableBytes / 4096;

std::optional<ClassTable> ReadClassTable(const DatabaseFile& file);

// The address of the last position of a class starting at `first_block`.
BlockAddress LastAddressOfClass8(const PieceCounts& counts, std::int64_t first_block);

// The first stored class whose last position fails `inside`, described as
// name=value pairs for the protocol; nullopt when every class fits.
std::optional<std::string> FindClassOutside(const ClassTable& classes,
                                            const std::function<bool(const BlockAddress&)>& inside);

// Two stored classes whose block ranges share a block: a sound file gives
// every position its own digit, so a class entry pointing into another
// class's blocks is damage. The pair described for the protocol; nullopt
// when the ranges follow one another.
std::optional<std::string> FindOverlappingClasses(const ClassTable& classes);

// The classes one after another from `first_block`, `gap` unused blocks
// between them; every other entry -1.
struct ClassLayout {
  ClassTable table{};
  std::int64_t blocks = 0;  // logical blocks used
};
ClassLayout LayOutClasses(const std::vector<PieceCounts>& classes, std::int64_t first_block = 0,
                          std::int64_t gap = 0);

// Stored classes present in the table and the positions they hold.
struct ClassTableSummary {
  int classes = 0;
  std::int64_t positions = 0;
  int max_pieces = 0;
};
ClassTableSummary SummariseClassTable(const ClassTable& classes);

// True when the table has an entry for the class of these counts (in
// stored form).
bool HasClass(const ClassTable& classes, const PieceCounts& stored_counts);

}  // namespace velmora
