// The index of the move table by position key: for every key, the rows
// whose position after the half-move has that key. The statistics of a
// position and the position filter of the games list walk these rows
// instead of the whole table, so they cost time in proportion to the games
// that reach the position.
//
// The rows of one key form a chain from the newest row to the oldest; an
// open-addressing table maps each key to its newest row. The keys are not
// copied: the table compares the key of the move row it points to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "positiondb/position_key.h"

namespace velmora {

struct MoveEntry;

// A well-mixed hash of a key, for tables keyed by position.
struct PositionKeyHash {
  std::size_t operator()(const PositionKey& key) const;
};

class MoveKeyIndex {
 public:
  // Room for `rows` move rows, so that an import does not reallocate.
  void reserve(std::size_t rows);
  void clear();

  // Adds row `row`, the last row of `rows` (rows are 1-based).
  void add_newest(const std::vector<MoveEntry>& rows, int row);
  // Removes row `row`, the last row of `rows`, before the table drops it.
  void remove_newest(const std::vector<MoveEntry>& rows, int row);

  // The newest row with `key`; 0 when no row has it.
  int newest_row(const std::vector<MoveEntry>& rows, const PositionKey& key) const;
  // The next older row with the same key as `row`; 0 when none.
  int older_row(int row) const { return links_[static_cast<std::size_t>(row - 1)].older; }
  // The game of `row`, kept beside the link so that a walk along the rows
  // of a key does not visit the move table.
  int game_of_row(int row) const { return links_[static_cast<std::size_t>(row - 1)].game; }

  std::size_t memory_bytes() const;

 private:
  static constexpr std::int32_t kEmpty = 0;
  static constexpr std::int32_t kRemoved = -1;  // a key whose rows are all gone

  // The slot holding `key`, or the slot where it would go; the table must
  // have room.
  std::size_t slot_of(const std::vector<MoveEntry>& rows, const PositionKey& key) const;
  void grow(const std::vector<MoveEntry>& rows);

  struct Link {
    std::int32_t older = 0;  // the next older row with the same key
    std::int32_t game = 0;
  };
  std::vector<Link> links_;          // per row
  std::vector<std::int32_t> slots_;  // newest row of a key, kEmpty or kRemoved
  std::size_t keys_ = 0;             // slots holding a row
  std::size_t removed_ = 0;          // slots marked kRemoved
};

}  // namespace velmora
