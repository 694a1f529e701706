/*
 * Pure functions turn stored switches into menu decisions. Both radio-group readers hand their
 * keys to last_true and use the position it returns as an index into a table laid out in the same
 * order.
 */
#include "shell/settings_rules.h"

namespace velmora {

SwitchOffOnly apply_switch_off_only(bool item_checked, bool stored_value) {
  const bool run = item_checked && !stored_value;
  // Only a checked item with a stored false gives {true, false}; an unchecked item stays unchecked
  // and runs nothing.
  return {run, run ? false : item_checked};
}

std::optional<int> last_true(std::initializer_list<bool> keys) {
  std::optional<int> winner;
  int index = 0;
  for (bool key : keys) {
    if (key) winner = index;
    ++index;
  }
  return winner;
}

std::optional<PlayingMode> mode_after_reading(const Settings& s) {
  // In the order of the file.
  constexpr PlayingMode kModes[] = {PlayingMode::ComputerPlayer, PlayingMode::PlayerComputer, PlayingMode::PlayerPlayer,
                                    PlayingMode::ComputerComputer};
  // The keys must stand in the order of kModes: with the default settings only you_vs_velm is
  // true, so index 1 gives PlayerComputer.
  const std::optional<int> winner = last_true({s.velm_vs_you, s.you_vs_velm, s.you_vs_you, s.velm_vs_velm});
  if (!winner) return std::nullopt;
  return kModes[*winner];
}

std::optional<PlayingLevel> level_after_reading(const Settings& s) {
  constexpr PlayingLevel kLevels[] = {PlayingLevel::Easy, PlayingLevel::Medium, PlayingLevel::Hard};
  const std::optional<int> winner = last_true({s.play_easy, s.play_medium, s.play_hard});
  if (!winner) return std::nullopt;
  return kLevels[*winner];
}

}  // namespace velmora
