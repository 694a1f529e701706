// The main window as widget tests start it: in a folder of the test's own,
// every question answered at once, a small transposition table and a
// machine of 512 MB, so that no test waits on a dialog or a large
// allocation.
#pragma once

#include <filesystem>

#include "ui/main_window.h"

namespace velmora::ui {

inline MainWindowOptions TestWindowOptions(const std::filesystem::path& folder) {
  MainWindowOptions options;
  options.folder = folder;
  options.dialogs = DialogMode::AnswerAtOnce;  // questions answered Yes
  options.most_table_entries = 1 << 16;
  options.physical_memory_mib = 512;
  return options;
}

}  // namespace velmora::ui
