// The compiled text table: addressing by base and language, the texts the
// other parts of the program rely on, and the shape of the shipped data.
#include "shell/interface_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/interface_text_data.h"

namespace velmora {
namespace {

constexpr Language kAllLanguages[] = {Language::English, Language::Russian, Language::French, Language::Lithuanian,
                                      Language::Portuguese};

TEST(InterfaceTexts, ReadsEntryBasePlusLanguage) {
  struct Case {
    int english_entry;
    const char* texts[5];  // English, Russian, French, Lithuanian, Portuguese
  };
  const Case cases[] = {
      {0, {"Black king", "Черная дамка", "Dame noire", "Juoda dama", "Dama preta"}},
      {1195, {"Forecast: ", "Прогноз: ", "Prévision : ", "Prognozė: ", "Previsão: "}},
      {260, {"Incorrect position!", "Неправильная позиция!", "Position incorrecte !", "Neteisinga pozicija!",
             "Posição incorreta!"}},
      {1900, {"Games Database saved successfully!", "База партий успешно сохранена!",
              "Base de parties enregistrée avec succès !", "Partijų bazė sėkmingai išsaugota!",
              "Banco de partidas salvo com sucesso!"}},
  };
  for (const Case& c : cases)
    for (int l = 0; l < 5; ++l) {
      EXPECT_EQ(Text(BaseOf(c.english_entry), kAllLanguages[l]), c.texts[l]) << c.english_entry << " language " << l + 1;
      EXPECT_EQ(kInterfaceTextEntries[static_cast<std::size_t>(c.english_entry + l)], c.texts[l]);
    }
  // Base numbers end in 4 or 9; the first group's base lies before the table.
  EXPECT_EQ(Text(-1, Language::English), "Black king");
  EXPECT_EQ(Text(1194, Language::Russian), "Прогноз: ");
}

TEST(InterfaceTexts, KeepsTheEnglishTextsAsTheyStand) {
  // Odd spacing, typos and line breaks are part of the texts: other texts
  // and numbers are glued to them.
  struct Case {
    int entry;
    const char* english;
  };
  const Case cases[] = {
      {60, "             Move:"},
      {240, "        move         time    forecast   deep        moves     "},
      {435, " Draw... "},
      {495, "White pawn wiil be creating on the square"},
      {605, "\nVelmora not accepts the draw."},
      {825, "pawn  "},
      {1080, "Analitic "},
      {1770, "comments"},
      {1865, "Full protocol "},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(BaseOf(c.entry), Language::English), c.english) << c.entry;
}

TEST(InterfaceTexts, DrawWindowInRussian) {
  const InterfaceTexts texts(Language::Russian);
  EXPECT_EQ(texts.Text(429), "Предлагаю ничью, Вы согласны?");
  EXPECT_EQ(texts.Text(439), "Да");
  EXPECT_EQ(texts.Text(444), "Нет");
  EXPECT_EQ(texts.Text(434), " Ничья... ");
  EXPECT_EQ(texts.Text(614), "    Вы предлагаете ничью.");
  // The rule draws and the answers are read as text 5 x code - 6.
  auto draw_code_text = [&](int code) { return texts.Text(5 * code - 6); };
  EXPECT_EQ(draw_code_text(117), "Ничья: одна и та же позиция повторилась три раза.");
  EXPECT_EQ(draw_code_text(118), "      Ничья!");
  EXPECT_EQ(draw_code_text(122), "\nVelmora не принимает ничью.");
  EXPECT_EQ(draw_code_text(123), "\nVelmora принимает ничью.");
}

TEST(InterfaceTexts, FollowsTheCurrentLanguage) {
  InterfaceTexts texts;
  EXPECT_EQ(texts.language(), Language::English);
  EXPECT_EQ(texts.Text(BaseOf(270)), "Win");
  texts.SetLanguage(Language::Portuguese);
  EXPECT_EQ(texts.Text(BaseOf(270)), "Vitória");
  texts.SetLanguage(Language::French);
  EXPECT_EQ(texts.Text(BaseOf(440)), "Oui");
}

TEST(InterfaceTexts, GivesNothingOutsideTheTable) {
  EXPECT_EQ(Text(-2, Language::English), "");
  EXPECT_EQ(Text(kTextEntryCount - 1, Language::English), "");
  EXPECT_EQ(Text(2169, Language::Portuguese), "Arquivos do tipo:");  // the last entry
  EXPECT_EQ(Text(2169, static_cast<Language>(6)), "");
}

TEST(InterfaceTexts, KnowsWhichEnglishEntriesHoldText) {
  EXPECT_TRUE(IsEnglishTextEntry(0));
  EXPECT_TRUE(IsEnglishTextEntry(1900));
  EXPECT_FALSE(IsEnglishTextEntry(1196));  // Russian of 1195
  EXPECT_FALSE(IsEnglishTextEntry(415));   // a group the program does not use
  EXPECT_FALSE(IsEnglishTextEntry(-5));
  EXPECT_FALSE(IsEnglishTextEntry(kTextEntryCount));
}

// Guards the shipped data file rather than the code: every used group is
// translated into all five languages, menu texts keep an accelerator, and
// the unused groups stay empty everywhere.
TEST(InterfaceTexts, EveryUsedGroupIsTranslated) {
  EXPECT_TRUE(kUntranslatedTextEntries.empty()) << "first untranslated entry: " << kUntranslatedTextEntries.front();
  const std::vector<int> unused = {415, 420, 735, 1045, 1050, 1055, 1060, 1065, 1070};
  std::vector<int> empty_groups;
  for (int entry = 0; entry < kTextEntryCount; entry += 5) {
    const std::string_view english = Text(BaseOf(entry), Language::English);
    if (english.empty()) empty_groups.push_back(entry);
    for (const Language language : kAllLanguages) {
      const std::string_view text = Text(BaseOf(entry), language);
      EXPECT_EQ(text.empty(), english.empty()) << "entry " << entry << " language " << static_cast<int>(language);
      if (english.find('&') != std::string_view::npos) {
        EXPECT_NE(text.find('&'), std::string_view::npos) << "menu text without accelerator at " << entry;
      }
    }
  }
  EXPECT_EQ(empty_groups, unused);
}

TEST(InterfaceTexts, NamesTheLanguages) {
  struct Case {
    Language language;
    const char* setting;
    const char* code;
    const char* menu_item;
    const char* menu_caption;
  };
  const Case cases[] = {
      {Language::English, "English", "en", "English", "&English"},
      {Language::Russian, "Russian", "ru", "Russian", "&Russian"},
      {Language::French, "French", "fr", "French", "&French"},
      {Language::Lithuanian, "Lithuanian", "lt", "litv", "Lithuanian"},
      {Language::Portuguese, "Portuguese", "pt", "port", "Portuguese"},
  };
  ASSERT_EQ(AllLanguages().size(), 5u);
  for (const Case& c : cases) {
    const LanguageNames& names = NamesOf(c.language);
    EXPECT_EQ(names.setting_value, c.setting);
    EXPECT_EQ(names.menu_item, c.menu_item);
    EXPECT_EQ(Text(BaseOf(names.menu_text_entry), Language::English), c.menu_caption);
    EXPECT_EQ(LanguageFromSettingValue(c.setting), c.language);
    EXPECT_EQ(LanguageFromCode(c.code), c.language);
  }
  // The settings file may hold anything: what is not a language is English.
  for (const char* other : {"", "German", "russian", "Russian ", "2"})
    EXPECT_EQ(LanguageFromSettingValue(other), Language::English) << other;
  EXPECT_EQ(LanguageFromCode("de"), std::nullopt);
}

TEST(InterfaceTexts, ToolButtonHintDropsEveryAmpersand) {
  EXPECT_EQ(ToolButtonHint(Text(BaseOf(210), Language::English)), "Load position...");
  EXPECT_EQ(ToolButtonHint("E&xit"), "Exit");
  EXPECT_EQ(ToolButtonHint("В&ыход"), "Выход");
  EXPECT_EQ(ToolButtonHint("&&A&"), "A");
  EXPECT_EQ(ToolButtonHint("Stop"), "Stop");
}

}  // namespace
}  // namespace velmora
