/*
 * Hashes position keys and keeps, for each key, a chain of move rows that starts at the newest.
 * Adding a row puts it in the key's slot and links it to the row that was there; removing the
 * newest row puts the older one back. Slots hold only row numbers, so each lookup needs the same
 * move table the index was built from. Rows must be added in order and removed in the reverse
 * order, since links are stored by row number.
 */
#include "gamesdb/move_key_index.h"

#include <cstring>

#include "gamesdb/games_db.h"

namespace velmora {
namespace {

constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);
// The slot count must be a power of two, as probing masks with the size minus one; growth only
// doubles it.
constexpr std::size_t kFirstSlots = 1024;

std::uint64_t hash_of(const PositionKey& key) {
  std::uint64_t head = 0;
  std::uint32_t tail = 0;
  std::memcpy(&head, key.data(), 8);
  // Three bytes fill part of `tail`; the remaining byte keeps its initial zero, so equal keys hash
  // alike.
  std::memcpy(&tail, key.data() + 8, 3);
  std::uint64_t h = head * 0x9E3779B97F4A7C15ull ^ (tail + 0x632BE59BD9B4E019ull);
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  return h ^ (h >> 32);
}

}  // namespace

std::size_t PositionKeyHash::operator()(const PositionKey& key) const { return static_cast<std::size_t>(hash_of(key)); }

namespace {

const PositionKey& key_of_row(const std::vector<MoveEntry>& rows, std::int32_t row) {
  return rows[static_cast<std::size_t>(row - 1)].key;
}

}  // namespace

void MoveKeyIndex::reserve(std::size_t rows) { links_.reserve(rows); }

void MoveKeyIndex::clear() {
  links_.clear();
  slots_.clear();
  keys_ = 0;
  removed_ = 0;
}

// Where `key` is, or, when it is absent, the first reusable slot on its
// probe path.
std::size_t MoveKeyIndex::slot_of(const std::vector<MoveEntry>& rows, const PositionKey& key) const {
  // The table must not be empty here, and the loop ends only at the key or at an empty slot, which
  // grow() makes sure exists.
  const std::size_t mask = slots_.size() - 1;
  std::size_t reusable = kNotFound;
  for (std::size_t slot = hash_of(key) & mask;; slot = (slot + 1) & mask) {
    const std::int32_t row = slots_[slot];
    if (row == kEmpty) return reusable != kNotFound ? reusable : slot;
    // A removed slot does not end the search, because the key may have been placed further along
    // before the removal.
    if (row == kRemoved) {
      if (reusable == kNotFound) reusable = slot;
    } else if (key_of_row(rows, row) == key) {
      return slot;
    }
  }
}

void MoveKeyIndex::grow(const std::vector<MoveEntry>& rows) {
  // Keep the table at most half full, removed slots counted.
  if (!slots_.empty() && (keys_ + removed_ + 1) * 2 <= slots_.size()) return;
  // With 512 keys in 1024 slots, one more key leads to 4096 slots. If removed marks fill the table
  // instead, say 100 keys and 412 marks, the size stays 1024 and the rebuild just drops the marks.
  std::size_t size = slots_.empty() ? kFirstSlots : slots_.size();
  while ((keys_ + 1) * 2 > size / 2) size *= 2;  // a quarter full after growing
  std::vector<std::int32_t> old = std::move(slots_);
  slots_.assign(size, kEmpty);
  removed_ = 0;
  for (const std::int32_t row : old)
    if (row > 0) slots_[slot_of(rows, key_of_row(rows, row))] = row;
}

void MoveKeyIndex::add_newest(const std::vector<MoveEntry>& rows, int row) {
  // Growing comes first, since it moves slots and would make a slot number found earlier wrong.
  grow(rows);
  const std::size_t slot = slot_of(rows, key_of_row(rows, row));
  const std::int32_t previous = slots_[slot];
  if (previous <= 0) {
    ++keys_;
    if (previous == kRemoved) --removed_;
  }
  links_.push_back(Link{previous > 0 ? previous : 0, rows[static_cast<std::size_t>(row - 1)].game});
  slots_[slot] = row;
}

void MoveKeyIndex::remove_newest(const std::vector<MoveEntry>& rows, int row) {
  // Any row but the last linked one is ignored.
  if (row < 1 || static_cast<std::size_t>(row) != links_.size() || slots_.empty()) return;
  const std::size_t slot = slot_of(rows, key_of_row(rows, row));
  if (slots_[slot] == row) {
    const std::int32_t older = links_.back().older;
    if (older > 0) {
      slots_[slot] = older;
    } else {
      // Marking the slot empty would cut the probe path of other keys stored beyond it.
      slots_[slot] = kRemoved;
      --keys_;
      ++removed_;
    }
  }
  links_.pop_back();
}

int MoveKeyIndex::newest_row(const std::vector<MoveEntry>& rows, const PositionKey& key) const {
  if (slots_.empty()) return 0;
  const std::int32_t row = slots_[slot_of(rows, key)];
  return row > 0 ? row : 0;
}

std::size_t MoveKeyIndex::memory_bytes() const {
  return links_.size() * sizeof(Link) + slots_.size() * sizeof(std::int32_t);
}

}  // namespace velmora
