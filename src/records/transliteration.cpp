// Latin transliteration of Cyrillic names, for showing players, events and
// notes to users of the non-Russian interface languages.
#include <array>
#include <string>

#include "records/notation.h"

namespace velmora {
namespace {

// The Latin text of each letter by its place in the alphabet (1..33);
// place 7 is the letter YO, which names never reach here in its own code.
constexpr std::array<const char*, 34> kCapitalLatin = {
    "",  "A", "B", "V", "G", "D", "E", "E", "J", "Z", "I", "E", "K", "L", "M", "N", "O", "P",
    "R", "S", "T", "Y", "F", "H", "Ts", "Ch", "Sh", "Sh", "", "Ji", "", "E", "U", "Ja"};
constexpr std::array<const char*, 34> kSmallLatin = {
    "",  "a", "b", "v", "g", "d", "e", "e", "j", "z", "i", "e", "k", "l", "m", "n", "o", "p",
    "r", "s", "t", "y", "f", "h", "ts", "ch", "sh", "sh", "", "ji", "", "e", "u", "ja"};

// Places in code order skip 7: A..E are 1..6, ZHE is 8, and so on to YA 33.
int PlaceInAlphabet(char32_t offset_from_a) { return offset_from_a < 6 ? static_cast<int>(offset_from_a) + 1 : static_cast<int>(offset_from_a) + 2; }

// Decodes one UTF-8 sequence starting at text[i]; advances i. Malformed
// bytes decode to U+FFFD so they are dropped like any other foreign character.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
    ++i;
    return 0xFFFD;
  }
  char32_t code = length == 1 ? lead : lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    const unsigned char next = byte(i + static_cast<std::size_t>(k));
    if ((next & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    code = (code << 6) | (next & 0x3F);
  }
  i += static_cast<std::size_t>(length);
  return code;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

std::string transliterate_name(std::string_view text) {
  std::string latin;
  latin.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = NextCodePoint(text, i);
    if (c >= 24 && c < 128) {  // ASCII passes; U+0080 is a control character, dropped
      latin += static_cast<char>(c);
    } else if (c >= 0x410 && c <= 0x42F) {
      latin += kCapitalLatin[PlaceInAlphabet(c - 0x410)];
    } else if (c >= 0x430 && c <= 0x44F) {
      latin += kSmallLatin[PlaceInAlphabet(c - 0x430)];
    }
  }
  // Two words of event names read better translated, in either case.
  ReplaceAll(latin, "Chempionat", "Championship");
  ReplaceAll(latin, "chempionat", "championship");
  ReplaceAll(latin, "Rossii", "of Russia");
  ReplaceAll(latin, "rossii", "of Russia");
  return latin;
}

}  // namespace velmora
