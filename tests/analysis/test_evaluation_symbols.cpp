/*
 * Checks the symbols at the edges of the score bands, for both signs.
 */
#include <gtest/gtest.h>

#include "analysis/evaluation_symbols.h"

namespace velmora {
namespace {

TEST(EvaluationSymbols, BoundariesOfEveryBand) {
  struct Case {
    int score;
    const char* list;
    const char* protocol;
  };
  // The bands by size are 0, 1 to 7, 8 to 19, 20 to 44, 45 to 94, 95 to 28999, and 29000 upwards.
  // The sign turns the symbol round except in "~=" and "X". List texts are four characters wide,
  // protocol texts five, and the padding is part of the comparison.
  const Case cases[] = {
      {0, " =  ", "=    "},          {1, "~=  ", "~=   "},          {-1, "~=  ", "~=   "},
      {7, "~=  ", "~=   "},          {-7, "~=  ", "~=   "},          {8, "+/- ", "+/-  "},
      {-8, "-/+ ", "-/+  "},         {19, "+/- ", "+/-  "},         {-19, "-/+ ", "-/+  "},
      {20, "++/-", "++/- "},         {-20, "--/+", "--/+ "},        {44, "++/-", "++/- "},
      {-44, "--/+", "--/+ "},        {45, " +  ", "+    "},         {-45, " -  ", "-    "},
      {94, " +  ", "+    "},         {-94, " -  ", "-    "},         {95, "++  ", "++   "},
      {-95, " -- ", "--   "},        {28999, "++  ", "++   "},      {-28999, " -- ", "--   "},
      {29000, " X  ", "X    "},      {-29000, " X  ", "X    "},
  };
  for (const Case& c : cases) {
    const EvaluationSymbol symbol = evaluation_symbol(c.score);
    EXPECT_EQ(symbol.list_text, c.list) << c.score;
    EXPECT_EQ(symbol.protocol_text, c.protocol) << c.score;
  }
}

}  // namespace
}  // namespace velmora
