#include "shell/ini_file.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "shell/atomic_file.h"

namespace velmora {

namespace {

std::string_view trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::string_view without_quotes(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

// The name of a "[name]" line, or nullopt for any other line.
std::optional<std::string> section_name(std::string_view line) {
  const std::string_view text = trim(line);
  if (text.empty() || text.front() != '[') return std::nullopt;
  const std::size_t close = text.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return std::string(trim(text.substr(1, close - 1)));
}

// The key of a "key=value" line; empty for comments and other lines.
std::string key_of(std::string_view line) {
  const std::string_view text = trim(line);
  if (text.empty() || text.front() == ';' || text.front() == '#') return {};
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return {};
  return std::string(trim(text.substr(0, equals)));
}

std::string_view value_of(std::string_view line) {
  const std::size_t equals = line.find('=');
  return without_quotes(trim(line.substr(equals + 1)));
}

}  // namespace

bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

IniDocument IniDocument::Parse(std::string_view text) {
  IniDocument document;
  // Editors that save UTF-8 may put a byte-order mark before the first
  // section; it is kept for the rewrite but is no part of the first line.
  if (text.starts_with(kUtf8ByteOrderMark)) {
    document.byte_order_mark_ = true;
    text.remove_prefix(kUtf8ByteOrderMark.size());
  }
  if (text.find("\r\n") != std::string_view::npos) document.line_end_ = "\r\n";
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(begin, end - begin);
    begin = end + 1;
    // Every carriage return before the line feed belongs to the line end:
    // a file converted to Windows line ends twice has "\r\r\n", and a
    // return kept in the line would be written back as part of a new
    // "\r\n" that turns the whole file into Windows line ends on the next
    // reading.
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    if (std::optional<std::string> name = section_name(line)) {
      document.sections_.push_back(Section{*name, std::string(line), {}});
      continue;
    }
    Line entry{std::string(line), document.sections_.empty() ? std::string() : key_of(line)};
    (document.sections_.empty() ? document.preamble_ : document.sections_.back().lines).push_back(std::move(entry));
  }
  return document;
}

IniDocument::Section* IniDocument::FindSection(std::string_view name) {
  for (Section& section : sections_)
    if (same_name(section.name, name)) return &section;
  return nullptr;
}

const IniDocument::Section* IniDocument::FindSection(std::string_view name) const {
  for (const Section& section : sections_)
    if (same_name(section.name, name)) return &section;
  return nullptr;
}

std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const {
  const Section* found = FindSection(section);
  if (found == nullptr) return std::nullopt;
  for (const Line& line : found->lines)
    if (!line.key.empty() && same_name(line.key, key)) return std::string(value_of(line.text));
  return std::nullopt;
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  Section* found = FindSection(section);
  if (found == nullptr) {
    std::string header(1, '[');
    header.append(section).push_back(']');
    sections_.push_back(Section{std::string(section), std::move(header), {}});
    found = &sections_.back();
  }
  for (Line& line : found->lines) {
    if (line.key.empty() || !same_name(line.key, key)) continue;
    line.text = line.key + "=" + std::string(value);
    return;
  }
  // A new key goes after the section's last key, before trailing blank lines.
  auto after_last_key = found->lines.end();
  while (after_last_key != found->lines.begin() && std::prev(after_last_key)->key.empty()) --after_last_key;
  found->lines.insert(after_last_key, Line{std::string(key) + "=" + std::string(value), std::string(key)});
}

std::string IniDocument::Serialize() const {
  std::string text(byte_order_mark_ ? kUtf8ByteOrderMark : std::string_view());
  for (const Line& line : preamble_) text += line.text + line_end_;
  for (const Section& section : sections_) {
    text += section.header + line_end_;
    for (const Line& line : section.lines) text += line.text + line_end_;
  }
  return text;
}

std::optional<IniDocument> load_ini(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return IniDocument::Parse(content.str());
}

SaveResult save_ini_atomically(const std::filesystem::path& file, const IniDocument& document) {
  std::string error;
  if (!write_file_atomically(file, document.Serialize(), error)) return {false, error};
  return {true, {}};
}

}  // namespace velmora
