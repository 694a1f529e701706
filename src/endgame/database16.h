// The "16" database: larger material classes in 64 KB blocks of base-4
// digits, read through a one-block buffer (`current16`).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "endgame/database_file.h"
#include "endgame/index_end16.h"
#include "shell/protocol_sink.h"

namespace velmora {

// Files of earlier versions are opened and shown but never probed.
inline constexpr int kFirstUsableVersion16 = 12;
// The digit for a position the file does not know.
inline constexpr int kUnknownDigit16 = 2;

// The largest number of pieces in the file, found from a few class entries.
int MaxPieces16(std::span<const std::int32_t> entries, int version);

class Database16 {
 public:
  const DatabaseFile& file() const { return file_; }
  std::span<const std::int32_t> entries() const { return words_; }
  int version() const { return words_[7]; }
  int max_pieces() const { return max_pieces_; }
  bool usable() const { return version() >= kFirstUsableVersion16; }
  // Positions as the header counts them ([3] * 10000 + [4]) and the
  // second count ([5] * 10000 + [6]) that the About window relates to it.
  std::int64_t positions() const { return std::int64_t{words_[3]} * 10000 + words_[4]; }
  std::int64_t second_count() const { return std::int64_t{words_[5]} * 10000 + words_[6]; }
  std::int64_t current_block() const { return current_; }
  // Classes the index can reach that have an entry.
  int ClassCount() const;

  // Digit of a position through the 64 KB buffer; `hit` tells whether the
  // block was there. nullopt when the block cannot be read.
  std::optional<int> Digit(const Address16& address, bool& hit);

  // Opens the file: header, the first block as the current one, and the
  // check that every class lies inside the file. nullptr (with a protocol
  // line) for a file that does not hold what its header claims.
  static std::unique_ptr<Database16> Open(DatabaseFile file, ProtocolSink& protocol);

 private:
  explicit Database16(DatabaseFile file) : file_(std::move(file)) {}
  bool LoadBlock(std::int64_t block);
  std::optional<std::string> FindClassOutside() const;

  DatabaseFile file_;
  std::vector<std::int32_t> words_;
  int max_pieces_ = 0;
  std::vector<std::uint8_t> buffer_;
  std::int64_t current_ = -1;
};

}  // namespace velmora
