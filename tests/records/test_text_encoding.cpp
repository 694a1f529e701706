#include "records/text_encoding.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// "Абаулин" in Windows-1251 and in UTF-8.
const std::string kName1251 = "\xC0\xE1\xE0\xF3\xEB\xE8\xED";
const std::string kNameUtf8 = "Абаулин";

TEST(TextEncoding, TellsUtf8FromWindows1251) {
  EXPECT_EQ(detect_encoding(kNameUtf8), TextEncoding::Utf8);
  EXPECT_EQ(detect_encoding(kName1251), TextEncoding::Windows1251);
  EXPECT_EQ(detect_encoding("[Event \"plain ASCII\"]"), TextEncoding::Utf8);
  // Overlong forms, surrogates and cut sequences are not UTF-8.
  for (const std::string bad : {"\xC0\xAF", "\xED\xA0\x80", "\xE2\x82", "\xF5\x80\x80\x80"})
    EXPECT_FALSE(is_valid_utf8(bad)) << bad;
}

TEST(TextEncoding, GameTextComesOutAsUtf8WithoutByteOrderMark) {
  EXPECT_EQ(decode_game_text("[White \"" + kName1251 + "\"]"), "[White \"" + kNameUtf8 + "\"]");
  EXPECT_EQ(decode_game_text("\xEF\xBB\xBF[Event \"" + kNameUtf8 + "\"]"), "[Event \"" + kNameUtf8 + "\"]");
  // Every byte of the upper half has a character; 0x98 has none in the code page.
  EXPECT_EQ(windows1251_to_utf8("\x98"), "\xEF\xBF\xBD");
  EXPECT_EQ(windows1251_to_utf8("\xA8\xB8\xB9"), "Ёё№");
}

TEST(TextEncoding, EachLineOfAGameTextIsDecodedAlone) {
  // One old game pasted into a UTF-8 collection garbles nothing else.
  const std::string mixed = "[White \"" + kNameUtf8 + "\"]\r\n[Black \"" + kName1251 + "\"]\r\n[Site \"" + kNameUtf8 + "\"]";
  EXPECT_EQ(decode_game_text(mixed),
            "[White \"" + kNameUtf8 + "\"]\r\n[Black \"" + kNameUtf8 + "\"]\r\n[Site \"" + kNameUtf8 + "\"]");
  EXPECT_EQ(decode_game_text(kName1251 + "\n" + kName1251), kNameUtf8 + "\n" + kNameUtf8);
}

TEST(TextEncoding, MoveMarkersSurviveTheSingleByteForm) {
  const std::string markers = "c3-d4« · • ¤ » ±";
  EXPECT_EQ(windows1251_to_utf8(utf8_to_windows1251(markers)), markers);
  EXPECT_EQ(utf8_to_windows1251(kNameUtf8), kName1251);
  EXPECT_EQ(utf8_to_windows1251("€→"), "\x88?");  // an arrow has no byte
}

TEST(TextEncoding, CountsCharactersNotBytes) {
  EXPECT_EQ(character_count(kNameUtf8), 7u);
  EXPECT_EQ(character_count("c3-d4"), 5u);
}

}  // namespace
}  // namespace velmora
