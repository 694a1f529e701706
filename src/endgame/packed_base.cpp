// Opening and reading the packed 8-piece file.
#include "endgame/packed_base.h"

#include <algorithm>
#include <array>
#include <new>
#include <string>

namespace velmora {
namespace {

// Opens a packed database file and then reads single value bytes from it. OpenPackedBase loads the
// class table and parameter block, bounds the stored counts by the file size, builds a PackedBase
// and has it read and check its tables. A read goes from ValueByte through DecodeBlock to
// ReadHuffmanCode. These share working_, last_decoded_ and code_buffer_, so one object can serve
// only one read at a time. Opening makes no caches: CreateDecodedCache and CreateRawCache must
// both run before the first read.
constexpr int kMinSaneBlocks = 8;

// The file does not hold what its own tables claim: it is left unused.
void Refuse(ProtocolSink& protocol, const char* code, const DatabaseFile& file, const std::string& detail) {
  // Only logs; the caller must still return its own failure.
  protocol.WriteLine(std::string(" ERROR ") + code + " file=" + file.name() + " " + detail);
}

}  // namespace

PackedParameters ParsePackedParameters(const std::uint8_t* b) {
  PackedParameters p;
  p.version = b[0];
  p.flag = b[1];
  // From version 2 on, a stored flag of 1 does not move the Huffman table. Changing it to 2 here
  // lets HuffmanTableOffset test the flag without the version.
  if (p.version > 1 && p.flag == 1) p.flag = 2;
  p.first_correction = ReadInt32(b + 10);
  p.last_correction = ReadInt32(b + 14);
  p.total_positions = ReadInt64(b + 18);
  p.logical_blocks = ReadInt64(b + 26);
  p.table_position = ReadInt32(b + 42);
  p.huffman_blocks = ReadInt32(b + 46);
  return p;
}

// Reads nothing from the file: the tables stay empty until the Read methods run, and both cache
// pointers stay null until the Create methods do.
PackedBase::PackedBase(DatabaseFile file, const ClassTable& classes, const PackedParameters& parameters)
    : file_(std::move(file)),
      classes_(classes),
      parameters_(parameters),
      base_(BaseOf(parameters)),
      runs_(RunLengthTableFor(parameters.version)) {}

std::int64_t PackedBase::BaseOf(const PackedParameters& p) {
  const std::int64_t corrections = std::int64_t{p.last_correction} - p.first_correction + 1;
  // The division rounds down, so the base is the block in which the logical index ends. With 2
  // correction blocks and nb = 1000 the index takes 6006 bytes, 6006 / 4096 = 1, and the base is 4
  // + 1 + 2 + 1 = 8.
  return kClassTableBlocks + 1 + corrections + (p.logical_blocks * kIndexEntryBytes + kIndexEntryBytes) / kFileBlockBytes;
}

std::int64_t PackedBase::HuffmanTableOffset() const {
  // With base 8 and table_position 100 the table starts at block 109, or at 108 when the flag is
  // 1.
  const std::int64_t block = base_ + parameters_.table_position + (parameters_.flag == 1 ? 0 : 1);
  return block * kFileBlockBytes;
}

bool PackedBase::ReadCorrections(ProtocolSink& protocol) {
  std::array<std::uint8_t, kFileBlockBytes> block{};
  // A last_correction one below first_correction means no correction blocks: the loop does not run
  // and the method succeeds.
  for (std::int32_t i = parameters_.first_correction; i <= parameters_.last_correction; ++i) {
    const std::int64_t offset = kCorrectionBlocksOffset + std::int64_t{i - parameters_.first_correction} * kFileBlockBytes;
    if (!file_.ReadExact(offset, block.data(), block.size())) {
      protocol.WriteLine(" Error EGG1001 l=" + std::to_string(std::max<std::int64_t>(0, file_.size() - offset)));
      return false;
    }
    corrections_.SetBlock(i, block.data());
  }
  return true;
}

bool PackedBase::ReadLogicalIndex(ProtocolSink& protocol) {
  // One entry more than there are logical blocks: the last is a sentinel that marks where the
  // stream ends, and ValueByte may follow it when the last block's stream runs on.
  const std::int64_t count = parameters_.logical_blocks + 1;
  const std::int64_t corrections = std::int64_t{parameters_.last_correction} - parameters_.first_correction + 1;
  const std::int64_t offset = kCorrectionBlocksOffset + corrections * kFileBlockBytes;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count * kIndexEntryBytes));
  if (!file_.ReadExact(offset, bytes.data(), bytes.size())) {
    protocol.WriteLine(" Error EGG1002 l=" + std::to_string(std::max<std::int64_t>(0, file_.size() - offset)));
    return false;
  }
  logical_index_.resize(static_cast<std::size_t>(count));
  const std::int32_t huffman_blocks = parameters_.huffman_blocks;
  for (std::int64_t b = 0; b < count; ++b) {
    const std::uint8_t* entry = &bytes[static_cast<std::size_t>(b * kIndexEntryBytes)];
    LogicalBlockStart start{ReadInt32(entry), ReadInt16(entry + 4)};
    const bool sentinel = b == count - 1;
    const bool in_range = start.offset >= 0 && start.offset < kDecodedBlockBytes && start.huffman_block >= 0 &&
                          (sentinel ? start.huffman_block <= huffman_blocks : start.huffman_block < huffman_blocks);
    const LogicalBlockStart* previous = b > 0 ? &logical_index_[static_cast<std::size_t>(b - 1)] : nullptr;
    // Starts may repeat or share a Huffman block but never go backwards; ValueByte relies on this
    // when it continues in the next entry's block.
    const bool in_order = previous == nullptr || start.huffman_block > previous->huffman_block ||
                          (start.huffman_block == previous->huffman_block && start.offset >= previous->offset);
    if (!in_range || !in_order) {
      Refuse(protocol, "EGG1006", file_, "logical_block=" + std::to_string(b) + " huffman_block=" +
                                  std::to_string(start.huffman_block) + " offset=" + std::to_string(start.offset));
      return false;
    }
    logical_index_[static_cast<std::size_t>(b)] = start;
  }
  return true;
}

bool PackedBase::ReadHuffmanTable(ProtocolSink& protocol) {
  // The extra entry closes the last block, so ReadHuffmanCode can look at entry h + 1 for every
  // valid h.
  const std::int64_t count = std::int64_t{parameters_.huffman_blocks} + 1;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count * kIndexEntryBytes));
  if (!file_.ReadExact(HuffmanTableOffset(), bytes.data(), bytes.size())) {
    Refuse(protocol, "EGG1007", file_, "huffman_table_offset=" + std::to_string(HuffmanTableOffset()) + " nh=" +
                                std::to_string(parameters_.huffman_blocks) + " size=" + std::to_string(file_.size()));
    return false;
  }
  huffman_table_.resize(static_cast<std::size_t>(count));
  for (std::int64_t h = 0; h < count; ++h) {
    const std::uint8_t* entry = &bytes[static_cast<std::size_t>(h * kIndexEntryBytes)];
    const HuffmanBlockStart start{ReadInt32(entry), ReadInt16(entry + 4)};
    // The stored byte is 1-based and the stored block is one low: with base 8, file_block 0 and
    // offset 1 the code starts at 9 * 4096 = 36864.
    const std::int64_t code_offset = (std::int64_t{start.file_block} + 1 + base_) * kFileBlockBytes + start.offset - 1;
    const bool sentinel = h == count - 1;
    bool sound = start.offset >= 1 && start.offset <= kFileBlockBytes && start.file_block >= -1 &&
                 (sentinel ? code_offset <= file_.size() : code_offset < file_.size());
    if (sound && h > 0) {
      // A block's code (at most 4096 codes of 16 bits) spans at most three
      // file blocks, so the next one starts at most two blocks further.
      const HuffmanBlockStart& previous = huffman_table_[static_cast<std::size_t>(h - 1)];
      sound = (start.file_block > previous.file_block ||
               (start.file_block == previous.file_block && start.offset >= previous.offset)) &&
              std::int64_t{start.file_block} <= std::int64_t{previous.file_block} + 2;
    }
    if (!sound) {
      Refuse(protocol, "EGG1007", file_, "huffman_block=" + std::to_string(h) + " file_block=" + std::to_string(start.file_block) +
                                  " offset=" + std::to_string(start.offset));
      return false;
    }
    huffman_table_[static_cast<std::size_t>(h)] = start;
  }
  return true;
}

bool PackedBase::CheckClassesInside(ProtocolSink& protocol) const {
  const std::int64_t blocks = parameters_.logical_blocks;
  // Logical blocks count from 0, so a class whose last address is in block nb already lies
  // outside.
  const auto outside = FindClassOutside(classes_, [&](const BlockAddress& last) { return last.block < blocks; });
  if (outside) {
    protocol.WriteLine(" ERROR EGG1004 file=" + file_.name() + " " + *outside + " nb=" + std::to_string(blocks));
    return false;
  }
  if (const auto overlap = FindOverlappingClasses(classes_)) {
    protocol.WriteLine(" ERROR EGG1012 file=" + file_.name() + " " + *overlap);
    return false;
  }
  return true;
}

void PackedBase::CreateDecodedCache(int rows) {
  decoded_ = std::make_unique<DecodedBlockCache>(rows);
  // No logical block has the number -2, so the next read cannot mistake the working buffer for a
  // decoded block.
  last_decoded_ = -2;
}

void PackedBase::CreateRawCache(int slots) { raw_ = std::make_unique<RawBlockCache>(slots, base_); }

// Gathers the code from one to three file blocks, copying each before the next Read. With a start
// at block 10, byte 4000 and the next at block 12, byte 50, it takes 97 + 4096 + 51 bytes. The
// result can run past the block's own code, because the first two pieces go to the end of their
// file blocks.
bool PackedBase::ReadHuffmanCode(std::int32_t h, std::vector<std::uint8_t>& code) {
  const HuffmanBlockStart& start = huffman_table_[static_cast<std::size_t>(h)];
  const HuffmanBlockStart& next = huffman_table_[static_cast<std::size_t>(h) + 1];
  code.clear();
  const std::int64_t first = std::int64_t{start.file_block} + 1;
  const std::uint8_t* block = raw_->Read(file_, first);
  if (block == nullptr) return false;
  code.insert(code.end(), block + start.offset - 1, block + kFileBlockBytes);
  if (start.file_block < next.file_block) {
    if ((block = raw_->Read(file_, first + 1)) == nullptr) return false;
    code.insert(code.end(), block, block + kFileBlockBytes);
  }
  if (start.file_block + 1 < next.file_block) {
    if ((block = raw_->Read(file_, first + 2)) == nullptr) return false;
    code.insert(code.end(), block, block + std::min(next.offset + 1, kFileBlockBytes));
  }
  return true;
}

bool PackedBase::DecodeBlock(std::int64_t b) {
  if (b == last_decoded_) return true;
  // b may equal logical_blocks here, unlike in ValueByte, because the sentinel entry can still
  // point into a real Huffman block.
  if (b < 0 || b > parameters_.logical_blocks) return false;
  if (decoded_->rows() > 1) {
    if (const DecodedBlock* row = decoded_->Find(b)) {
      working_ = *row;
      last_decoded_ = b;
      return true;
    }
  }
  // Decoding overwrites working_ and may fail midway. Clearing the number first keeps a failed
  // attempt from passing later as the block held before.
  last_decoded_ = -2;
  const std::int32_t h = logical_index_[static_cast<std::size_t>(b)].huffman_block;
  if (h >= parameters_.huffman_blocks) return false;
  if (!ReadHuffmanCode(h, code_buffer_) || !HuffmanCode::Standard().Decode(code_buffer_, working_)) return false;
  // Rows are kept under the logical block's number, so two logical blocks starting in the same
  // Huffman block are decoded and stored separately.
  decoded_->Store(b) = working_;
  last_decoded_ = b;
  return true;
}

std::optional<std::int8_t> PackedBase::ValueByte(std::int64_t b, int byte) {
  if (b < 0 || b >= parameters_.logical_blocks || !DecodeBlock(b)) return std::nullopt;
  RunLengthWalk walk = WalkRunLength(working_, logical_index_[static_cast<std::size_t>(b)].offset, byte, 0, runs_);
  if (walk.reached) return walk.value;
  // The block's stream goes on in the Huffman block where the next
  // logical block starts.
  if (!DecodeBlock(b + 1)) return std::nullopt;
  // The stream continues at byte 0 of the next Huffman block, not at the offset of logical block b
  // + 1. If the first walk counted 300 value bytes and byte 500 is wanted, this one goes on from
  // 300.
  walk = WalkRunLength(working_, 0, byte, walk.counted, runs_);
  if (walk.reached) return walk.value;
  return std::nullopt;
}

PackedOpening OpenPackedBase(DatabaseFile file, MemoryBudget& budget, ProtocolSink& protocol) {
  PackedOpening opening;
  const std::optional<ClassTable> classes = ReadClassTable(file);
  std::array<std::uint8_t, kFileBlockBytes> parameter_block{};
  if (!classes || !file.ReadExact(kParameterBlockOffset, parameter_block.data(), parameter_block.size())) {
    Refuse(protocol, "EGG1003", file, "size=" + std::to_string(file.size()));
    return opening;
  }
  const PackedParameters p = ParsePackedParameters(parameter_block.data());
  if (p.version < 1) {
    protocol.WriteLine(" ERROR db_end_version=" + std::to_string(p.version));
    return opening;
  }
  RunHuffmanSelfTest(HuffmanCode::Standard(), protocol);
  // Counts below 8 are only reported: nb = 5 goes on, while nb = 0 is reported here and refused by
  // the check below.
  if (p.logical_blocks < kMinSaneBlocks) protocol.WriteLine(" error AM1001 i64=" + std::to_string(p.logical_blocks));
  if (p.huffman_blocks < kMinSaneBlocks) protocol.WriteLine(" error AM1003 nh=" + std::to_string(p.huffman_blocks));

  // Every count must describe tables that fit inside the file before any
  // table is sized from it.
  const std::int64_t corrections = std::int64_t{p.last_correction} - p.first_correction + 1;
  const bool sane = p.first_correction >= kFirstCorrectionBlock && p.last_correction <= kLastCorrectionBlock &&
                    corrections >= 0 && p.logical_blocks >= 1 && p.huffman_blocks >= 1 && p.table_position >= 0 &&
                    p.logical_blocks < file.size() / kIndexEntryBytes &&
                    p.huffman_blocks < file.size() / kIndexEntryBytes;
  if (!sane) {
    Refuse(protocol, "EGG1005", file, "first_i=" + std::to_string(p.first_correction) + " last_i=" +
                               std::to_string(p.last_correction) + " nb=" + std::to_string(p.logical_blocks) +
                               " nh=" + std::to_string(p.huffman_blocks) + " hpos=" + std::to_string(p.table_position));
    return opening;
  }

  auto base = std::make_unique<PackedBase>(std::move(file), *classes, p);
  if (!base->ReadCorrections(protocol) || !base->ReadLogicalIndex(protocol)) return opening;
  try {
    if (!base->ReadHuffmanTable(protocol)) return opening;
  } catch (const std::bad_alloc&) {
    protocol.WriteLine(" ERROR 1423 memory allocated  nh=" + std::to_string(p.huffman_blocks));
    protocol.WriteLine("ERROR 1423 No enough memory!!!");
    return opening;
  }
  if (!base->CheckClassesInside(protocol)) return opening;

  const std::int64_t nb = p.logical_blocks;
  const std::int64_t nh = p.huffman_blocks;
  // Charged only after all checks, so a refused file adds nothing. For nb = 1000 and nh = 500 this
  // adds 6012 + 2008 + 3012 = 11,032 bytes.
  budget.used_bytes += (nb + 2) * 6 + (nh + 2) * 4 + (nh + 2) * 6;
  const std::int64_t wanted = budget.used_bytes + (nh + 2) * 4;
  // total_memory counts units of 2 MiB, so 100 allows 209,715,200 bytes; needing exactly the
  // allowed amount still passes.
  const std::int64_t allowed = budget.total_memory * (std::int64_t{1} << 21);
  if (wanted > allowed) {
    protocol.WriteLine("  total_memory1=" + std::to_string(budget.used_bytes) + " max_number_real_block=" +
                       std::to_string(nh) + " total_memory=" + std::to_string(budget.total_memory) +
                       " total_memory_fisic=" + std::to_string(budget.physical_mib));
    protocol.WriteLine("  left=" + std::to_string(wanted) + " right=" + std::to_string(allowed));
    // The base is not handed over on this path, so its tables are freed on return.
    opening.shut_down = true;
    return opening;
  }
  opening.base = std::move(base);
  return opening;
}

}  // namespace velmora
