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
  // each ending where a blank stood. A run of more than `width` characters
  // without a place to break stays whole: cutting it would put a blank
  // into it when the lines are read back.
  void EndLineInPieces(std::size_t width);
  // Writes a whole line.
  void WriteLine(std::string_view text);

  const std::string& text() const { return text_; }

 private:
  std::string text_;
  std::string line_;
};

// Whether a long line of a game may be broken at byte `at`: a blank with
// text on both sides that does not stand before "[" (a line that begins
// with "[" would read as a tag). The blank itself becomes the line end.
bool is_line_break_place(std::string_view text, std::size_t at);

// The byte length of the first `count` characters of a UTF-8 text.
std::size_t bytes_of_characters(std::string_view text, std::size_t count);

}  // namespace velmora
