// The main window's place and the arrangement of its panels, kept between
// runs in "Velmora_window.ini" beside the settings files. The window system
// gives both as opaque bytes; they are stored as base64 text, so the file
// stays a plain settings file a user may delete to get the first layout back.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "shell/ini_file.h"

namespace velmora {

inline constexpr const char* kWindowLayoutFileName = "Velmora_window.ini";

struct WindowLayout {
  std::string geometry;  // base64: the window's place, size and state
  std::string state;     // base64: where each panel stands, floats or is closed
};

// The stored layout; nullopt when the file is missing, unreadable or holds
// no geometry (the first start then lays the window out afresh).
std::optional<WindowLayout> read_window_layout(const std::filesystem::path& folder);
// Written into a temporary file and renamed over the old one.
SaveResult write_window_layout(const std::filesystem::path& folder, const WindowLayout& layout);

}  // namespace velmora
