// Class files: names, the flushed write, and the check of a class file
// against its checksum ("velmora class 1 <name> <bytes> <hash>").
#include "endgame/class_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "endgame/class_checksums.h"
#include "endgame/open_end_db.h"
#include "endgame/generation_area.h"
#include "endgame/material_class.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr const char* kClassFileSuffix = ".dist";
constexpr const char* kClassSumHeader = "velmora class 1";

fs::path SumPathOf(const fs::path& class_file) { return class_file.string() + kChecksumSuffix; }

std::string SystemError() { return std::strerror(errno); }

// Writes every byte, flushes it to the disk and renames the file into
// place; a crash at any point leaves the old name untouched.
bool WriteFlushed(const fs::path& path, std::span<const std::uint8_t> bytes, std::string& error) {
  const fs::path part = path.string() + ".part";
  const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot create " + part.string() + ": " + SystemError();
    return false;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  const bool written = done == bytes.size() && ::fsync(fd) == 0;
  if (!written) error = "cannot write " + part.string() + ": " + SystemError();
  if (::close(fd) != 0 && written) error = "cannot write " + part.string() + ": " + SystemError();
  if (!error.empty()) {
    ::unlink(part.c_str());
    return false;
  }
  if (::rename(part.c_str(), path.c_str()) != 0) {
    error = "cannot rename " + part.string() + ": " + SystemError();
    ::unlink(part.c_str());
    return false;
  }
  return true;
}

// The folder's entries themselves reach the disk, so that a renamed file
// is found after a power cut too.
void FlushFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::uint64_t HashOf(std::span<const std::uint8_t> bytes) {
  ByteHasher hasher;
  hasher.Add(bytes);
  return hasher.Finish();
}

struct ClassSum {
  std::int64_t bytes = -1;
  std::uint64_t hash = 0;
};

std::optional<ClassSum> ReadClassSum(const fs::path& path, const std::string& name) {
  std::ifstream in(path);
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  const std::string prefix = std::string(kClassSumHeader) + " " + name + " ";
  if (line.rfind(prefix, 0) != 0) return std::nullopt;
  ClassSum sum;
  unsigned long long hash = 0;
  long long bytes = 0;
  if (std::sscanf(line.c_str() + prefix.size(), "%lld %llx", &bytes, &hash) != 2) return std::nullopt;
  sum.bytes = bytes;
  sum.hash = hash;
  return sum;
}

}  // namespace

std::string ClassName(const PieceCounts& c) {
  return std::to_string(c.wm) + std::to_string(c.wk) + std::to_string(c.bk) + std::to_string(c.bm);
}

std::optional<PieceCounts> ParseClassName(std::string_view name) {
  if (name.size() != 4) return std::nullopt;
  int digits[4];
  for (int i = 0; i < 4; ++i) {
    if (name[static_cast<std::size_t>(i)] < '0' || name[static_cast<std::size_t>(i)] > '8') return std::nullopt;
    digits[i] = name[static_cast<std::size_t>(i)] - '0';
  }
  const PieceCounts counts{digits[0], digits[1], digits[2], digits[3]};
  if (!IsStoredClass8(counts)) return std::nullopt;
  return counts;
}

fs::path ClassFolderOf(const fs::path& folder, bool giveaway) {
  return folder / (std::string(giveaway ? kFlatGiveawayFileName : kFlatFileName) + ".classes");
}

fs::path ClassFilePath(const fs::path& class_folder, const PieceCounts& counts) {
  return class_folder / (ClassName(counts) + kClassFileSuffix);
}

bool WriteClassFile(const fs::path& class_folder, const PieceCounts& counts, std::span<const std::int8_t> bytes,
                    std::string& error) {
  std::error_code ignored;
  fs::create_directories(class_folder, ignored);
  const fs::path file = ClassFilePath(class_folder, counts);
  const fs::path sum = SumPathOf(file);
  // The checksum goes first, so that a file without one is never taken
  // for whole, and an old checksum never vouches for new bytes.
  fs::remove(sum, ignored);
  const auto data = std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  if (!WriteFlushed(file, data, error)) return false;
  char line[160];
  std::snprintf(line, sizeof line, "%s %s %lld %016" PRIx64 "\n", kClassSumHeader, ClassName(counts).c_str(),
                static_cast<long long>(bytes.size()), HashOf(data));
  const std::string text = line;
  if (!WriteFlushed(sum, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                    error))
    return false;
  FlushFolder(class_folder);
  return true;
}

std::optional<DatabaseFile> OpenClassFile(const fs::path& class_folder, const PieceCounts& counts, bool read_through) {
  const fs::path path = ClassFilePath(class_folder, counts);
  const std::optional<ClassSum> sum = ReadClassSum(SumPathOf(path), ClassName(counts));
  if (!sum || sum->bytes != ClassDistanceBytes(counts)) return std::nullopt;
  std::optional<DatabaseFile> file = DatabaseFile::Open(path);
  if (!file || file->size() != sum->bytes) return std::nullopt;
  if (!file->Map()) return std::nullopt;
  if (read_through) {
    file->WillReadThrough(0, file->size());
    if (HashOf(std::span<const std::uint8_t>(file->mapped(), static_cast<std::size_t>(file->size()))) != sum->hash)
      return std::nullopt;
  }
  return file;
}

bool ClassFileIsWhole(const fs::path& class_folder, const PieceCounts& counts) {
  return OpenClassFile(class_folder, counts, true).has_value();
}

}  // namespace velmora
