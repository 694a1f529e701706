/*
 * Converts text between UTF-8 and Windows-1251 and decides which of the two a run of bytes is in.
 * One strict decoder, read_utf8, serves both the validity test and the way back to single bytes,
 * so the two agree on what counts as malformed. One table serves both directions: decoding indexes
 * it by byte, encoding searches it for the character. Game text is tested as a whole first, and is
 * split into lines only when that test fails. The functions keep no state between calls.
 */
#include "records/text_encoding.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace velmora {
namespace {

// Code points of the bytes 0x80..0xFF in Windows-1251.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// Writes three bytes at most, which is enough for the 16-bit entries of kUpperHalf; a code above
// 0xFFFF would not fit. For example 0x0416 gives 0xD0 (0xC0 | 0x10) and then 0x96 (0x80 | 0x16).
void append_utf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The length of the well-formed UTF-8 sequence at `at` and its code
// point; 0 when the bytes there are not one.
std::size_t read_utf8(std::string_view bytes, std::size_t at, char32_t& code) {
  // Plain char may be signed, and then bytes from 0x80 up would compare as negative in the range
  // tests below.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  std::size_t length = 0;
  char32_t minimum = 0;
  // The ranges leave out 0x80..0xBF, which cannot begin a sequence, 0xC0 and 0xC1, which could
  // only begin overlong forms, and 0xF5 upwards, which would pass 0x10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  // Must come before the loop, which reads the following bytes without a bounds check. A sequence
  // cut off by the end of the text is malformed.
  if (at + length > bytes.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  // The minimum rejects overlong forms: 0xE0 0x80 0x80 has the right shape but decodes to 0, below
  // 0x800. By now `code` has been overwritten, so callers look at the length first.
  if (code < minimum || code > 0x10FFFF || surrogate) return 0;
  return length;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  char32_t code = 0;
  // An empty text never enters the loop and counts as valid.
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = read_utf8(bytes, at, code);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

TextEncoding detect_encoding(std::string_view bytes) {
  return is_valid_utf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1251;
}

std::string windows1251_to_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  for (char c : bytes) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x80)
      out += c;
    else
      append_utf8(out, kUpperHalf[byte - 0x80]);
  }
  return out;
}

std::string utf8_to_windows1251(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  char32_t code = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = read_utf8(text, at, code);
    if (length == 0) {
      // Advancing by one byte, not by a guessed length, keeps the loop moving and lets the next
      // byte begin a proper sequence.
      out += text[at++];
      continue;
    }
    at += length;
    if (code < 0x80) {
      out += static_cast<char>(code);
      continue;
    }
    char byte = '?';
    // Index plus 0x80 is the byte: 0x0416 stands at index 70, giving 0xC6. U+FFFD is kept out
    // because it only fills the place of the unassigned byte, so it becomes '?' as well.
    for (std::size_t i = 0; i < kUpperHalf.size(); ++i)
      if (kUpperHalf[i] == code && code != 0xFFFD) byte = static_cast<char>(0x80 + i);
    out += byte;
  }
  return out;
}

std::string decode_game_text(std::string_view bytes) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // On a text shorter than the mark substr gives a shorter piece, which simply compares unequal.
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
  if (detect_encoding(bytes) == TextEncoding::Utf8) return std::string(bytes);
  // Collections are pasted together from files of both kinds: each line is
  // decided alone, so one old game does not garble the names of the others.
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 2);
  while (!bytes.empty()) {
    // Without a line end the search gives npos, and the minimum then makes `end` the whole
    // remainder. The line keeps its end character; CR LF is split after the CR, and the lone LF
    // passes through as an ASCII line of its own.
    const std::size_t end = std::min(bytes.find_first_of("\r\n"), bytes.size() - 1) + 1;
    const std::string_view line = bytes.substr(0, end);
    if (detect_encoding(line) == TextEncoding::Utf8)
      text.append(line);
    else
      text += windows1251_to_utf8(line);
    bytes.remove_prefix(end);
  }
  return text;
}

std::size_t character_count(std::string_view text) {
  std::size_t count = 0;
  // Counts the bytes that are not continuation bytes, so 0xD0 0x96 adds one. Nothing is validated
  // here.
  for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

}  // namespace velmora
