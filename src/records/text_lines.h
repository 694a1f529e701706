// Building the text of a game file line by line, with CR LF line ends and
// long lines broken at blanks: a reader joins the lines of a game with one
// blank, so breaking at a blank (and dropping it) gives back the same text.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

class TextLines {
 public:
  // The line being built.
  std::string& line() { return line_; }
  const std::string& line() const { return line_; }
  std::size_t line_characters() const;

  // Ends the line being built (an empty line when nothing is on it).
  void EndLine();
  // Ends the line being built in pieces of at most `width` characters,
  // each ending where a blank stood, or after `width` characters when the
  // piece holds no blank.
  void EndLineInPieces(std::size_t width);
  // Writes a whole line.
  void WriteLine(std::string_view text);

  const std::string& text() const { return text_; }

 private:
  std::string text_;
  std::string line_;
};

// The byte length of the first `count` characters of a UTF-8 text.
std::size_t bytes_of_characters(std::string_view text, std::size_t count);

}  // namespace velmora
