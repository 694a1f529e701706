#include "records/game_text_lines.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace velmora {
namespace {

bool is_blank(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

char lowered(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// "[Cipher" is an older spelling of the site tag.
std::string normalised_tag_line(std::string_view line) {
  constexpr std::string_view kCipher = "[cipher";
  std::string out(line);
  if (line.size() >= kCipher.size()) {
    bool cipher = true;
    for (std::size_t i = 0; i < kCipher.size(); ++i) cipher = cipher && lowered(line[i]) == kCipher[i];
    if (cipher) out = "[Site" + std::string(line.substr(kCipher.size()));
  }
  return out;
}

bool has_fen_line(const std::vector<std::string_view>& lines, std::size_t from) {
  for (std::size_t i = from; i < lines.size() && is_tag_line(lines[i]); ++i) {
    const std::string_view line = lines[i];
    if (line.size() >= 4 && lowered(line[1]) == 'f' && lowered(line[2]) == 'e' && lowered(line[3]) == 'n') return true;
  }
  return false;
}

}  // namespace

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(begin, end - begin);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    begin = next;
  }
  return lines;
}

bool is_tag_line(std::string_view line) { return !line.empty() && line[0] == '['; }

bool opens_tag_block(std::string_view line) {
  constexpr std::string_view kTagLetters = "esdrwbgtmnof";
  return line.size() >= 6 && line[0] == '[' && kTagLetters.find(lowered(line[1])) != std::string_view::npos;
}

int count_games(const std::vector<std::string_view>& lines, SourceKind kind, bool only_setup_games) {
  int games = 0;
  if (kind == SourceKind::Clipboard) {
    games = 1;
    for (std::string_view line : lines) games += line.empty();
    return games;
  }
  if (kind == SourceKind::Txt) {
    bool after_text = false;
    for (std::string_view line : lines) {
      if (is_blank(line) && after_text) ++games;
      after_text = !is_blank(line);
    }
    return games;
  }
  bool previous_opens = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool opens = opens_tag_block(lines[i]);
    if (opens && !previous_opens && (!only_setup_games || has_fen_line(lines, i))) ++games;
    previous_opens = opens;
  }
  return games;
}

bool GameTextSplitter::Next(GameText& game) {
  game = GameText{};
  while (next_ < lines_.size()) {
    const std::string_view line = lines_[next_];
    if (is_tag_line(line)) {
      if (!game.move_text.empty()) break;  // the next game's tags
      game.tag_lines.push_back(normalised_tag_line(line));
    } else if (is_blank(line)) {
      if (blank_line_ends_game_ && !game.move_text.empty()) {
        ++next_;
        break;
      }
    } else {
      if (!game.move_text.empty()) game.move_text += ' ';
      game.move_text += separate_brackets(line);
    }
    ++next_;
  }
  return !game.empty();
}

std::string separate_brackets(std::string_view move_line) {
  std::string out;
  out.reserve(move_line.size() + 8);
  for (std::size_t i = 0; i < move_line.size(); ++i) {
    out += move_line[i];
    if (i + 1 < move_line.size()) {
      const char here = move_line[i];
      const char next = move_line[i + 1];
      if ((here == ')' && (next == '(' || next == '{')) || (here == '}' && next == '{')) out += ' ';
    }
  }
  return out;
}

}  // namespace velmora
