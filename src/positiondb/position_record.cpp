// Helpers of the stored record.
#include "positiondb/position_record.h"

namespace velmora {

// Counts the bytes that start a UTF-8 character and cuts just before the 26th, so 25 two-byte
// letters keep all 50 bytes.
std::string TruncatedNote(const std::string& note) {
  int characters = 0;
  for (std::size_t i = 0; i < note.size(); ++i) {
    const auto byte = static_cast<unsigned char>(note[i]);
    const bool starts_character = (byte & 0xC0) != 0x80;
    if (starts_character && ++characters > kNoteCharacters) return note.substr(0, i);
  }
  return note;
}

}  // namespace velmora
