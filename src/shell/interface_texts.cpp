// Reading the compiled text table; the table itself is generated from
// interface_texts.tsv at build time.
#include "shell/interface_texts.h"

#include <algorithm>
#include <array>

#include "shell/interface_text_data.h"

namespace velmora {
namespace {

// The order must follow the Language numbers, because NamesOf indexes with number - 1: French is 3
// and sits at index 2.
constexpr std::array<LanguageNames, kLanguageCount> kLanguages = {{
    {Language::English, "English", "en", "English", 130},
    {Language::Russian, "Russian", "ru", "Russian", 135},
    {Language::French, "French", "fr", "French", 810},
    {Language::Lithuanian, "Lithuanian", "lt", "litv", 1480},
    {Language::Portuguese, "Portuguese", "pt", "port", 1485},
}};

}  // namespace

std::string_view Text(int base, Language language) {
  // Adding in long long keeps a base near the int limit from overflowing before the range check.
  // Base 1194 gives 1195 for English and 1199 for Portuguese.
  const long long entry = static_cast<long long>(base) + static_cast<int>(language);
  if (entry < 0 || entry >= kTextEntryCount) return {};
  return kInterfaceTextEntries[static_cast<std::size_t>(entry)];
}

bool IsEnglishTextEntry(int entry) {
  return entry >= 0 && entry % kLanguageCount == 0 && entry < kTextEntryCount &&
         !Text(BaseOf(entry), Language::English).empty();
}

std::span<const LanguageNames> AllLanguages() { return kLanguages; }

const LanguageNames& NamesOf(Language language) {
  const int number = static_cast<int>(language);
  if (number < 1 || number > kLanguageCount) return kLanguages[0];
  return kLanguages[static_cast<std::size_t>(number - 1)];
}

Language LanguageFromSettingValue(std::string_view value) {
  // The match is exact, case included, so "russian" falls through to English.
  for (const LanguageNames& names : kLanguages)
    if (names.setting_value == value) return names.language;
  return Language::English;
}

std::optional<Language> LanguageFromCode(std::string_view code) {
  for (const LanguageNames& names : kLanguages)
    if (names.code == code) return names.language;
  return std::nullopt;
}

void AppendGlued(std::string& text, std::string_view piece) {
  // A blank on either side is enough: "a" and "  b" give "a b". An empty text takes the piece with
  // its leading blanks unchanged.
  const bool blank_at_join = !text.empty() && (text.back() == ' ' || (!piece.empty() && piece.front() == ' '));
  if (blank_at_join) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    const std::size_t first = piece.find_first_not_of(' ');
    // A piece of blanks alone is dropped whole, so "a" and "  " end as "a ".
    piece.remove_prefix(first == std::string_view::npos ? piece.size() : first);
    text += ' ';
  }
  text += piece;
}

std::string ToolButtonHint(std::string_view menu_text) {
  std::string hint(menu_text);
  // remove only moves the kept characters forward; erase cuts off the leftover tail, so "&Open"
  // becomes "Open".
  hint.erase(std::remove(hint.begin(), hint.end(), '&'), hint.end());
  return hint;
}

}  // namespace velmora
