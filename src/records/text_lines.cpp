#include "records/text_lines.h"

#include "records/text_encoding.h"

namespace velmora {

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

void TextLines::EndLineInPieces(std::size_t width) {
  std::string_view rest = line_;
  while (character_count(rest) > width) {
    const std::size_t limit = bytes_of_characters(rest, width);
    // Break at the last blank that leaves something on the line.
    const std::size_t blank = rest.substr(0, limit + 1).find_last_of(' ');
    if (blank != std::string_view::npos && blank > 0) {
      text_.append(rest.substr(0, blank));
      rest.remove_prefix(blank + 1);
    } else {
      text_.append(rest.substr(0, limit));
      rest.remove_prefix(limit);
    }
    text_ += "\r\n";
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
