// The input of the endgame fuzzer: an archive of pieces of database files.
// Its first byte chooses the variant (bit 0: give-away); then each piece is
// one byte naming the file (below, modulo their number), four bytes of
// offset and four of length (little-endian; the length is cut to what is
// left) and the bytes, written into that file at that offset. A file is
// zero below the pieces written into it (and sparse, so that the class
// information far into "Velmo_e8_i.vdb" costs nothing); a name of the
// flying folder creates that folder. The seed writer packs real files the
// same way.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "endgame/open_end_db.h"

namespace velmora::fuzzing {

inline constexpr const char* kEndgameArchiveNames[] = {
    kFlatFileName,     kFlatGiveawayFileName,     kPackedFileName,     kPlainFileName,
    kClassInfoFileName, kDistanceFileName,        kDistanceGiveawayFileName, kDatabase16FileName,
    kDatabase16GiveawayFileName, kFlyingFolderName,
};

// Offsets are taken modulo this: past the class information and the end of
// a "16" file of one class, short of files that would fill the scratch
// folder (a piece of no bytes only sets a file's size).
inline constexpr std::uint32_t kLargestArchiveOffset = std::uint32_t{1} << 26;

// Appends one piece to an archive.
inline void AppendArchivePiece(std::string& archive, std::uint8_t name, std::uint32_t offset, std::string_view content) {
  archive.push_back(static_cast<char>(name));
  const auto length = static_cast<std::uint32_t>(content.size());
  for (const std::uint32_t word : {offset, length})
    for (int i = 0; i < 4; ++i) archive.push_back(static_cast<char>((word >> (8 * i)) & 0xFF));
  archive.append(content);
}

}  // namespace velmora::fuzzing
