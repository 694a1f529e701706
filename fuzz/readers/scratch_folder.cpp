/*
 * Gives the readers one directory on disk, writes files into it and ends the process when a check
 * fails. Each request for the directory deletes what it holds, so a reader must be done with its
 * earlier files before asking again. A failed write throws; a contradiction aborts.
 */
#include "readers/scratch_folder.h"

#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace velmora::fuzzing {
namespace {

std::filesystem::path BaseFolder() {
  std::error_code error;
  if (std::filesystem::is_directory("/dev/shm", error)) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

struct ProcessFolder {
  ProcessFolder() {
    std::string pattern = (BaseFolder() / "velmora-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the string must be writable and afterwards holds the
    // real name.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a scratch folder");
    path = pattern;
  }
  ~ProcessFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
};

}  // namespace

const std::filesystem::path& EmptyScratchFolder() {
  static const ProcessFolder folder;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path, ignored))
    std::filesystem::remove_all(entry.path(), ignored);
  return folder.path;
}

void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write the scratch file " + file.string());
}

void WriteBytesAt(const std::filesystem::path& file, std::uint64_t offset, std::string_view bytes) {
  {
    // Append mode creates a missing file but keeps earlier pieces; the in|out open below needs an
    // existing file.
    std::ofstream create(file, std::ios::binary | std::ios::app);
  }
  std::error_code error;
  // Only grows: four bytes at offset 8 stretch a 10-byte file to 12, at offset 2 leave it at 10.
  if (std::filesystem::file_size(file, error) < offset + bytes.size()) std::filesystem::resize_file(file, offset + bytes.size());
  std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
  out.seekp(static_cast<std::streamoff>(offset));
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write the scratch file " + file.string());
}

void Contradiction(std::string_view what) {
  // The precision bounds the print, as a string_view need not end in NUL.
  std::fprintf(stderr, "reader contradiction: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

}  // namespace velmora::fuzzing
