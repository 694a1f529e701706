// Class checksums: the hash, the byte ranges of a class, and the
// companion file's text form (a header line, then one line per class:
// key, first block, value and distance checksums in hexadecimal).
#include "endgame/class_checksums.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "endgame/class_table.h"
#include "endgame/distance_file.h"
#include "endgame/flat_base.h"

namespace velmora {
namespace {

// Hashes the blocks that each stored class fills in the value file and the distance file, and
// saves the two hashes per class as text that can be read back. WriteClassChecksums walks the
// class table, turns a class's first block into one byte range per file, and sends each range
// through ChecksumOfRange into a ByteHasher. ReadClassChecksums puts the parsed lines into an
// array indexed by class key. A change to the hash makes existing files disagree, and only the
// header line can tell one form from another.
constexpr std::uint64_t kMultiplier = 0x9FB21C651E98DF25ULL;  // odd: multiplying is one-to-one
// Unmapped files are hashed a piece at a time.
constexpr std::int64_t kReadPiece = 1 << 20;

// Built from the last byte down, so the result does not depend on the machine's byte order: 34 12
// and six zero bytes give 0x1234.
std::uint64_t LittleEndianWord(const std::uint8_t* bytes) {
  std::uint64_t word = 0;
  for (int i = 7; i >= 0; --i) word = word << 8 | bytes[i];
  return word;
}

}  // namespace

// For a given word each step can be undone, so two different states stay different while the same
// words follow. The shift brings high bits down, since the multiplication only carries differences
// upwards.
void ByteHasher::AddWord(std::uint64_t word) {
  state_ = (state_ ^ word) * kMultiplier;
  state_ ^= state_ >> 32;
}

// The result does not depend on how the stream is cut up. After 5 bytes and then 6, three of the
// six complete the first word and three wait in pending_. Between calls pending_count_ is 0 to 7.
void ByteHasher::Add(std::span<const std::uint8_t> bytes) {
  length_ += bytes.size();
  std::size_t i = 0;
  while (pending_count_ > 0 && i < bytes.size()) {
    pending_[static_cast<std::size_t>(pending_count_++)] = bytes[i++];
    if (pending_count_ == 8) {
      AddWord(LittleEndianWord(pending_.data()));
      pending_count_ = 0;
    }
  }
  // Here either no byte is pending or the input is used up, so whole words taken directly cannot
  // overtake earlier bytes.
  for (; i + 8 <= bytes.size(); i += 8) AddWord(LittleEndianWord(bytes.data() + i));
  for (; i < bytes.size(); ++i) pending_[static_cast<std::size_t>(pending_count_++)] = bytes[i];
}

// Works on a copy, so more bytes may still be added afterwards. The length goes in last because
// the tail is filled with zeros: without it, a stream ending in 1 and one ending in 1, 0 could
// hash alike.
std::uint64_t ByteHasher::Finish() const {
  ByteHasher last = *this;
  std::array<std::uint8_t, 8> tail{};
  // Only the waiting bytes are copied; the rest of pending_ can still hold bytes of a word already
  // hashed.
  std::copy_n(pending_.begin(), pending_count_, tail.begin());
  last.AddWord(LittleEndianWord(tail.data()));
  last.AddWord(length_);
  return last.state_;
}

std::optional<std::uint64_t> ChecksumOfRange(const DatabaseFile& file, const ByteRange& range) {
  if (range.offset < 0 || range.length < 0) return std::nullopt;
  ByteHasher hasher;
  // What lies inside the file, then zeros for the rest.
  const std::int64_t inside = std::clamp<std::int64_t>(file.size() - range.offset, 0, range.length);
  if (file.mapped() != nullptr) {
    file.WillReadThrough(range.offset, inside);
    hasher.Add({file.mapped() + range.offset, static_cast<std::size_t>(inside)});
  } else {
    // At least one byte even when nothing lies inside the file; the loop then does not run. A
    // range of 3 MB is read through a buffer of 1 MB.
    std::vector<std::uint8_t> piece(static_cast<std::size_t>(std::min(kReadPiece, std::max<std::int64_t>(inside, 1))));
    for (std::int64_t done = 0; done < inside;) {
      const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(kReadPiece, inside - done));
      if (!file.ReadExact(range.offset + done, piece.data(), n)) return std::nullopt;
      hasher.Add({piece.data(), n});
      done += static_cast<std::int64_t>(n);
    }
  }
  // With a file of 10,000 bytes, offset 8,192 and length 4,096, the file gives 1,808 bytes and
  // 2,288 zeros follow. A file that lacks only zero bytes at its end therefore hashes like the
  // full one.
  const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(range.length - inside), 0);
  hasher.Add(zeros);
  return hasher.Finish();
}

ByteRange ValueBytesOfClass(const PieceCounts& counts, std::int64_t first_block) {
  // Both ends count: a class from block 10 to block 12 has 3 blocks, and the last is taken whole
  // even if the class ends inside it.
  const std::int64_t blocks = LastAddressOfClass8(counts, first_block).block - first_block + 1;
  return ByteRange{kClassTableBytes + first_block * kLogicalBlockBytes, blocks * kLogicalBlockBytes};
}

ByteRange DistanceBytesOfClass(const PieceCounts& counts, std::int64_t first_block) {
  const std::int64_t blocks = LastAddressOfClass8(counts, first_block).block - first_block + 1;
  return ByteRange{first_block * kDistanceBlockBytes, blocks * kDistanceBlockBytes};
}

std::filesystem::path ChecksumPathOf(const std::filesystem::path& flat_file) {
  return flat_file.string() + kChecksumSuffix;
}

std::string ClassChecksumText(const ClassTable& classes, const ClassChecksums& sums) {
  std::string text = std::string(kChecksumHeader) + '\n';
  for (int key = 0; key < kClassKeys8; ++key) {
    if (classes[key] < 0 || !IsStoredClass8(CountsOfClassKey8(key))) continue;
    const ClassChecksum& sum = sums[static_cast<std::size_t>(key)];
    char line[80];
    std::snprintf(line, sizeof line, "%d %d %016" PRIx64 " %016" PRIx64 "\n", key, classes[key], sum.values,
                  sum.distances);
    text += line;
  }
  return text;
}

bool WriteClassChecksums(const std::filesystem::path& path, const ClassTable& classes, const DatabaseFile& values,
                         const DatabaseFile& distances) {
  ClassChecksums sums{};
  for (int key = 0; key < kClassKeys8; ++key) {
    const PieceCounts counts = CountsOfClassKey8(key);
    if (classes[key] < 0 || !IsStoredClass8(counts)) continue;
    const std::optional<std::uint64_t> value_sum = ChecksumOfRange(values, ValueBytesOfClass(counts, classes[key]));
    const std::optional<std::uint64_t> distance_sum =
        ChecksumOfRange(distances, DistanceBytesOfClass(counts, classes[key]));
    if (!value_sum || !distance_sum) return false;
    sums[static_cast<std::size_t>(key)] = ClassChecksum{true, classes[key], *value_sum, *distance_sum};
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << ClassChecksumText(classes, sums);
  out.close();
  return static_cast<bool>(out);
}

// On an error, sums keeps the lines parsed before it, so a caller has to look at error before
// using them.
ChecksumReading ReadClassChecksums(const std::filesystem::path& path) {
  ChecksumReading reading;
  std::ifstream in(path, std::ios::binary);
  if (!in) return reading;
  reading.present = true;
  std::string line;
  if (!std::getline(in, line) || line != kChecksumHeader) {
    reading.error = "header";
    return reading;
  }
  for (int number = 2; std::getline(in, line); ++number) {
    if (line.empty()) continue;
    int key = -1;
    long long first = -1;
    unsigned long long values = 0, distances = 0;
    char rest = 0;
    // The fifth field catches text after the last checksum: exactly 4 conversions means that no
    // field is missing and only white space follows.
    if (std::sscanf(line.c_str(), "%d %lld %16llx %16llx %c", &key, &first, &values, &distances, &rest) != 4 ||
        key < 0 || key >= kClassKeys8 || first < 0) {
      reading.error = "line=" + std::to_string(number);
      return reading;
    }
    ClassChecksum& sum = reading.sums[static_cast<std::size_t>(key)];
    // A key listed twice keeps its last line.
    sum = ClassChecksum{true, first, values, distances};
  }
  return reading;
}

}  // namespace velmora
