// The class table at the start of every 8-piece file: reading it and
// checking that each class it lists lies wholly inside the file.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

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
