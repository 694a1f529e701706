// The interface texts in the program's five languages: reading a text by
// its number, the current language, the languages' names in the settings
// file and the menu, and the hint rule of the tool buttons.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "shell/interface_text_count.h"

namespace velmora {

// The numbers are part of the text addressing (entry = base + language)
// and of nothing else; the settings file stores the name instead.
enum class Language { English = 1, Russian = 2, French = 3, Lithuanian = 4, Portuguese = 5 };

// The text of entry `base + language`. Base numbers end in 4 or 9: group g
// has base 5g - 1, so its English text is entry 5g. An entry outside the
// table gives an empty text rather than reading past it.
std::string_view Text(int base, Language language);

// The base number of the group whose English text is entry `english_entry`
// (the number texts are known by: "Forecast: " is 1195, read at base 1194).
constexpr int BaseOf(int english_entry) { return english_entry - 1; }

// True when `entry` is the English entry of a group that holds a text.
bool IsEnglishTextEntry(int entry);

// The language the user picked, and the texts in it. One lives in the
// window's state; tools and tests make their own.
class InterfaceTexts {
 public:
  explicit InterfaceTexts(Language language = Language::English) : language_(language) {}

  Language language() const { return language_; }
  void SetLanguage(Language language) { language_ = language; }

  // Entry `base + language`, as Text() above.
  std::string_view Text(int base) const { return velmora::Text(base, language_); }

 private:
  Language language_;
};

// What names a language outside the program.
struct LanguageNames {
  Language language;
  std::string_view setting_value;  // "Regional"/"Language" in the settings file
  std::string_view code;           // ISO 639-1, for velmora-cli
  std::string_view menu_item;      // name of its item in the Language menu
  int menu_text_entry;             // English entry of that item's caption
};

// The five languages in their number order.
std::span<const LanguageNames> AllLanguages();
const LanguageNames& NamesOf(Language language);

// The language a settings value names; any other text counts as English.
Language LanguageFromSettingValue(std::string_view value);
// The language of an ISO code ("en", "ru", "fr", "lt", "pt"); nullopt else.
std::optional<Language> LanguageFromCode(std::string_view code);

// Appends `piece` to `text` the way texts glued from several entries are
// joined: where a blank ends one part and another begins the next (the
// translations carry one or two at their ends) a single blank remains.
void AppendGlued(std::string& text, std::string_view piece);

// A tool button's hint: its menu item's text with every "&" removed.
std::string ToolButtonHint(std::string_view menu_text);

}  // namespace velmora
