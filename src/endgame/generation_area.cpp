// Where the blocks of the classes of a generation are held.
#include "endgame/generation_area.h"

#include <stdexcept>

#include "endgame/material_class.h"

namespace velmora {

std::int64_t ClassBlocks(const PieceCounts& counts) { return LastAddressOfClass8(counts, 0).block + 1; }

std::int64_t ClassDistanceBytes(const PieceCounts& counts) { return ClassBlocks(counts) * kDistanceBlockBytes; }

void GenerationArea::Hold(const PieceCounts& counts, std::int8_t* bytes) {
  const std::int64_t first = layout.table[ClassKey8(counts)];
  if (first < 0) throw std::logic_error("generation: a class outside the layout");
  if (static_cast<std::int64_t>(blocks.size()) < layout.blocks) blocks.resize(static_cast<std::size_t>(layout.blocks), nullptr);
  const std::int64_t count = ClassBlocks(counts);
  for (std::int64_t k = 0; k < count; ++k)
    blocks[static_cast<std::size_t>(first + k)] = bytes + k * kDistanceBlockBytes;
}

}  // namespace velmora
