// Opening and reading the "16" database.
#include "endgame/database16.h"

#include <string>

#include "endgame/digit_tables.h"

namespace velmora {
namespace {

// Opens a file of base-4 digits and serves them through a buffer that holds one block. Open
// decodes the header, loads a first block and checks where the classes end before it hands out the
// object. Digit reads the file only when the wanted block is not the current one, so probes that
// alternate between two blocks read each time. It changes the buffer without a lock, so threads
// sharing an object have to take turns. The version word selects the form of the class keys and
// the entries that tell the largest number of pieces.
struct PiecesEntry {
  int key;
  int pieces;
};

// Entries tested in order; the last positive one gives the largest number.
constexpr PiecesEntry kEntriesFrom12[] = {{20, 9}, {1770, 10}, {65, 10}, {77, 11}, {78, 12}};
constexpr PiecesEntry kEntriesBefore12[] = {{69, 9},   {115, 10}, {145, 10}, {85, 10},  {86, 11},
                                            {102, 12}, {103, 13}, {119, 14}, {120, 15}, {136, 16}};

// The header takes up the first block of the file, so block 0 starts one block in.
std::int64_t BlockOffset16(std::int64_t block) { return (block + 1) * kBlock16Bytes; }

// The counts a key of a version stands for, when it is a key that the
// index can produce; nullopt for every other word of the header.
std::optional<PieceCounts> CountsOfKey16(int key, int version) {
  PieceCounts c;
  if (version < kFirstVersionWithKings16) {
    c.wm = key % 16;
    c.bm = key / 16;
  } else {
    // Key 1770 splits into 6 white men, 3 black men, no white king and 1 black king: the 10 pieces
    // listed for it above.
    c.wm = key % 12;
    c.bm = key / 12 % 12;
    c.wk = key / 144 % 12;
    c.bk = key / 1728;
  }
  // Encoding the counts again rejects a word number that splits into counts but is no key of this
  // version.
  if (ClassKey16(c, version) != key) return std::nullopt;
  return c;
}

}  // namespace

// Each match overwrites the one before, so the lists have to stay in rising order of pieces. The
// result is 0 when no listed entry is positive.
int MaxPieces16(std::span<const std::int32_t> entries, int version) {
  int pieces = 0;
  auto test = [&](std::span<const PiecesEntry> list) {
    for (const PiecesEntry& e : list)
      if (entries[e.key] > 0) pieces = e.pieces;
  };
  if (version >= kFirstUsableVersion16) {
    test(kEntriesFrom12);
  } else {
    test(kEntriesBefore12);
  }
  return pieces;
}

bool Database16::LoadBlock(std::int64_t block) {
  // Cleared before the read, because a failed read may already have overwritten part of the
  // buffer; the old block must not count as a hit afterwards.
  current_ = -1;
  if (block < 0 || !file_.ReadPadded(BlockOffset16(block), buffer_.data(), buffer_.size())) return false;
  current_ = block;
  return true;
}

std::optional<int> Database16::Digit(const Address16& address, bool& hit) {
  hit = address.block == current_;
  if (!hit && !LoadBlock(address.block)) return std::nullopt;
  // Byte addresses within a block count from 1.
  return QuaternaryDigit(static_cast<std::int8_t>(buffer_[static_cast<std::size_t>(address.byte - 1)]),
                         address.digit);
}

std::optional<std::string> Database16::FindClassOutside() const {
  const int v = version();
  for (int key = kFirstClassKey16; key < kHeaderWords16; ++key) {
    if (words_[key] < 0) continue;
    const std::optional<PieceCounts> counts = CountsOfKey16(key, v);
    if (!counts) continue;
    // Men-only versions address a class through its stored colours only.
    const bool stored_form = !NeedsColourFlip(*counts, kWhite);
    if (v < kFirstVersionWithKings16 && !stored_form) continue;
    // A key can name the class with its colours exchanged; its last position is then computed from
    // the stored form.
    const PieceCounts stored = stored_form ? *counts : FlipCounts(*counts);
    const Address16 last = AddressInClass16(words_[key], LastPositionNumber16(stored, v), v);
    // The offset of the last byte has to be below the size, so a class may end exactly at the end
    // of the file.
    if (BlockOffset16(last.block) + last.byte - 1 >= file_.size())
      return "key=" + std::to_string(key) + " first_block=" + std::to_string(words_[key]) +
             " last_block=" + std::to_string(last.block);
  }
  return std::nullopt;
}

int Database16::ClassCount() const {
  int count = 0;
  for (int key = kFirstClassKey16; key < kHeaderWords16; ++key)
    if (words_[key] >= 0 && CountsOfKey16(key, version())) ++count;
  return count;
}

std::unique_ptr<Database16> Database16::Open(DatabaseFile file, ProtocolSink& protocol) {
  std::unique_ptr<Database16> db(new Database16(std::move(file)));
  std::vector<std::uint8_t> header(kBlock16Bytes);
  auto refuse = [&](const std::string& detail) {
    protocol.WriteLine(" ERROR EGG1009 file=" + db->file_.name() + " " + detail);
    return nullptr;
  };
  if (!db->file_.ReadExact(0, header.data(), header.size())) return refuse("size=" + std::to_string(db->file_.size()));
  db->words_.resize(kHeaderWords16);
  for (int i = 0; i < kHeaderWords16; ++i) db->words_[i] = ReadInt32(&header[static_cast<std::size_t>(i) * 4]);
  // LoadBlock reads as many bytes as the buffer holds, so it needs its full size before the first
  // call.
  db->buffer_.resize(kBlock16Bytes);
  const std::int64_t first = db->words_[0] / 2;
  if (!db->LoadBlock(first)) return refuse("first_block=" + std::to_string(first));
  if (const auto outside = db->FindClassOutside()) return refuse(*outside + " size=" + std::to_string(db->file_.size()));
  db->max_pieces_ = MaxPieces16(db->words_, db->version());
  return db;
}

}  // namespace velmora
