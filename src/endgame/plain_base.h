// The plain (old) 8-piece file: the flat layout read through the raw
// block cache, with per-total parameters in class entries 0..8 and the
// per-class info table of its companion file.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "endgame/class_info_table.h"
#include "endgame/class_table.h"
#include "endgame/database_file.h"
#include "endgame/raw_block_cache.h"

namespace velmora {

class PlainBase {
 public:
  PlainBase(DatabaseFile file, const ClassTable& classes, int raw_slots);

  const ClassTable& classes() const { return classes_; }
  const DatabaseFile& file() const { return file_; }
  const RawBlockCache& raw_cache() const { return raw_; }
  const ClassInfoTable& info() const { return info_; }
  void SetInfo(const ClassInfoTable& info) { info_ = info; }

  // Value byte j of logical block k through `read_block8`.
  std::optional<std::int8_t> ValueByte(const BlockAddress& address);
  // The parameter kept in class entry `pieces` (1..8).
  int Parameter(int pieces) const { return classes_[pieces]; }

 private:
  // The cache is made first: should it not fit, the file stays with the caller.
  RawBlockCache raw_;
  DatabaseFile file_;
  ClassTable classes_;
  ClassInfoTable info_{};
};

}  // namespace velmora
