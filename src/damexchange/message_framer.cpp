// Message framing on both terminators.
#include "damexchange/message_framer.h"

namespace velmora::dxp {

namespace {

std::string without_line_ends(std::string message) {
  while (!message.empty() && message.back() == '\r') message.pop_back();
  std::size_t start = 0;
  while (start < message.size() && (message[start] == '\r' || message[start] == '\n')) ++start;
  return message.substr(start);
}

}  // namespace

FramedInput MessageFramer::Feed(std::string_view bytes) {
  FramedInput input;
  for (const char c : bytes) {
    if (c == '\0' || c == '\n') {
      if (!discarding_) {
        std::string message = without_line_ends(std::move(partial_));
        // An empty piece is the LF of a CR LF NUL ending, or an empty line.
        if (!message.empty()) input.messages.push_back(std::move(message));
      }
      partial_.clear();
      discarding_ = false;
      continue;
    }
    if (discarding_) continue;
    if (partial_.size() >= kMostMessageBytes) {
      partial_.clear();
      discarding_ = true;
      ++input.refused_long;
      continue;
    }
    partial_ += c;
  }
  return input;
}

}  // namespace velmora::dxp
