// The packed 8-piece file: logical blocks run-length coded, the stream cut
// into Huffman blocks of 4096 decoded bytes. Opening reads and checks its
// parameter block, correction blocks, logical block index and Huffman
// block table; reading a value decodes the Huffman block that holds it
// (`decode_block8`) and walks the run-length stream to its byte.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "endgame/class_table.h"
#include "endgame/correction_table.h"
#include "endgame/database_file.h"
#include "endgame/decoded_block_cache.h"
#include "endgame/huffman_code.h"
#include "endgame/memory_budget.h"
#include "endgame/raw_block_cache.h"
#include "endgame/run_length.h"
#include "shell/protocol_sink.h"

namespace velmora {

inline constexpr std::int64_t kParameterBlockOffset = kClassTableBytes;  // 16,384
inline constexpr std::int64_t kCorrectionBlocksOffset = kParameterBlockOffset + kFileBlockBytes;  // 20,480
inline constexpr int kIndexEntryBytes = 6;  // int32 block number, int16 byte offset

struct PackedParameters {
  int version = 0;  // db_end_version
  int flag = 0;     // 1: the Huffman block table lies one file block lower
  std::int32_t first_correction = 0;  // first_i
  std::int32_t last_correction = -1;  // last_i
  std::int64_t total_positions = 0;
  std::int64_t logical_blocks = 0;    // nb
  std::int32_t table_position = 0;    // hpos
  std::int32_t huffman_blocks = 0;    // nh (max_number_real_block)
};

// The parameter block's fields at their offsets (0, 1, 10, 14, 18, 26,
// 42, 46); the words at 2, 6, 34 and 38 carry nothing a reader needs.
PackedParameters ParsePackedParameters(const std::uint8_t* block);

// Where a logical block's run-length stream starts: its Huffman block and
// the 0-based offset inside that block once decoded.
struct LogicalBlockStart {
  std::int32_t huffman_block = 0;
  int offset = 0;
};

// Where a Huffman block's code starts: the file block (counted from the
// base, stored one below the block that is read) and the 1-based byte.
struct HuffmanBlockStart {
  std::int32_t file_block = 0;
  int offset = 1;
};

class PackedBase {
 public:
  PackedBase(DatabaseFile file, const ClassTable& classes, const PackedParameters& parameters);

  const ClassTable& classes() const { return classes_; }
  const PackedParameters& parameters() const { return parameters_; }
  const DatabaseFile& file() const { return file_; }
  std::int64_t base() const { return base_; }
  const CorrectionTable& corrections() const { return corrections_; }

  // The file block (counted from 0) where the Huffman code and the
  // Huffman block table are counted from.
  static std::int64_t BaseOf(const PackedParameters& parameters);
  std::int64_t HuffmanTableOffset() const;

  // Opening, step by step; each returns false with a protocol line when
  // the file does not hold what it claims.
  bool ReadCorrections(ProtocolSink& protocol);
  bool ReadLogicalIndex(ProtocolSink& protocol);
  bool ReadHuffmanTable(ProtocolSink& protocol);
  // Every class the table lists must end inside the logical blocks.
  bool CheckClassesInside(ProtocolSink& protocol) const;

  void CreateDecodedCache(int rows);
  void CreateRawCache(int slots);

  // `decode_block8`: the decoded Huffman block holding the start of
  // logical block b in the working buffer. False when its code is broken.
  bool DecodeBlock(std::int64_t logical_block);
  // Value byte j (1..4095) of logical block b; nullopt when the stream of
  // the block is broken.
  std::optional<std::int8_t> ValueByte(std::int64_t logical_block, int byte);

  // Cache state, for the statistics and the tests.
  const RawBlockCache& raw_cache() const { return *raw_; }
  const DecodedBlockCache& decoded_cache() const { return *decoded_; }
  std::int64_t last_decoded() const { return last_decoded_; }

 private:
  bool ReadHuffmanCode(std::int32_t huffman_block, std::vector<std::uint8_t>& code);

  DatabaseFile file_;
  ClassTable classes_;
  PackedParameters parameters_;
  std::int64_t base_ = 0;
  RunLengthTable runs_;
  CorrectionTable corrections_;
  std::vector<LogicalBlockStart> logical_index_;  // entries 0..nb
  std::vector<HuffmanBlockStart> huffman_table_;  // entries 0..nh
  std::unique_ptr<RawBlockCache> raw_;
  std::unique_ptr<DecodedBlockCache> decoded_;
  DecodedBlock working_{};
  std::int64_t last_decoded_ = -2;
  std::vector<std::uint8_t> code_buffer_;
};

struct PackedOpening {
  std::unique_ptr<PackedBase> base;  // null when the file is left unused
  bool shut_down = false;            // its tables do not fit the memory budget
};

// Opens "Velmo_e8p.vdb": class table, parameters, the code's self-test,
// corrections, logical block index and Huffman block table. Adds the
// tables' bytes to `budget.used_bytes`.
PackedOpening OpenPackedBase(DatabaseFile file, MemoryBudget& budget, ProtocolSink& protocol);

}  // namespace velmora
