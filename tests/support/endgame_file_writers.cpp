/*
 * Builds endgame files from small solved sets, so that tests can read files whose contents they
 * know. ValueBlocks turns solved positions into logical blocks of base-three digits. WriteFlatFile
 * and WritePlainFile store these blocks unpacked, while WritePackedFile sends them through
 * run-length and then Huffman coding. The distance and 16 writers compute their own byte offsets
 * from positions. Every file writer calls Create first and then places its parts with WriteAt.
 */
#include "support/endgame_file_writers.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

#include "endgame/class_table.h"
#include "endgame/correction_table.h"
#include "endgame/digit_tables.h"
#include "endgame/distance_file.h"
#include "endgame/flat_base.h"
#include "endgame/huffman_code.h"
#include "endgame/packed_base.h"
#include "endgame/run_length.h"

namespace velmora::testing {
namespace {

constexpr int kBlock = 4096;

// Stores the low byte first. The unsigned copy keeps the bit pattern of negative values, so -2
// becomes FE FF.
void PutInt16(std::vector<std::uint8_t>& out, std::size_t at, std::int16_t value) {
  const auto v = static_cast<std::uint16_t>(value);
  out[at] = static_cast<std::uint8_t>(v);
  out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
// The low half comes first, then the high half: 4294967297 is stored as the words 1 and 1.
void PutInt64(std::vector<std::uint8_t>& out, std::size_t at, std::int64_t value) {
  PutInt32(out, at, static_cast<std::int32_t>(value & 0xFFFFFFFF));
  PutInt32(out, at + 4, static_cast<std::int32_t>(static_cast<std::uint64_t>(value) >> 32));
}

std::vector<std::uint8_t> BlockBytes(const LogicalBlocks& blocks) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(blocks.count()) * kBlock);
  for (std::int64_t k = 0; k < blocks.count(); ++k) {
    const auto block = blocks.block(k);
    std::copy(block.begin(), block.end(), bytes.begin() + static_cast<std::ptrdiff_t>(k * kBlock));
  }
  return bytes;
}

// Truncation matters because the writers fill only their own ranges; bytes of an older file could
// otherwise survive between them.
void Create(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + path.string());
  ::close(fd);
}

// Digits are counted from 1, so digit 1 weighs 1 and digit 4 weighs 27.
int ThreePower(int digit) {
  int p = 1;
  for (int i = 1; i < digit; ++i) p *= 3;
  return p;
}

}  // namespace

// Adds only the difference to the old digit, so the other digits of the byte stay as they are and
// setting a digit again replaces it. Changing digit 3 from 0 to 1 adds 9.
void LogicalBlocks::SetDigit(const BlockAddress& a, int value) {
  std::int8_t& byte = bytes_[Offset(a.block, a.byte)];
  const int old = TernaryDigit(byte, a.digit);
  byte = static_cast<std::int8_t>(byte + (value - old) * ThreePower(a.digit));
}

LogicalBlocks ValueBlocks(const ClassLayout& layout, const TinySolution& solution) {
  LogicalBlocks blocks(layout.blocks);
  solution.ForEach([&](const Position& p, int side, const SolvedValue& v) {
    const Index8 index = index_end8(p, side, layout.table);
    // Positions that the table does not index have no address and are skipped.
    if (index.indexed) blocks.SetDigit(index.address, v.value);
  });
  return blocks;
}

void WriteFlatFile(const std::filesystem::path& path, const ClassTable& table, const LogicalBlocks& blocks,
                   int version) {
  Create(path);
  WriteAt(path, 0, ClassTableBytes(WithFlatVersion(table, version)));
  WriteAt(path, kClassTableBytes, BlockBytes(blocks));
}

// The table is taken by value because its entries 1 to 8 are overwritten with the parameters; the
// caller's table stays unchanged. parameters[0] is not used.
void WritePlainFile(const std::filesystem::path& path, ClassTable table, const LogicalBlocks& blocks,
                    const std::array<int, 9>& parameters) {
  for (int pieces = 1; pieces <= 8; ++pieces) table[pieces] = parameters[pieces];
  Create(path);
  WriteAt(path, 0, ClassTableBytes(table));
  WriteAt(path, kClassTableBytes, BlockBytes(blocks));
}

void WriteClassInfoFile(const std::filesystem::path& path, const ClassInfoTable& info) {
  Create(path);
  WriteAt(path, kClassInfoOffset, std::vector<std::uint8_t>(info.begin(), info.end()));
}

std::vector<std::uint8_t> RunLengthEncode(std::span<const std::int8_t> value_bytes, int version) {
  const RunLengthTable runs = RunLengthTableFor(version);
  std::vector<std::uint8_t> out;
  std::size_t i = 0;
  while (i < value_bytes.size()) {
    std::size_t zeros = 0;
    while (i + zeros < value_bytes.size() && value_bytes[i + zeros] == 0) ++zeros;
    // A single zero is written as an ordinary byte; only two or more become a run code. Five
    // digits from -1 to 1 add up to between -121 and 121, which as an unsigned byte never falls on
    // 122 to 134, so such values cannot be mistaken for run codes.
    if (zeros < 2) {
      out.push_back(static_cast<std::uint8_t>(value_bytes[i]));
      ++i;
      continue;
    }
    // The longest run that fits, codes 134 down to 122.
    for (int code = kLastRunCode; code >= kFirstRunCode; --code) {
      // The lengths are indexed from 1: code 122 uses entry 1 and code 134 entry 13. The table
      // must hold a length of at most 2, or a pair of zeros would never move i forward.
      const auto length = static_cast<std::size_t>(runs[code - (kFirstRunCode - 1)]);
      if (length <= zeros) {
        out.push_back(static_cast<std::uint8_t>(code));
        // Zeros beyond this run are counted again on the next pass, so a long stretch becomes
        // several codes.
        i += length;
        break;
      }
    }
  }
  return out;
}

PackedFileMap WritePackedFile(const std::filesystem::path& path, const ClassTable& table, const LogicalBlocks& blocks,
                              const PackedFileOptions& options) {
  // The run-length stream of all logical blocks and where each starts.
  std::vector<std::uint8_t> stream;
  std::vector<std::int64_t> starts;
  for (std::int64_t k = 0; k < blocks.count(); ++k) {
    starts.push_back(static_cast<std::int64_t>(stream.size()));
    const auto block = blocks.block(k).first(kValueBytesPerBlock);
    // Each block is coded by itself, so no run crosses into the next block and decoding can begin
    // at any recorded start. Only the value bytes at the front of the block are coded.
    const std::vector<std::uint8_t> coded = RunLengthEncode(block, options.version);
    stream.insert(stream.end(), coded.begin(), coded.end());
  }
  // One extra entry marks the end of the last block. It is taken before the padding below, which
  // belongs to no logical block.
  starts.push_back(static_cast<std::int64_t>(stream.size()));
  const std::int64_t nb = blocks.count();
  // Rounds up to whole blocks: a stream of 5000 bytes needs 2 and is padded with zeros to 8192, so
  // each Huffman block codes exactly 4096 bytes.
  const std::int64_t nh = (static_cast<std::int64_t>(stream.size()) + kBlock - 1) / kBlock;
  stream.resize(static_cast<std::size_t>(nh * kBlock), 0);

  // Huffman code of each block, laid out from the file block after the base.
  std::vector<std::uint8_t> code;
  std::vector<std::int64_t> code_starts;
  for (std::int64_t h = 0; h < nh; ++h) {
    code_starts.push_back(static_cast<std::int64_t>(code.size()));
    const std::vector<std::uint8_t> coded = HuffmanCode::Standard().Encode(
        std::span<const std::uint8_t>(stream).subspan(static_cast<std::size_t>(h * kBlock), kBlock));
    code.insert(code.end(), coded.begin(), coded.end());
  }
  code_starts.push_back(static_cast<std::int64_t>(code.size()));

  PackedParameters p;
  p.version = options.version;
  p.flag = options.flag;
  p.first_correction = options.first_correction;
  p.last_correction = options.last_correction;
  p.logical_blocks = nb;
  p.huffman_blocks = static_cast<std::int32_t>(nh);
  // The base is computed from the fields set above. The table position has to wait, since it
  // depends on the length of the code.
  const std::int64_t base = PackedBase::BaseOf(p);
  const std::int64_t code_blocks = (static_cast<std::int64_t>(code.size()) + kBlock - 1) / kBlock;
  // The table follows the code; flag 1 (version 1) counts it one block lower.
  const bool lowered = options.flag == 1 && options.version <= 1;
  // For three code blocks this stores 4 in the lowered form and 3 otherwise. The real place of the
  // table, map.table_offset, is the same in both.
  p.table_position = static_cast<std::int32_t>(code_blocks + (lowered ? 1 : 0));

  PackedFileMap map;
  map.parameters_offset = kParameterBlockOffset;
  // One block is reserved for each correction number, both ends included, so -1 to 1 takes three
  // blocks before the index.
  map.index_offset = kCorrectionBlocksOffset + std::int64_t{options.last_correction - options.first_correction + 1} * kBlock;
  map.code_offset = (base + 1) * kBlock;
  map.table_offset = (base + 1 + code_blocks) * kBlock;
  map.logical_blocks = nb;
  map.huffman_blocks = nh;

  Create(path);
  WriteAt(path, 0, ClassTableBytes(table));
  std::vector<std::uint8_t> parameters(kBlock, 0);
  parameters[0] = static_cast<std::uint8_t>(p.version);
  parameters[1] = static_cast<std::uint8_t>(p.flag);
  PutInt32(parameters, 2, 12345);  // words a reader ignores
  PutInt32(parameters, 6, -7);
  PutInt32(parameters, 10, p.first_correction);
  PutInt32(parameters, 14, p.last_correction);
  // The two 64-bit fields take eight bytes each, which puts the next word at 34.
  PutInt64(parameters, 18, options.total_positions);
  PutInt64(parameters, 26, nb);
  PutInt32(parameters, 34, 99);
  PutInt32(parameters, 38, 1);
  PutInt32(parameters, 42, p.table_position);
  PutInt32(parameters, 46, p.huffman_blocks);
  WriteAt(path, kParameterBlockOffset, parameters);

  for (int i = options.first_correction; i <= options.last_correction; ++i) {
    // Each correction number has a block of its own. Rows count from 1, and the column key is the
    // number shifted by kCorrectionCentre.
    std::vector<std::uint8_t> column(kBlock, 0);
    for (const auto& [where, code_value] : options.corrections)
      if (where.second == kCorrectionCentre + i) column[static_cast<std::size_t>(where.first - 1)] = static_cast<std::uint8_t>(code_value);
    WriteAt(path, kCorrectionBlocksOffset + std::int64_t{i - options.first_correction} * kBlock, column);
  }

  // An entry is a four-byte block number and a two-byte offset: start 5000 becomes block 1, byte
  // 904. The last entry gives the end of the stream.
  std::vector<std::uint8_t> index(static_cast<std::size_t>((nb + 1) * kIndexEntryBytes));
  for (std::int64_t k = 0; k <= nb; ++k) {
    PutInt32(index, static_cast<std::size_t>(k * 6), static_cast<std::int32_t>(starts[k] / kBlock));
    PutInt16(index, static_cast<std::size_t>(k * 6 + 4), static_cast<std::int16_t>(starts[k] % kBlock));
  }
  WriteAt(path, map.index_offset, index);
  WriteAt(path, map.code_offset, code);

  std::vector<std::uint8_t> huffman_table(static_cast<std::size_t>((nh + 1) * kIndexEntryBytes));
  for (std::int64_t h = 0; h <= nh; ++h) {
    PutInt32(huffman_table, static_cast<std::size_t>(h * 6), static_cast<std::int32_t>(code_starts[h] / kBlock));
    // Unlike the index above, offsets here count from 1, so start 5000 is stored as block 1, byte
    // 905.
    PutInt16(huffman_table, static_cast<std::size_t>(h * 6 + 4), static_cast<std::int16_t>(code_starts[h] % kBlock + 1));
  }
  WriteAt(path, map.table_offset, huffman_table);
  map.size = map.table_offset + static_cast<std::int64_t>(huffman_table.size());
  return map;
}

void WriteDistanceFile(const std::filesystem::path& path, int version_word, const ClassTable& table,
                       const TinySolution& solution) {
  const int version = DistanceVersionOf(version_word);
  // Four bytes hold the version word. The buffer then grows with zeros up to the highest offset
  // used, so positions without a value in between read as 0.
  std::vector<std::uint8_t> bytes(5, 0);
  PutInt32(bytes, 0, version_word);
  solution.ForEach([&](const Position& p, int side, const SolvedValue& v) {
    const Index8 index = index_end8(p, side, table);
    if (!index.indexed || index.counts.total() > DistanceLimitOf(version)) return;
    const auto offset = static_cast<std::size_t>(DistanceOffset(index.address, version));
    if (offset >= bytes.size()) bytes.resize(offset + 1, 0);
    bytes[offset] = static_cast<std::uint8_t>(static_cast<std::int8_t>(v.Distance()));
  });
  Create(path);
  WriteAt(path, 0, bytes);
}

void Write16File(const std::filesystem::path& path, const File16& file) {
  // -1 marks a class that is not in the file; the first eight words are header fields and start at
  // 0.
  std::vector<std::int32_t> words(kHeaderWords16, -1);
  for (int i = 0; i < 8; ++i) words[i] = 0;
  words[0] = static_cast<std::int32_t>(file.first_block * 2);
  for (int i = 0; i < 4; ++i) words[3 + i] = file.counts[i];
  words[7] = file.version;
  std::int64_t next = 0;
  for (const PieceCounts& c : file.classes) {
    // A class and its flipped counterpart share one start block. The next class begins in the
    // block after the one that holds this class's last position.
    words[static_cast<std::size_t>(ClassKey16(c, file.version))] = static_cast<std::int32_t>(next);
    words[static_cast<std::size_t>(ClassKey16(FlipCounts(c), file.version))] = static_cast<std::int32_t>(next);
    next = AddressInClass16(next, LastPositionNumber16(c, file.version), file.version).block + 1;
  }

  std::map<std::int64_t, std::uint8_t> bytes;  // file offset -> byte
  // The file reaches at least to first_block and to the end of the listed classes, even where no
  // value is given.
  std::int64_t last_block = std::max(file.first_block, next - 1);
  for (const Value16& v : file.values) {
    const Index16 index = index_end16(v.position, v.side, words, file.version);
    if (!index.indexed) throw std::logic_error("16 writer: position outside the listed classes");
    // The added block skips the header, and bytes count from 1, so block 0, byte 1 lies directly
    // after the header.
    const std::int64_t offset = (index.address.block + 1) * kBlock16Bytes + index.address.byte - 1;
    std::uint8_t& byte = bytes[offset];
    std::array<int, 5> digits{};
    // Four base-four digits share a byte, so it is taken apart, one digit is replaced and the sum
    // is formed again. Digits 0, 3, 0, 1 give 12 + 64 = 76.
    for (int d = 1; d <= 4; ++d) digits[d] = QuaternaryDigit(static_cast<std::int8_t>(byte), d);
    digits[index.address.digit] = v.digit;
    byte = static_cast<std::uint8_t>((digits[1] + 4 * digits[2] + 16 * digits[3] + 64 * digits[4]) & 0xFF);
    last_block = std::max(last_block, index.address.block);
  }
  std::vector<std::uint8_t> header(kBlock16Bytes);
  for (int i = 0; i < kHeaderWords16; ++i) PutInt32(header, static_cast<std::size_t>(i) * 4, words[i]);
  Create(path);
  WriteAt(path, 0, header);
  for (const auto& [offset, byte] : bytes) WriteAt(path, offset, std::span<const std::uint8_t>(&byte, 1));
  // The file ends with its last block, whole.
  if (::truncate(path.c_str(), static_cast<off_t>((last_block + 2) * kBlock16Bytes)) != 0)
    throw std::runtime_error("cannot size " + path.string());
}

}  // namespace velmora::testing
