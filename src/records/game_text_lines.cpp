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

// Follows the comments and variations of a game's move lines, which may
// run over several lines.
class BracketState {
 public:
  void Feed(std::string_view line) {
    for (char c : line) {
      if (in_comment_) {
        in_comment_ = c != '}';
      } else if (c == '{') {
        in_comment_ = true;
      } else if (c == '(') {
        ++depth_;
      } else if (c == ')' && depth_ > 0) {
        --depth_;
      }
    }
  }
  bool open() const { return in_comment_ || depth_ > 0; }

 private:
  bool in_comment_ = false;
  int depth_ = 0;
};

// The marks that end a game's moves, as the collections write them.
bool is_result_mark(std::string_view word) {
  constexpr std::array<std::string_view, 16> kMarks = {"1-0", "0-1", "1/2-1/2", "*",   "2-0", "0-2", "1-1", "3-0",
                                                       "0-3", "1:0", "0:1", "1/2:1/2", "2:0", "0:2", "1:1", "0-0"};
  return std::find(kMarks.begin(), kMarks.end(), word) != kMarks.end();
}

bool ends_with_result_mark(std::string_view line) {
  const std::size_t last = line.find_last_not_of(" \t");
  if (last == std::string_view::npos) return false;
  line = line.substr(0, last + 1);
  const std::size_t blank = line.find_last_of(" \t");
  return is_result_mark(blank == std::string_view::npos ? line : line.substr(blank + 1));
}

// A line that begins a list of moves ("1. c3-d4", "12. ...").
bool begins_with_move_number(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  return first != std::string_view::npos && std::isdigit(static_cast<unsigned char>(line[first])) != 0;
}

// The next line with text after `from` begins a list of moves.
bool moves_follow(const std::vector<std::string_view>& lines, std::size_t from) {
  for (std::size_t i = from + 1; i < lines.size(); ++i)
    if (!is_blank(lines[i])) return begins_with_move_number(lines[i]);
  return false;
}

}  // namespace

bool result_ends_game(const std::vector<std::string_view>& lines, std::size_t at, bool inside_brackets) {
  return !inside_brackets && ends_with_result_mark(lines[at]) && moves_follow(lines, at);
}

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t end = std::min(text.find_first_of("\r\n", begin), text.size());
    lines.push_back(text.substr(begin, end - begin));
    std::size_t next = end + 1;
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++next;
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
    // Blank lines after the last text begin no game: a game the program
    // copied ends with one, and pasting it back must load it, not import it.
    std::size_t text_end = lines.size();
    while (text_end > 0 && is_blank(lines[text_end - 1])) --text_end;
    games = 1;
    for (std::size_t i = 0; i < text_end; ++i) games += lines[i].empty();
    return games;
  }
  // A game whose moves end with a result and are followed by the moves of
  // the next game without tags or a blank line between them counts too.
  BracketState brackets;
  bool awaiting_game = true;
  auto end_of_moves = [&](std::size_t i) {
    brackets.Feed(lines[i]);
    return result_ends_game(lines, i, brackets.open());
  };
  if (kind == SourceKind::Txt) {
    bool after_text = false;
    bool ended_by_result = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string_view line = lines[i];
      if (is_blank(line) && after_text) ++games;
      after_text = !is_blank(line);
      if (is_tag_line(line)) brackets = BracketState{};
      if (after_text && end_of_moves(i) && !(i + 1 < lines.size() && is_blank(lines[i + 1]))) {
        ++games;
        ended_by_result = true;
      }
    }
    // The game after one ended by its result counts without a blank line after it.
    if (after_text && ended_by_result) ++games;
    return games;
  }
  bool previous_opens = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const bool opens = opens_tag_block(line);
    if (opens && !previous_opens && (!only_setup_games || has_fen_line(lines, i))) ++games;
    previous_opens = opens;
    if (is_tag_line(line)) {
      awaiting_game = false;
      brackets = BracketState{};
    } else if (!is_blank(line)) {
      if (awaiting_game && !only_setup_games && begins_with_move_number(line)) ++games;  // moves without tags
      awaiting_game = end_of_moves(i);
    }
  }
  return games;
}

bool GameTextSplitter::Next(GameText& game) {
  game = GameText{};
  BracketState brackets;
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
      brackets.Feed(line);
      if (result_ends_game(lines_, next_, brackets.open())) {
        ++next_;
        break;
      }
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
