/*
 * Finds a game result written among the moves and takes it out, and tells whether a spot in the
 * text has the shape of a result. The search first marks the characters outside comments and
 * variations, then tries the table entries in turn, so table order, not place in the text, decides
 * between two different results. A hit is overwritten with as many blanks, which leaves the
 * offsets of the other characters unchanged; without a hit the text stays as it was.
 */
#include "records/result_tokens.h"

#include <array>
#include <vector>

namespace velmora {
namespace {

struct ResultToken {
  std::string_view text;
  GameResult result;
};

// The leading blank keeps " 1-1" from matching inside a move such as "21-10".
constexpr std::array<ResultToken, 20> kTokens = {{
    {" 3:0", GameResult::WhiteWon},
    {" 3-0", GameResult::WhiteWon},
    {" 2:0", GameResult::WhiteWon},
    {" 2-0", GameResult::WhiteWon},
    {" 1-0", GameResult::WhiteWon},
    {" 1:0", GameResult::WhiteWon},
    {"черные сдались", GameResult::WhiteWon},
    {"белые сдались", GameResult::BlackWon},
    {" 0-1", GameResult::BlackWon},
    {" 0:1", GameResult::BlackWon},
    {" 0-2", GameResult::BlackWon},
    {" 0:2", GameResult::BlackWon},
    {" 0-3", GameResult::BlackWon},
    {" 0:3", GameResult::BlackWon},
    {" 1-1", GameResult::Draw},
    {"1/2-1/2", GameResult::Draw},
    {"1/2:1/2", GameResult::Draw},
    {"1/2 : 1/2", GameResult::Draw},
    {"=", GameResult::Draw},
    {"ничья", GameResult::Draw},
}};

// Which characters stand outside every comment and variation.
std::vector<bool> plain_characters(std::string_view text) {
  // Brackets inside a comment are not counted, and a closing bracket with nothing open stays
  // plain. In "a(b{)}c)d" only a and d are plain.
  std::vector<bool> plain(text.size(), true);
  int depth = 0;
  bool in_comment = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_comment) {
      plain[i] = false;
      in_comment = c != '}';
      continue;
    }
    if (c == '{') {
      in_comment = true;
      plain[i] = false;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')' && depth > 0) {
      --depth;
      // Marked here because the depth test below no longer covers the bracket that brings the
      // depth back to 0.
      plain[i] = false;
    }
    if (depth > 0) plain[i] = false;
  }
  return plain;
}

bool all_plain(const std::vector<bool>& plain, std::size_t at, std::size_t length) {
  for (std::size_t i = at; i < at + length; ++i)
    if (!plain[i]) return false;
  return true;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// " 1-1" is also the start of the numeric king move "1-10": a result that
// ends in a digit must not run on into another one.
bool runs_on_into_a_number(std::string_view text, std::string_view token, std::size_t at) {
  const std::size_t after = at + token.size();
  return is_digit(token.back()) && after < text.size() && is_digit(text[after]);
}

}  // namespace

std::optional<GameResult> take_result_from_move_text(std::string& move_text) {
  // Computed once: the only edit to the text is followed at once by the return, so the marks match
  // it throughout the search.
  const std::vector<bool> plain = plain_characters(move_text);
  for (const ResultToken& token : kTokens) {
    for (std::size_t at = move_text.find(token.text); at != std::string::npos; at = move_text.find(token.text, at + 1)) {
      if (!all_plain(plain, at, token.text.size()) || runs_on_into_a_number(move_text, token.text, at)) continue;
      move_text.replace(at, token.text.size(), token.text.size(), ' ');
      return token.result;
    }
  }
  return std::nullopt;
}

bool looks_like_result(std::string_view text, std::size_t at) {
  constexpr std::array<std::string_view, 7> kShapes = {"0-2", "2-0", "1-1", "0-0", "1-0", "0-1", "1/2"};
  // The failing place may be at the start, the middle or the end of it.
  for (std::size_t back = 0; back <= 2; ++back) {
    // Skips windows that would begin before the text or past its end; one cut short by the end
    // matches no shape. With `at` on the 0 of "1-0", `back` = 2 finds it.
    if (back > at || at - back >= text.size()) continue;
    const std::string_view window = text.substr(at - back, 3);
    for (std::string_view shape : kShapes)
      if (window == shape) return true;
  }
  return false;
}

}  // namespace velmora
