// Reading value bytes of the flat 8-piece file.
#include "endgame/flat_base.h"

namespace velmora {

// Fetches single value bytes of the flat file, either through a buffer that keeps the last block
// read or directly from disk without disturbing that buffer.
FlatBase::FlatBase(DatabaseFile file, const ClassTable& classes, int version)
    : file_(std::move(file)), classes_(classes), version_(version) {}

std::optional<std::int8_t> FlatBase::ReadBuffered(const BlockAddress& address, bool& hit) {
  hit = address.block == current_;
  if (!hit) {
    // The buffer is marked empty before the read, so a failed read cannot leave half-replaced
    // bytes that a later probe would take for the old block.
    current_ = -1;
    const BlockAddress start{address.block, 1, 1};
    if (!file_.ReadPadded(BlockByteOffset(start), buffer_.data(), buffer_.size())) return std::nullopt;
    current_ = address.block;
  }
  // Bytes of a block are numbered from 1, so byte 1 is buffer_[0] and byte 4096 is buffer_[4095].
  return buffer_[static_cast<std::size_t>(address.byte - 1)];
}

std::optional<std::int8_t> FlatBase::ReadDirect(const BlockAddress& address) const {
  std::int8_t byte = 0;
  if (!file_.ReadExact(BlockByteOffset(address), &byte, 1)) return std::nullopt;
  return byte;
}

}  // namespace velmora
