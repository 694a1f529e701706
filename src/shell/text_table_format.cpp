// The reader of the interface texts file; see text_table_format.h for the
// layout and interface_texts.tsv's own header for the rules translators see.
#include "shell/text_table_format.h"

#include <charconv>
#include <optional>

namespace velmora {
namespace {

constexpr int kColumnCount = 1 + kLanguageCount;  // entry number, then the texts
constexpr int kEntriesPerGroup = kLanguageCount;

std::vector<std::string_view> SplitColumns(std::string_view line) {
  std::vector<std::string_view> columns;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    columns.push_back(line.substr(start, tab - start));
    if (tab == std::string_view::npos) return columns;
    start = tab + 1;
  }
}

// The text between the quotes of one cell with its escapes decoded, or
// nullopt with `problem` saying why the cell cannot be read.
std::optional<std::string> DecodeCell(std::string_view cell, std::string& problem) {
  if (cell.size() < 2 || cell.front() != '"' || cell.back() != '"') {
    problem = "a text must stand in double quotes";
    return std::nullopt;
  }
  const std::string_view inner = cell.substr(1, cell.size() - 2);
  std::string text;
  for (std::size_t i = 0; i < inner.size(); ++i) {
    const char c = inner[i];
    if (c == '"') {
      problem = "a double quote inside a text must be written \\\"";
      return std::nullopt;
    }
    if (c != '\\') {
      text += c;
      continue;
    }
    if (i + 1 == inner.size()) {
      problem = "a text ends with a lone backslash (write \\\\)";
      return std::nullopt;
    }
    switch (inner[++i]) {
      case 'n': text += '\n'; break;
      case 't': text += '\t'; break;
      case '"': text += '"'; break;
      case '\\': text += '\\'; break;
      default:
        problem = std::string("unknown escape \\") + inner[i] + " (use \\n, \\t, \\\" or \\\\)";
        return std::nullopt;
    }
  }
  return text;
}

// True when `text` is well-formed UTF-8: the window shows it as such, and a
// stray byte from another encoding would show as garbage or cut the text.
bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int continuation = 0;
    if (lead < 0x80) continuation = 0;
    else if (lead >= 0xC2 && lead <= 0xDF) continuation = 1;
    else if (lead >= 0xE0 && lead <= 0xEF) continuation = 2;
    else if (lead >= 0xF0 && lead <= 0xF4) continuation = 3;
    else return false;
    if (i + continuation >= text.size()) return false;  // a sequence cut off at the end
    for (int k = 1; k <= continuation; ++k) {
      const auto byte = static_cast<unsigned char>(text[i + k]);
      if ((byte & 0xC0) != 0x80) return false;
    }
    i += continuation + 1;
  }
  return true;
}

std::optional<int> ParseEntryNumber(std::string_view column) {
  int value = 0;
  const auto [end, error] = std::from_chars(column.data(), column.data() + column.size(), value);
  if (error != std::errc() || end != column.data() + column.size()) return std::nullopt;
  return value;
}

// Checks one group line and appends its five texts; returns the problem,
// empty when the line is sound.
std::string ReadGroupLine(std::string_view line, int group, TextTableParse& table) {
  const std::vector<std::string_view> columns = SplitColumns(line);
  if (static_cast<int>(columns.size()) != kColumnCount)
    return "expected " + std::to_string(kColumnCount) + " tab-separated columns (entry and five texts), found " +
           std::to_string(columns.size());
  const int expected_entry = group * kEntriesPerGroup;
  const std::optional<int> entry = ParseEntryNumber(columns[0]);
  if (!entry || *entry != expected_entry)
    return "expected entry " + std::to_string(expected_entry) + ", found \"" + std::string(columns[0]) +
           "\" (lines must stay in order, one per group)";

  std::string texts[kLanguageCount];
  for (int language = 0; language < kLanguageCount; ++language) {
    std::string problem;
    std::optional<std::string> text = DecodeCell(columns[1 + language], problem);
    if (!text) return "text " + std::to_string(language + 1) + ": " + problem;
    if (!IsUtf8(*text)) return "text " + std::to_string(language + 1) + " is not UTF-8";
    texts[language] = std::move(*text);
  }

  const std::string& english = texts[0];
  for (int language = 1; language < kLanguageCount; ++language) {
    if (!texts[language].empty()) {
      if (english.empty()) return "a translation without an English text";
      continue;
    }
    if (english.empty()) continue;  // a group that is not used
    texts[language] = english;      // a missing translation shows the English text
    table.untranslated_entries.push_back(expected_entry + language);
  }
  for (std::string& text : texts) table.entries.push_back(std::move(text));
  return {};
}

}  // namespace

TextTableParse ParseTextTable(std::string_view file_text, int group_count) {
  TextTableParse table;
  int line_number = 0;
  int groups = 0;
  std::size_t start = 0;
  while (start < file_text.size()) {
    std::size_t end = file_text.find('\n', start);
    if (end == std::string_view::npos) end = file_text.size();
    std::string_view line = file_text.substr(start, end - start);
    start = end + 1;
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    if (groups == group_count) {
      table.error = "line " + std::to_string(line_number) + ": more than " + std::to_string(group_count) + " groups";
      return table;
    }
    const std::string problem = ReadGroupLine(line, groups, table);
    if (!problem.empty()) {
      table.error = "line " + std::to_string(line_number) + ": " + problem;
      return table;
    }
    ++groups;
  }
  if (groups != group_count)
    table.error = "the file holds " + std::to_string(groups) + " groups, " + std::to_string(group_count) +
                  " are needed";
  return table;
}

}  // namespace velmora
