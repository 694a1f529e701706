// The work folder of a generation by class: one file per solved class
// (its distance bytes laid from block 0, the slice of the distance file
// that class fills) and a checksum file beside it. Both are written under
// a temporary name, flushed to the disk and renamed, so a class whose
// checksum file is present and matches is whole, whatever stopped a run.
// A class file does not depend on the other classes of a run, so runs to
// different numbers of pieces, or on different machines, share them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "endgame/database_file.h"
#include "rules/piece_counts.h"

namespace velmora {

// "2011": white men, white kings, black kings, black men.
std::string ClassName(const PieceCounts& counts);
// The counts of a name; nullopt unless four digits naming a stored class.
std::optional<PieceCounts> ParseClassName(std::string_view name);

// Beside the flat file: "Velmo_e8f.classes" or "Velmo_e8f_p.classes".
std::filesystem::path ClassFolderOf(const std::filesystem::path& folder, bool giveaway);
std::filesystem::path ClassFilePath(const std::filesystem::path& class_folder, const PieceCounts& counts);

// Writes the solved bytes of a class; false with `error` set when the
// disk refuses.
bool WriteClassFile(const std::filesystem::path& class_folder, const PieceCounts& counts,
                    std::span<const std::int8_t> bytes, std::string& error);

// The class file, when it and its checksum are whole; `read_through`
// checks the checksum against the bytes (reading the whole file), else
// only that the checksum file is there and the size is right.
std::optional<DatabaseFile> OpenClassFile(const std::filesystem::path& class_folder, const PieceCounts& counts,
                                          bool read_through);
bool ClassFileIsWhole(const std::filesystem::path& class_folder, const PieceCounts& counts);

}  // namespace velmora
