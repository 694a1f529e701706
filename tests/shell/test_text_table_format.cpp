// The reader of the translators' text file: escapes, the English fallback,
// and a clear, line-numbered error for each way the file can be broken.
#include "shell/text_table_format.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

const std::string kGoodFile =
    "# a comment\n"
    "0\t\"Yes\"\t\"Да\"\t\"Oui\"\t\"Taip\"\t\"Sim\"\n"
    "\n"
    "5\t\"\\nTwo\\tcells \\\"quoted\\\" a\\\\b \"\t\"Два\"\t\"\"\t\"Du\"\t\"Dois\"\r\n"
    "10\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\n";

TEST(TextTableFormat, ReadsGroupsWithEscapesAndFillsMissingTranslations) {
  const TextTableParse table = ParseTextTable(kGoodFile, 3);
  ASSERT_TRUE(table.ok()) << table.error;
  ASSERT_EQ(table.entries.size(), 15u);
  EXPECT_EQ(table.entries[1], "Да");
  EXPECT_EQ(table.entries[5], "\nTwo\tcells \"quoted\" a\\b ");  // trailing blank and CR handled
  // The French text of group 1 is missing: it shows the English one.
  EXPECT_EQ(table.entries[7], table.entries[5]);
  EXPECT_EQ(table.untranslated_entries, std::vector<int>{7});
  // A group without any text stays empty and is not a missing translation.
  for (int i = 10; i < 15; ++i) EXPECT_EQ(table.entries[static_cast<std::size_t>(i)], "");
}

TEST(TextTableFormat, NamesTheLineOfEachFault) {
  const std::string good = "0\t\"a\"\t\"b\"\t\"c\"\t\"d\"\t\"e\"\n";
  struct Case {
    std::string file;
    int groups;
    const char* error_start;
  };
  const Case cases[] = {
      {good + "5\t\"a\"\t\"b\"\t\"c\"\t\"d\"\n", 2, "line 2: expected 6 tab-separated columns"},
      {good + "10\t\"a\"\t\"b\"\t\"c\"\t\"d\"\t\"e\"\n", 2, "line 2: expected entry 5, found \"10\""},
      {good + "five\t\"a\"\t\"b\"\t\"c\"\t\"d\"\t\"e\"\n", 2, "line 2: expected entry 5"},
      {good + "5\t\"a\"\tb\t\"c\"\t\"d\"\t\"e\"\n", 2, "line 2: text 2: a text must stand in double quotes"},
      {good + "5\t\"a\"\t\"b\"\t\"c \"x\" \"\t\"d\"\t\"e\"\n", 2, "line 2: text 3: a double quote inside"},
      {good + "5\t\"a\"\t\"b\"\t\"c\"\t\"d\\x\"\t\"e\"\n", 2, "line 2: text 4: unknown escape \\x"},
      {good + "5\t\"a\"\t\"b\"\t\"c\"\t\"d\"\t\"e\\\"\n", 2, "line 2: text 5: a text ends with a lone backslash"},
      {good + "5\t\"\"\t\"b\"\t\"\"\t\"\"\t\"\"\n", 2, "line 2: a translation without an English text"},
      {good + "5\t\"a\"\t\"\xD0\"\t\"c\"\t\"d\"\t\"e\"\n", 2, "line 2: text 2 is not UTF-8"},
      {good + "5\t\"a\"\t\"\xC3\x28\"\t\"c\"\t\"d\"\t\"e\"\n", 2, "line 2: text 2 is not UTF-8"},
      {good, 2, "the file holds 1 groups, 2 are needed"},
      {good + "5\t\"a\"\t\"b\"\t\"c\"\t\"d\"\t\"e\"\n", 1, "line 2: more than 1 groups"},
      {"", 1, "the file holds 0 groups, 1 are needed"},
  };
  for (const Case& c : cases) {
    const TextTableParse table = ParseTextTable(c.file, c.groups);
    EXPECT_FALSE(table.ok()) << c.file;
    EXPECT_EQ(table.error.rfind(c.error_start, 0), 0u) << table.error;
  }
}

}  // namespace
}  // namespace velmora
