// Writers of every endgame file form for tests: they lay values computed
// elsewhere out in the files' layouts (including the run-length and
// Huffman packing), so that the readers can be checked against them.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <utility>
#include <vector>

#include "endgame/class_info_table.h"
#include "endgame/class_table.h"
#include "endgame/file_writing.h"
#include "endgame/index_end16.h"
#include "endgame/index_end8.h"
#include "support/tiny_endgame_solver.h"

namespace velmora::testing {

// Logical blocks of an 8-piece file, every value a draw at first.
class LogicalBlocks {
 public:
  explicit LogicalBlocks(std::int64_t count) : bytes_(static_cast<std::size_t>(count) * kLogicalBlockBytes, 0) {}

  std::int64_t count() const { return static_cast<std::int64_t>(bytes_.size()) / kLogicalBlockBytes; }
  // Byte j (1..4095) of block k.
  std::int8_t byte(std::int64_t block, int j) const { return bytes_[Offset(block, j)]; }
  void set_byte(std::int64_t block, int j, std::int8_t value) { bytes_[Offset(block, j)] = value; }
  // Changes one digit of a value byte to `value` (-1, 0, +1).
  void SetDigit(const BlockAddress& address, int value);
  // Block k as the file stores it (4096 bytes, the last one unused).
  std::span<const std::int8_t> block(std::int64_t k) const {
    return {bytes_.data() + static_cast<std::size_t>(k) * kLogicalBlockBytes, kLogicalBlockBytes};
  }

 private:
  static std::size_t Offset(std::int64_t block, int j) {
    return static_cast<std::size_t>(block) * kLogicalBlockBytes + static_cast<std::size_t>(j - 1);
  }
  std::vector<std::int8_t> bytes_;
};

using velmora::ClassLayout;
using velmora::LayOutClasses;

// Each solved position's value at its address.
LogicalBlocks ValueBlocks(const ClassLayout& layout, const TinySolution& solution);

void WriteFlatFile(const std::filesystem::path& path, const ClassTable& table, const LogicalBlocks& blocks,
                   int version);
// The plain file: `parameters` go to class entries 1..8.
void WritePlainFile(const std::filesystem::path& path, ClassTable table, const LogicalBlocks& blocks,
                    const std::array<int, 9>& parameters);
void WriteClassInfoFile(const std::filesystem::path& path, const ClassInfoTable& info);

// Where the parts of a written packed file lie, for tests that damage them.
struct PackedFileMap {
  std::int64_t parameters_offset = 0;
  std::int64_t index_offset = 0;   // logical block index
  std::int64_t code_offset = 0;    // first byte of Huffman code
  std::int64_t table_offset = 0;   // Huffman block table
  std::int64_t logical_blocks = 0;
  std::int64_t huffman_blocks = 0;
  std::int64_t size = 0;
};

struct PackedFileOptions {
  int version = 2;
  int flag = 0;
  int first_correction = 0;
  int last_correction = -1;
  // Correction codes by (class key row 1..4096, column 0..400).
  std::map<std::pair<int, int>, int> corrections;
  std::int64_t total_positions = 0;
};

// Run-length codes of bytes 1..4095 of a logical block: runs of two or
// more zero bytes become the longest run codes that fit.
std::vector<std::uint8_t> RunLengthEncode(std::span<const std::int8_t> value_bytes, int version);

PackedFileMap WritePackedFile(const std::filesystem::path& path, const ClassTable& table, const LogicalBlocks& blocks,
                              const PackedFileOptions& options);

// One byte per position of the classes up to the version's limit, from
// the solution's distances.
void WriteDistanceFile(const std::filesystem::path& path, int version_word, const ClassTable& table,
                       const TinySolution& solution);

// A "16" file: the classes (stored forms) one after another, each under
// the keys of both colour orders; every listed position gets its digit
// (-1, 0, +1 or 2) relative to its side to move. The file is sparse.
struct Value16 {
  Position position;
  int side = kWhite;
  int digit = 0;
};
struct File16 {
  int version = 13;
  std::int64_t first_block = 0;  // the block loaded at opening
  std::vector<PieceCounts> classes;
  std::vector<Value16> values;
  std::array<std::int32_t, 4> counts{};  // header words 3..6
};
void Write16File(const std::filesystem::path& path, const File16& file);

using velmora::WriteAt;

}  // namespace velmora::testing
