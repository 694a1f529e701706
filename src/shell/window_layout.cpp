#include "shell/window_layout.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr const char* kSection = "Window";
constexpr const char* kGeometryKey = "Geometry";
constexpr const char* kStateKey = "State";

// Anything but base64 text is left out: the window system would refuse it
// anyway, and a stray line end must not cut the file.
bool is_base64(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' ||
           c == '=';
  });
}

}  // namespace

std::optional<WindowLayout> read_window_layout(const std::filesystem::path& folder) {
  const std::optional<IniDocument> document = load_ini(folder / kWindowLayoutFileName);
  if (!document) return std::nullopt;
  WindowLayout layout;
  layout.geometry = document->Get(kSection, kGeometryKey).value_or("");
  layout.state = document->Get(kSection, kStateKey).value_or("");
  if (!is_base64(layout.geometry) || layout.geometry.empty()) return std::nullopt;
  if (!is_base64(layout.state)) layout.state.clear();
  return layout;
}

SaveResult write_window_layout(const std::filesystem::path& folder, const WindowLayout& layout) {
  if (!is_base64(layout.geometry) || !is_base64(layout.state)) return {false, "not base64"};
  IniDocument document = load_ini(folder / kWindowLayoutFileName).value_or(IniDocument{});
  document.Set(kSection, kGeometryKey, layout.geometry);
  document.Set(kSection, kStateKey, layout.state);
  return save_ini_atomically(folder / kWindowLayoutFileName, document);
}

}  // namespace velmora
