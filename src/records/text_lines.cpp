/*
 * Gathers finished lines in text_ while the line in progress grows in line_, which callers fill
 * through line(). Both ways of ending a line move it to text_ and clear it; WriteLine goes
 * straight to text_, so its line lands ahead of one still in progress. Widths are counted in
 * characters but cuts are made in bytes.
 */
#include "records/text_lines.h"

#include "records/text_encoding.h"

namespace velmora {

// Stops at the end of the text when it has fewer than `count` characters.
std::size_t bytes_of_characters(std::string_view text, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t characters = 0; end < text.size() && characters < count; ++characters) {
    ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  }
  return end;
}

std::size_t TextLines::line_characters() const { return character_count(line_); }

void TextLines::EndLine() {
  text_ += line_;
  text_ += "\r\n";
  line_.clear();
}

bool is_line_break_place(std::string_view text, std::size_t at) {
  if (at >= text.size() || text[at] != ' ') return false;
  const bool text_before = text.substr(0, at).find_first_not_of(' ') != std::string_view::npos;
  const std::size_t next = text.find_first_not_of(' ', at + 1);
  // The test of `next` comes first, as it proves that text[at + 1] exists.
  return text_before && next != std::string_view::npos && text[at + 1] != '[';
}

void TextLines::EndLineInPieces(std::size_t width) {
  std::string_view rest = line_;
  while (character_count(rest) > width) {
    const std::size_t limit = bytes_of_characters(rest, width);
    // The last place within the width; a run without one goes on to the
    // first place after it, so a long word is never cut.
    std::size_t cut = std::string_view::npos;
    // Begins at the limit itself: with width 5, "abcde fgh" is cut at byte 5 into "abcde" and
    // "fgh".
    for (std::size_t at = std::min(limit, rest.size() - 1); at > 0 && cut == std::string_view::npos; --at)
      if (is_line_break_place(rest, at)) cut = at;
    for (std::size_t at = limit + 1; at < rest.size() && cut == std::string_view::npos; ++at)
      if (is_line_break_place(rest, at)) cut = at;
    if (cut == std::string_view::npos) break;
    text_.append(rest.substr(0, cut));
    text_ += "\r\n";
    // Drops just the blank at the cut.
    rest.remove_prefix(cut + 1);
  }
  text_.append(rest);
  text_ += "\r\n";
  line_.clear();
}

void TextLines::WriteLine(std::string_view text) {
  text_.append(text);
  text_ += "\r\n";
}

}  // namespace velmora
