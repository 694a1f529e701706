// text: prints one interface text by the number of its English entry, in
// any of the five languages, for translators and outside checks.
#include <iostream>
#include <string>

#include "cli/commands.h"
#include "cli/common_options.h"
#include "shell/interface_texts.h"

namespace velmora::cli {
namespace {

// Only English entry numbers name a text: they are the numbers the texts
// are known by, and any other number would depend on the language twice.
int TakeEnglishEntry(Arguments& arguments) {
  const std::vector<std::string> positionals = arguments.Positionals();
  if (positionals.size() != 1) throw UsageError{"give exactly one entry number"};
  const long long entry = ParseInteger(positionals[0], "entry");
  const long long last = kTextEntryCount - kLanguageCount;
  if (entry < 0 || entry > last || entry % kLanguageCount != 0)
    throw UsageError{"entry " + positionals[0] + " is not an English entry (a multiple of 5 from 0 to " +
                     std::to_string(last) + ")"};
  if (!IsEnglishTextEntry(static_cast<int>(entry)))
    throw UsageError{"entry " + positionals[0] + " belongs to a group that holds no text"};
  return static_cast<int>(entry);
}

}  // namespace

int RunText(Arguments& arguments) {
  const Language language = TakeLanguage(arguments);
  const int entry = TakeEnglishEntry(arguments);
  std::cout << Text(BaseOf(entry), language) << '\n';
  return 0;
}

}  // namespace velmora::cli
