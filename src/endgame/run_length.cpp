// The run-length tables and the walk to one value byte.
#include "endgame/run_length.h"

namespace velmora {

// Finds one value byte in a coded stream by adding up run lengths and literals until the wanted
// count is reached.
RunLengthTable RunLengthTableFor(int version) {
  RunLengthTable table = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 23, 52, 258};
  if (version > 1) table[13] = 255;
  return table;
}

RunLengthWalk WalkRunLength(std::span<const std::uint8_t> stream, int start, int wanted, int counted,
                            const RunLengthTable& runs) {
  RunLengthWalk walk;
  for (std::size_t i = start < 0 ? stream.size() : static_cast<std::size_t>(start); i < stream.size(); ++i) {
    const std::uint8_t byte = stream[i];
    if (IsRunCode(byte)) {
      // Code 122 takes entry 1, a run of 2: a count of 6 becomes 8, which covers wanted 7 or 8.
      counted += runs[byte - (kFirstRunCode - 1)];
      if (counted >= wanted) {
        walk.reached = true;
        return walk;
      }
    } else if (++counted == wanted) {
      walk.reached = true;
      walk.value = static_cast<std::int8_t>(byte);
      return walk;
    }
  }
  // Handed back so that the caller can go on in the next piece.
  walk.counted = counted;
  return walk;
}

}  // namespace velmora
