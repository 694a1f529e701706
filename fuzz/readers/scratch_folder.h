// What the readers share: a scratch folder for the files an input becomes
// (one per process, emptied before each input), writing bytes to a file,
// and stopping on a contradiction.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "readers/input_readers.h"

namespace velmora::fuzzing {

// The process's scratch folder, emptied: on /dev/shm when the machine has
// it (an input is written and read thousands of times a second), else
// under the temporary folder. Removed when the process ends.
const std::filesystem::path& EmptyScratchFolder();

void WriteBytes(const std::filesystem::path& file, std::string_view bytes);
// Writes into the file at `offset`, creating it (zero below) when missing.
void WriteBytesAt(const std::filesystem::path& file, std::uint64_t offset, std::string_view bytes);

inline std::string_view AsText(Input input) {
  return {reinterpret_cast<const char*>(input.data()), input.size()};
}

// A reader contradicted itself: says what and aborts.
[[noreturn]] void Contradiction(std::string_view what);

}  // namespace velmora::fuzzing
