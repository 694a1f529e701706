// Reads the translators' file of interface texts (interface_texts.tsv):
// one line per text group, its English entry number, then five quoted
// texts. The build turns the file into a constant table with this reader,
// so a broken file stops the build with the line that is wrong.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/interface_text_count.h"

namespace velmora {

struct TextTableParse {
  // All texts, group by group: entry 5g + l - 1 holds language l of group g.
  std::vector<std::string> entries;
  // Entry numbers whose empty translation was filled with the English text.
  std::vector<int> untranslated_entries;
  // Empty when the file is sound; otherwise "line N: what is wrong".
  std::string error;

  bool ok() const { return error.empty(); }
};

// Reads the whole file text. `group_count` is the number of group lines the
// file must hold. Lines starting with '#' and blank lines are skipped; a
// CR before the line end is ignored, so files saved on Windows read too.
TextTableParse ParseTextTable(std::string_view file_text, int group_count);

}  // namespace velmora
