// How the settings read at start-up reach the menu items: the rules the
// window follows when it applies the settings record.
#pragma once

#include <initializer_list>
#include <optional>

#include "shell/playing_mode.h"
#include "shell/settings.h"

namespace velmora {

// The switches "SearchinBD", "Games_db", "AdvsearchinBD", "Selfteaching",
// "Sound" and "Short_notation" may only switch their item off: the item's
// command runs when the stored value is false and the item is checked; a
// stored true leaves the item as it is (the databases it needs may not be
// open yet).
struct SwitchOffOnly {
  bool run_command = false;
  bool checked_after = false;
};
SwitchOffOnly apply_switch_off_only(bool item_checked, bool stored_value);

// Radio items stored as one key each are applied in the order of the
// file, every true key checking its item and running its command: the
// last true key wins. The index of that key, nullopt when none is true.
std::optional<int> last_true(std::initializer_list<bool> keys);

// The playing mode the four mode keys leave checked; nullopt keeps the
// window's own default.
std::optional<PlayingMode> mode_after_reading(const Settings& settings);

enum class PlayingLevel { Easy, Medium, Hard };
std::optional<PlayingLevel> level_after_reading(const Settings& settings);

}  // namespace velmora
