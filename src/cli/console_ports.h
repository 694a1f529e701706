// The protocol and window of velmora-cli: protocol lines go to standard
// error, messages for the user to standard output, questions are answered
// No.
#pragma once

#include <iostream>
#include <mutex>
#include <string_view>

#include "shell/protocol_sink.h"
#include "shell/window_port.h"

namespace velmora::cli {

class ConsoleProtocol final : public ProtocolSink {
 public:
  void WriteLine(std::string_view line) override {
    std::lock_guard lock(mutex_);
    std::cerr << line << '\n';
  }

 private:
  std::mutex mutex_;
};

class ConsoleWindow final : public WindowPort {
 public:
  void Inform(std::string_view, std::string_view message) override { std::cout << message << '\n'; }
};

}  // namespace velmora::cli
