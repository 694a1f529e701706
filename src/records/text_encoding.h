// Game files arrive as UTF-8 or as Windows-1251 (Cyrillic names written by
// older programs); inside, every text is UTF-8. Also the single-byte form
// of move texts in the own game file.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

enum class TextEncoding { Utf8, Windows1251 };

// True when `bytes` is well-formed UTF-8 (plain ASCII is).
bool is_valid_utf8(std::string_view bytes);

// UTF-8 when the bytes are well-formed UTF-8, else Windows-1251: a text in
// Windows-1251 with Cyrillic letters is practically never valid UTF-8.
TextEncoding detect_encoding(std::string_view bytes);

// Each byte of the upper half becomes its character; the one unassigned
// byte (0x98) becomes U+FFFD.
std::string windows1251_to_utf8(std::string_view bytes);

// Characters without a Windows-1251 byte become '?'; malformed UTF-8
// bytes are taken as Windows-1251 bytes already.
std::string utf8_to_windows1251(std::string_view text);

// The text of a game file as UTF-8, without a leading byte-order mark.
// Each line is decided alone: well-formed UTF-8 stays as it is, any other
// line is read as Windows-1251.
std::string decode_game_text(std::string_view bytes);

// The number of characters (not bytes) of a UTF-8 text.
std::size_t character_count(std::string_view text);

}  // namespace velmora
