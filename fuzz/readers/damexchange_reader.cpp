// DamExchange bytes as a peer sends them: cut into messages on either
// terminator, each message read by the decoder. A message the decoder
// refuses must say why; one it accepts, written again, must read back and
// be written the same way a second time.
#include <string>
#include <type_traits>
#include <variant>

#include "damexchange/message_framer.h"
#include "damexchange/messages.h"
#include "readers/input_readers.h"
#include "readers/scratch_folder.h"

namespace velmora::fuzzing {
namespace {

std::string encode_any(const dxp::Message& message) {
  return std::visit(
      [](const auto& m) -> std::string {
        if constexpr (std::is_same_v<std::decay_t<decltype(m)>, dxp::UnknownMessage>) {
          return m.text;
        } else {
          return dxp::encode(m);
        }
      },
      message);
}

void CheckMessage(const std::string& text) {
  const dxp::DecodeResult read = dxp::decode_message(text);
  if (!read.ok) {
    if (read.error.empty()) Contradiction("a refused DamExchange message without a reason");
    return;
  }
  const std::string written = encode_any(read.message);
  const dxp::DecodeResult again = dxp::decode_message(written);
  if (!again.ok) Contradiction("a written DamExchange message does not read: " + written + " (" + again.error + ")");
  if (encode_any(again.message) != written) Contradiction("a DamExchange message reads back differently: " + written);
}

}  // namespace

void FeedDamExchange(Input input) {
  const std::string_view bytes = AsText(input);
  // Fed in two pieces: a message split across reads must frame the same.
  dxp::MessageFramer framer;
  const std::size_t half = bytes.size() / 2;
  for (const std::string_view piece : {bytes.substr(0, half), bytes.substr(half)}) {
    const dxp::FramedInput framed = framer.Feed(piece);
    for (const std::string& message : framed.messages) {
      if (message.size() > dxp::kMostMessageBytes) Contradiction("the framer passed an overlong message");
      CheckMessage(message);
    }
  }
  // The whole input as one message, terminator or not.
  CheckMessage(std::string(bytes));
}

}  // namespace velmora::fuzzing
