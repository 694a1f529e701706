// The distance bytes a class's solution reads and writes. The run's layout
// numbers the logical blocks of every class; each block is held where its
// class lies: in memory for the class being solved, mapped read-only from
// its class file for the classes it needs. A class therefore never needs
// the whole distance file in memory.
#pragma once

#include <cstdint>
#include <vector>

#include "endgame/class_table.h"
#include "endgame/distance_file.h"

namespace velmora {

// Distance bytes of a class laid from block 0: its logical blocks of
// kDistanceBlockBytes each, as the class occupies them in a distance file.
std::int64_t ClassBlocks(const PieceCounts& counts);
std::int64_t ClassDistanceBytes(const PieceCounts& counts);

struct GenerationArea {
  bool giveaway = false;
  ClassLayout layout;
  // Per logical block of the layout: its kDistanceBlockBytes bytes, or null
  // when no class held by this run lies there.
  std::vector<std::int8_t*> blocks;

  // Points the blocks of `counts` (in the layout) at `bytes`, which hold
  // ClassDistanceBytes(counts) bytes laid from block 0.
  void Hold(const PieceCounts& counts, std::int8_t* bytes);
  bool Holds(const BlockAddress& a) const {
    return a.block >= 0 && a.block < static_cast<std::int64_t>(blocks.size()) &&
           blocks[static_cast<std::size_t>(a.block)] != nullptr;
  }
  std::int8_t& at(const BlockAddress& a) { return blocks[static_cast<std::size_t>(a.block)][InBlock(a)]; }
  std::int8_t at(const BlockAddress& a) const { return blocks[static_cast<std::size_t>(a.block)][InBlock(a)]; }

 private:
  static std::size_t InBlock(const BlockAddress& a) {
    return static_cast<std::size_t>(DistanceOffset(BlockAddress{0, a.byte, a.digit}, kFirstDistanceVersionWithBlocks));
  }
};

}  // namespace velmora
