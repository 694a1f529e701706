// Reading value bytes of the plain 8-piece file.
#include "endgame/plain_base.h"

namespace velmora {

PlainBase::PlainBase(DatabaseFile file, const ClassTable& classes, int raw_slots)
    : raw_(raw_slots, kClassTableBlocks), file_(std::move(file)), classes_(classes) {}

std::optional<std::int8_t> PlainBase::ValueByte(const BlockAddress& address) {
  const std::uint8_t* block = raw_.Read(file_, address.block);
  if (block == nullptr) return std::nullopt;
  return static_cast<std::int8_t>(block[address.byte - 1]);
}

}  // namespace velmora
