// velmora-cli text: one interface text by its English entry number.
#include <gtest/gtest.h>

#include <string>

#include "support/cli_runner.h"

namespace {

using velmora::testing::RunCli;
using Output = velmora::testing::CliOutput;

// Runs the text command through RunCli over two tables of argument strings. Accepted ones must
// exit with 0 and match the whole output, so a leading line break, as in entry 605, and the final
// one both count. Refused ones must exit with 2 and contain their message somewhere in the output.
TEST(CliText, PrintsTheTextOfAnEnglishEntryInTheChosenLanguage) {
  struct Case {
    const char* arguments;
    const char* printed;
  };
  const Case cases[] = {
      {"text 1195", "Forecast: \n"},
      {"text 1195 --lang ru", "Прогноз: \n"},
      {"text --lang ru 430", "Предлагаю ничью, Вы согласны?\n"},
      {"text 0 --lang pt", "Dama preta\n"},
      {"text 605 --lang fr", "\nVelmora refuse la nulle.\n"},
      {"text 1900 --lang lt", "Partijų bazė sėkmingai išsaugota!\n"},
  };
  for (const Case& c : cases) {
    const Output out = RunCli(c.arguments);
    EXPECT_EQ(out.exit_code, 0) << c.arguments;
    EXPECT_EQ(out.text, c.printed) << c.arguments;
  }
}

TEST(CliText, RefusesWhatIsNotTheNumberOfAnEnglishText) {
  struct Case {
    const char* arguments;
    const char* message;
  };
  const Case cases[] = {
      {"text 1196", "entry 1196 is not an English entry"},
      {"text 2175", "entry 2175 is not an English entry"},
      {"text -5", "entry -5 is not an English entry"},
      {"text 415", "entry 415 belongs to a group that holds no text"},
      {"text twelve", "not a whole number"},
      {"text", "give exactly one entry number"},
      {"text 5 10", "give exactly one entry number"},
      {"text 1195 --lang de", "--lang must be en, ru, fr, lt or pt"},
  };
  for (const Case& c : cases) {
    const Output out = RunCli(c.arguments);
    EXPECT_EQ(out.exit_code, 2) << c.arguments;
    EXPECT_NE(out.text.find(c.message), std::string::npos) << c.arguments << ": " << out.text;
  }
}

}  // namespace
