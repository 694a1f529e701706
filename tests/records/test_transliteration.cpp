#include <gtest/gtest.h>

#include "records/notation.h"

namespace velmora {
namespace {

TEST(TransliterateName, CyrillicLettersBecomeLatin) {
  EXPECT_EQ(transliterate_name("Чемпионат России"), "Championship of Russia");
  // A small letter in the middle of a name reads as the capital one does.
  EXPECT_EQ(transliterate_name("XII чемпионат СССР"), "XII championship SSSR");
  EXPECT_EQ(transliterate_name("Черкасов"), "Cherkasov");
  EXPECT_EQ(transliterate_name("Жз"), "Jz");
  EXPECT_EQ(transliterate_name("Щукин"), "Shykin");
  EXPECT_EQ(transliterate_name("Яковлев Ю."), "Jakovlev U.");
}

TEST(TransliterateName, LatinPassesAndForeignCharactersAreDropped) {
  EXPECT_EQ(transliterate_name("Smith, J. (1-0)"), "Smith, J. (1-0)");
  EXPECT_EQ(transliterate_name("Ёж"), "j");  // YO has no place in the table
  EXPECT_EQ(transliterate_name("Müller"), "Mller");
  // The literal is split because B is a hex digit and would otherwise be read as part of the \xfe
  // escape.
  EXPECT_EQ(transliterate_name(std::string("A\xff\xfe" "B")), "AB");  // broken UTF-8
}

}  // namespace
}  // namespace velmora
