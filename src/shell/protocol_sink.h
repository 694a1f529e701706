// Where every module writes its protocol (log) lines. The program's
// protocol log file implements it; tests and tools use the simple sinks
// below. Implementations must accept lines from any thread.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class ProtocolSink {
 public:
  virtual ~ProtocolSink() = default;
  // One whole line, without the line ending.
  virtual void WriteLine(std::string_view line) = 0;
};

// Discards everything: for tools that keep no protocol.
class NullProtocol final : public ProtocolSink {
 public:
  void WriteLine(std::string_view) override {}
};

// Keeps the lines in memory, for tests that check what was logged.
class RecordingProtocol final : public ProtocolSink {
 public:
  void WriteLine(std::string_view line) override {
    std::lock_guard lock(mutex_);
    lines_.emplace_back(line);
  }
  std::vector<std::string> lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  bool Contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    for (const std::string& line : lines_)
      if (line.find(fragment) != std::string::npos) return true;
    return false;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace velmora
