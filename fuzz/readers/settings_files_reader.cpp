// The settings files: the INI reader, the settings read and corrected from
// both files, the rules that apply them to the menu items, and the save
// that follows at exit. Settings read, saved and read again must stay the
// same, and a rewrite of a document must be stable.
#include <string>

#include "readers/input_readers.h"
#include "readers/scratch_folder.h"
#include "shell/ini_file.h"
#include "shell/settings.h"
#include "shell/settings_rules.h"

namespace velmora::fuzzing {
namespace {

void CheckDocument(std::string_view text) {
  IniDocument document = IniDocument::Parse(text);
  const std::string rewritten = document.Serialize();
  if (IniDocument::Parse(rewritten).Serialize() != rewritten) Contradiction("a rewritten settings file changes again");
  document.Set("Options", "Sound_on", "1");
  if (document.Get("Options", "Sound_on") != "1") Contradiction("a value set in a settings file does not read back");
}

void ApplyToMenu(const Settings& settings) {
  for (const bool stored : {settings.search_in_db, settings.games_db, settings.adv_search_in_db, settings.selfteaching,
                            settings.sound, settings.short_notation})
    for (const bool checked : {false, true}) apply_switch_off_only(checked, stored);
  last_true({settings.play_easy, settings.play_medium, settings.play_hard});
  mode_after_reading(settings);
  level_after_reading(settings);
}

// The whole text of the settings the program saves for `settings`, in an
// otherwise empty folder.
std::string SavedText(const std::filesystem::path& folder, const Settings& settings) {
  std::filesystem::create_directories(folder);
  if (!write_settings(folder, settings).ok) Contradiction("the settings cannot be saved");
  const std::optional<IniDocument> main = load_ini(folder / kMainSettingsFileName);
  const std::optional<IniDocument> rest = load_ini(folder / kSettingsFileName);
  return (main ? main->Serialize() : "") + '\0' + (rest ? rest->Serialize() : "");
}

}  // namespace

void FeedSettingsFiles(Input input) {
  const std::string_view text = AsText(input);
  CheckDocument(text);

  // The main file up to the first NUL byte, the settings file after it.
  const std::filesystem::path& folder = EmptyScratchFolder();
  const std::size_t split = text.find('\0');
  if (split != std::string_view::npos) {
    WriteBytes(folder / kMainSettingsFileName, text.substr(0, split));
    WriteBytes(folder / kSettingsFileName, text.substr(split + 1));
  } else {
    WriteBytes(folder / kSettingsFileName, text);
  }
  const ScreenSize screen{1280, 1024};
  read_giveaway(folder);
  const Settings settings = read_settings(folder, screen);
  ApplyToMenu(settings);
  write_back_sound_on(folder, settings.sound_on);

  // Saved at exit over the same files, then read at the next start.
  if (!write_settings(folder, settings).ok) Contradiction("the settings cannot be saved over the files read");
  const Settings next_start = read_settings(folder, screen);
  if (SavedText(folder / "first", settings) != SavedText(folder / "second", next_start))
    Contradiction("settings saved and read again differ");
}

}  // namespace velmora::fuzzing
