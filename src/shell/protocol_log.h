// The protocol file in the program folder: rotated at every start, written
// a whole line at a time from any thread, appended to the cumulative file
// at an orderly exit. Holding it open also holds the folder's lock, so
// that a second instance in the same folder cannot start.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

#include "shell/protocol_sink.h"

namespace velmora {

inline constexpr std::string_view kProtocolFileName = "protocol.vmr";
// Older protocols, newest first.
inline constexpr std::array<std::string_view, 6> kProtocolBackupNames = {
    "protocol.bak", "protocol.bak1", "protocol.bak2", "protocol.bak3", "protocol.bak4", "protocol.bak5"};
inline constexpr std::string_view kCumulativeProtocolName = "protocol.all";
// Linux lets anyone rename or truncate an open file, so the folder is
// claimed by an advisory lock on this file; the lock dies with the process.
inline constexpr std::string_view kProtocolLockName = "protocol.lock";

// The protocol window shows a protocol of at most 200 blocks of 128 bytes.
bool protocol_fits_window(std::uintmax_t size_bytes);

class ProtocolLog final : public ProtocolSink {
 public:
  explicit ProtocolLog(std::filesystem::path folder);
  ~ProtocolLog() override;
  ProtocolLog(const ProtocolLog&) = delete;
  ProtocolLog& operator=(const ProtocolLog&) = delete;

  // Claims the folder, moves the older protocols one place down (the
  // oldest is deleted) and creates an empty "protocol.vmr". False when
  // another instance holds the folder (its files are not touched) or the
  // folder is not writable: the program must not run then.
  bool Open();
  bool is_open() const;

  // One whole line, ended with CR LF and written at once; lines from
  // different threads never interleave. Dropped while no file is open.
  void WriteLine(std::string_view line) override;

  // Continues the protocol in another file, appending (created when
  // missing). When that fails, "protocol.vmr" is rotated and opened again.
  // Returns whether the chosen file is now the protocol.
  bool UseFile(const std::filesystem::path& file);

  // Orderly exit: the protocol is appended to "protocol.all" (created when
  // missing), then closed and the folder released. When "protocol.all"
  // cannot be opened the protocol is just closed.
  void CloseAndKeep();

  // The current file's name for display (at most 255 characters), its
  // size and its whole text, for the protocol window.
  std::string current_name() const;
  std::uintmax_t SizeBytes() const;
  std::string ReadAll() const;

 private:
  bool LockFolder();
  void RotateBackups() const;
  bool CreateFreshProtocol();
  void CloseFileLocked();
  void AppendToCumulativeLocked();

  std::filesystem::path folder_;
  std::filesystem::path current_;
  mutable std::mutex mutex_;
  int file_ = -1;
  int lock_ = -1;
};

}  // namespace velmora
