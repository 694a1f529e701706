// Reading the distance file.
#include "endgame/distance_file.h"

namespace velmora {

std::optional<std::int8_t> DistanceFile::Byte(const BlockAddress& address) const {
  const std::int64_t offset = DistanceOffset(address, version_);
  // The map is plain memory with no check of its own, so the range is tested here; ReadExact does
  // the same for the descriptor path.
  if (file_.mapped() != nullptr) {
    if (offset < 0 || offset >= file_.size()) return std::nullopt;
    return static_cast<std::int8_t>(file_.mapped()[offset]);
  }
  std::int8_t byte = 0;
  if (!file_.ReadExact(DistanceOffset(address, version_), &byte, 1)) return std::nullopt;
  return byte;
}

std::optional<std::string> DistanceFile::FindClassOutside(const ClassTable& classes) const {
  // Classes above limit_ are struck out in a copy, so the caller's table stays unchanged.
  ClassTable covered = classes;
  for (int key = 0; key < kClassKeys8; ++key)
    if (CountsOfClassKey8(key).total() > limit_) covered[key] = -1;
  // Qualified because the member of the same name hides the free function.
  return velmora::FindClassOutside(
      covered, [&](const BlockAddress& last) { return DistanceOffset(last, version_) < file_.size(); });
}

}  // namespace velmora
