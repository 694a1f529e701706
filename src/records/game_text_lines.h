// The lines of a game file and how they group into games: tag lines,
// move lines, the count of games before reading, and the splitting of the
// text into one game after another.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The lines of a text; a line ends at CR LF, LF or CR alone (files from
// every system are read alike).
std::vector<std::string_view> split_lines(std::string_view text);

// Any line that begins with "[" carries a tag (or nothing we know).
bool is_tag_line(std::string_view line);

// A line that may open a block of tags: at least 6 characters, "[" and a
// letter that begins one of the tags we read (Event, Site, Date, Result,
// White, Black, GameType, Time, Mode, Note, Opening, FEN).
bool opens_tag_block(std::string_view line);

enum class SourceKind {
  Pdn,        // .pdn and .pgn files
  Txt,        // plain text files
  Clipboard,  // text from the clipboard, read like PDN
};

// How many games the source holds, counted before reading (the sizing of
// the games database and the choice between one game and an import rest
// on it): PDN counts blocks of tag lines (with `only_setup_games` only
// blocks with a FEN tag), plain text the blank lines after text, the
// clipboard one more than its blank lines.
int count_games(const std::vector<std::string_view>& lines, SourceKind kind, bool only_setup_games);

// One game's text: its tag lines in order and its other lines joined with
// one blank between them, so that a move at the end of a line never runs
// into the first move of the next.
struct GameText {
  std::vector<std::string> tag_lines;
  std::string move_text;
  bool empty() const { return tag_lines.empty() && move_text.empty(); }
};

// Whether line `at` ends a game's moves: outside comments and variations
// it ends with a result ("1-0", "1/2-1/2", "*", "2-0"...) and the next line
// with text begins with a move number: the next game follows without tags
// or a blank line.
bool result_ends_game(const std::vector<std::string_view>& lines, std::size_t at, bool inside_brackets);

// Hands out the games of a text one after another. A game ends where a
// tag line follows its move text, or after a result that the next game's
// moves follow (above); with `blank_line_ends_game` (plain text of several
// games) also at a blank line after move text.
class GameTextSplitter {
 public:
  GameTextSplitter(const std::vector<std::string_view>& lines, bool blank_line_ends_game)
      : lines_(lines), blank_line_ends_game_(blank_line_ends_game) {}

  // The next game; false at the end of the text.
  bool Next(GameText& game);

 private:
  const std::vector<std::string_view>& lines_;
  bool blank_line_ends_game_;
  std::size_t next_ = 0;
};

// The spellings a writer may have glued together: ")(" ") {" and "}{" get
// a blank between them, so that each comment and variation stands alone.
std::string separate_brackets(std::string_view move_line);

}  // namespace velmora
