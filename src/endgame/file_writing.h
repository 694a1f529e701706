// Writing endgame files: little-endian words, the class table with the
// flat file's version byte, and positioned writes that grow a file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "endgame/index_end8.h"

namespace velmora {

void PutInt32(std::vector<std::uint8_t>& out, std::size_t at, std::int32_t value);

// The table as the first 16,384 bytes of an 8-piece file.
std::vector<std::uint8_t> ClassTableBytes(const ClassTable& table);
// The flat file keeps its version in the low byte of entry 4 (no class
// ever has that key).
ClassTable WithFlatVersion(ClassTable table, int version);

// Writes `bytes` at `offset`, creating the file or growing it as needed
// (sparse); false when the file cannot be opened or written.
bool WriteAt(const std::filesystem::path& path, std::int64_t offset, std::span<const std::uint8_t> bytes);

}  // namespace velmora
