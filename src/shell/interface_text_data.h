// The compiled text table, generated at build time from interface_texts.tsv.
// Read it through Text() in interface_texts.h, not directly.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "shell/interface_text_count.h"

namespace velmora {

// Entry 5g + l - 1 is group g in language l (1 English .. 5 Portuguese).
extern const std::array<std::string_view, kTextEntryCount> kInterfaceTextEntries;
// Entries whose translation was missing in the file and repeat the English.
extern const std::span<const int> kUntranslatedTextEntries;

}  // namespace velmora
