// Cuts the byte stream of a connection into messages. Either terminator
// ends a message, NUL or LF, with a CR before it dropped, so peers of both
// framings are understood on both sides; a message that begins with CR LF
// (a peer that ended the previous one with CR LF NUL) loses them. A
// message longer than the limit is refused as a whole, never buffered
// without end.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::dxp {

inline constexpr std::size_t kMostMessageBytes = 4096;

struct FramedInput {
  std::vector<std::string> messages;
  int refused_long = 0;  // messages dropped for their length
};

class MessageFramer {
 public:
  // Takes the next bytes; returns the messages they completed.
  FramedInput Feed(std::string_view bytes);

 private:
  std::string partial_;
  bool discarding_ = false;  // inside a message already refused for its length
};

}  // namespace velmora::dxp
