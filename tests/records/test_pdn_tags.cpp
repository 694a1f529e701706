/*
 * Checks the reading and writing of PDN tag lines and the search for a game result in move text. A
 * line first goes through recognise_tag, which yields a kind, an unescaped value and, for an
 * opening written as moves, those moves; store_tag then applies the rules of that kind and fills
 * the game header. Writing goes the other way through pdn_tag_line, and its output has to read
 * back to the same value. Results come either from a tag value, which has to match as a whole, or
 * from the move text, where the token found is also blanked out.
 */
#include "records/pdn_tags.h"

#include <gtest/gtest.h>

#include "records/result_tokens.h"

namespace velmora {
namespace {

// Key words match in any letter case and with any of the spellings listed, but a longer word has
// to win over a shorter one inside it: "Whiterate" contains "White" and must not be stored as the
// player's name. An unrecognised tag yields TagKind::None together with an empty value, even when
// the line holds one. An "Opening" tag becomes TagKind::Note, which is a different kind from the
// NoteTag of a "Note" tag.
TEST(PdnTags, RecognisesTagsByKeyWordsAnywhereInTheLine) {
  struct Case {
    const char* line;
    TagKind kind;
    const char* value;
  };
  const Case cases[] = {
      {"[Event \"XXV первенство СССР\"]", TagKind::Event, "XXV первенство СССР"},
      {"[Event       \"7 командное\"]", TagKind::Event, "7 командное"},
      {"[EVENT \"Cup\"]", TagKind::Event, "Cup"},
      {"[White \"Абаулин В.\"]", TagKind::White, "Абаулин В."},
      {"[Black \"Bajusz,O.\"]", TagKind::Black, "Bajusz,O."},
      {"[Site \"Praha\"]", TagKind::Site, "Praha"},
      {"[Round \"\"]", TagKind::Round, ""},
      {"[FEN \"W:W29,30:B1,2.\"]", TagKind::Fen, "W:W29,30:B1,2."},
      {"[GameType \"20\"]", TagKind::GameType, "20"},
      {"[game_type \"26\"]", TagKind::GameType, "26"},
      {"[Time \"12:05\"]", TagKind::Time, "12:05"},
      {"[Note \"a note about time\"]", TagKind::NoteTag, "a note about time"},
      {"[Whiterate \"2300\"]", TagKind::WhiteRate, "2300"},
      {"[Blacrate \"2100\"]", TagKind::BlackRate, "2100"},
      {"[Blacktitle \"GMI\"]", TagKind::BlackTitle, "GMI"},
      // The value runs to the next quote or bracket or the end of the line.
      {"[Site \"Moscow]", TagKind::Site, "Moscow"},
      {"[Site \"Moscow", TagKind::Site, "Moscow"},
      // Only a key word in front of the value counts.
      {"[White \"Eventov\"]", TagKind::White, "Eventov"},
      {"[White \"Blackburn\"]", TagKind::White, "Blackburn"},
      {"[Annotator \"White Knight\"]", TagKind::None, ""},
      // Escaped and raw quotes and brackets inside a value.
      {"[Note \"He said \\\"hi\\\" [x]\"]", TagKind::NoteTag, "He said \"hi\" [x]"},
      {"[Note \"He said \"hi\" [x]\"]", TagKind::NoteTag, "He said \"hi\" [x]"},
      {"[Site \"C:\\\\games\\x\"]", TagKind::Site, "C:\\games\\x"},
      {"[Event \"a\"][Site \"b\"]", TagKind::Event, "a"},
      // Tags about a player that are not his name.
      {"[WhiteClock \"1020\"]", TagKind::None, ""},
      {"[BlackElo \"2400\"]", TagKind::None, ""},
      {"[PlyCount \"43\"]", TagKind::None, ""},
      {"[Opening \"Игра Филиппова\"]", TagKind::Note, "Игра Филиппова"},
  };
  for (const Case& c : cases) {
    const TagLine tag = recognise_tag(c.line);
    EXPECT_EQ(tag.kind, c.kind) << c.line;
    EXPECT_EQ(tag.value, c.value) << c.line;
  }
}

TEST(PdnTags, AnOpeningWrittenAsMovesIsReadAsMovesToo) {
  const TagLine tag = recognise_tag("[Opening \"Игра Филиппова - c3-d4\"]");
  EXPECT_EQ(tag.kind, TagKind::Note);
  EXPECT_EQ(tag.value, "Игра Филиппова - c3-d4");
  EXPECT_EQ(tag.written_moves, "");  // no ">" in the line: only a name
  // One ">" in the line switches it to being read as moves, and then "-" and "->" are both
  // rewritten to ">". The value itself changes as well, not just written_moves: "f6-g5 g5->h4"
  // becomes "f6>g5 g5>h4".
  const TagLine moves = recognise_tag("[Opening \"c3>d4 f6-g5 g5->h4\"]");
  EXPECT_EQ(moves.value, "c3>d4 f6>g5 g5>h4");
  EXPECT_EQ(moves.written_moves, "c3>d4 f6>g5 g5>h4");
}

TEST(PdnTags, TagLinesEscapeQuotesAndBackslashesAndReadBack) {
  // The value holds a backslash directly before a quote, the case where the order of escaping
  // matters. Each of the two characters gets its own backslash, so the pair becomes four
  // characters, while square brackets stay as they are.
  const std::string value = "He said \"hi\" [x] \\ \\\" end";
  const std::string line = pdn_tag_line("Note", value);
  EXPECT_EQ(line, "[Note \"He said \\\"hi\\\" [x] \\\\ \\\\\\\" end\"]");
  EXPECT_EQ(recognise_tag(line).value, value);
}

TEST(PdnTags, NormalisesDates) {
  const std::pair<const char*, const char*> cases[] = {
      {"5.06.2001", "2001.06.05"}, {"2001.5", "2001.05.??"},   {"12.03.1999", "1999.03.12"},
      {"2001.05", "2001.05.??"},   {"2001.5.12", "2001.05.12"}, {"2001.05.1", "2001.05.01"},
      {"2006.12.02", "2006.12.02"}, {"1950.", "1950."},         {"1.1.1965", "1.1.1965"},
      {"", ""},                     {"5.06.", ".06.05"},        {"??", "??"},
  };
  for (const auto& [written, normal] : cases) EXPECT_EQ(normalise_date(written), normal) << written;
}

TEST(PdnTags, StoresTagsWithTheirRules) {
  GameHeader header;
  // The raw line is passed beside the recognised tag. All calls fill the same header, so a later
  // tag of a kind replaces the earlier value.
  auto store = [&](const std::string& line) { store_tag(header, recognise_tag(line), line); };
  store("[Event \"?\"]");
  EXPECT_EQ(header.event, "");
  store("[Event \"Korsain cup\"]");
  EXPECT_EQ(header.event, "Корсайн");
  store("[Site \"?\"]");
  EXPECT_EQ(header.site, "");
  store("[Date \"5.06.2001\"]");
  EXPECT_EQ(header.date, "2001.06.05");
  // Fields are cut to a fixed length: ten characters for the date, eight for the time, three for
  // the mode.
  store("[Date \"2001.05.12 and more\"]");
  EXPECT_EQ(header.date, "2001.05.12");
  store("[Time \"12:05:33.250\"]");
  EXPECT_EQ(header.time, "12:05:33");
  store("[Mode \"tournament\"]");
  EXPECT_EQ(header.mode, "tou");
  // A rating takes the number at the front and ignores what follows; text without a number gives
  // 0.
  store("[Whiterate \"2300 elo\"]");
  EXPECT_EQ(header.whiterate, 2300);
  store("[Blackrate \"strong\"]");
  EXPECT_EQ(header.blackrate, 0);
  store("[Whitetitle \"Гроссмейстер\"]");
  // The title is cut after three characters, not three bytes. These Cyrillic letters take two
  // bytes each in UTF-8, so a cut by bytes would split the second letter.
  EXPECT_EQ(header.whitetitle, "Гро");
}

TEST(PdnTags, ReadsResultValues) {
  const std::pair<const char*, GameResult> cases[] = {
      {"1-0", GameResult::WhiteWon}, {"2:0", GameResult::WhiteWon}, {"1:0", GameResult::WhiteWon},
      {"0:2", GameResult::BlackWon}, {"0-1", GameResult::BlackWon}, {"1-1", GameResult::Draw},
      {"1/2-1/2", GameResult::Draw}, {"1/2 : 1/2", GameResult::Draw}, {"=", GameResult::Draw},
  };
  for (const auto& [value, result] : cases) EXPECT_EQ(result_from_tag_value(value), result) << value;
  // A result followed by more text is no result here: "1-0 (time)" is refused although it starts
  // with a valid one.
  for (const char* unknown : {"?", "*", "", "1-0 (time)"}) EXPECT_FALSE(result_from_tag_value(unknown)) << unknown;
}

// The result is overwritten with blanks instead of being erased, so the text keeps its length and
// offsets into it stay valid. In the first case the blank before "1-0" and its three characters
// make the four spaces expected. Results inside braces or round brackets belong to a comment or a
// variation and are neither returned nor blanked.
TEST(ResultTokens, TakesTheResultOutOfTheMoveTextButNotOutOfComments) {
  struct Case {
    std::string text;
    std::optional<GameResult> result;
    std::string left;
  };
  // One blank is needed per byte, not per letter: twelve Cyrillic letters of two bytes and one
  // space make 25.
  const std::string blanked_words(std::string_view("белые сдались").size(), ' ');
  const Case cases[] = {
      {"1. c3-d4 f6-g5 1-0", GameResult::WhiteWon, "1. c3-d4 f6-g5" + std::string(4, ' ')},
      {"1. c3-d4 {=} f6-g5 0:2", GameResult::BlackWon, "1. c3-d4 {=} f6-g5" + std::string(4, ' ')},
      {"1. c3-d4 (1. e3-f4 1-0) 1/2-1/2", GameResult::Draw, "1. c3-d4 (1. e3-f4 1-0) " + std::string(7, ' ')},
      {"1. c3-d4 белые сдались", GameResult::BlackWon, "1. c3-d4 " + blanked_words},
      {"1. c3-d4 {1-0}", std::nullopt, "1. c3-d4 {1-0}"},
      // Numeric king moves that begin like a result are moves.
      {"1. 1-10 32-27", std::nullopt, "1. 1-10 32-27"},
      {"1. 1-19 2. 2-01", std::nullopt, "1. 1-19 2. 2-01"},
      {"1. 1-10 32-27 1-1", GameResult::Draw, "1. 1-10 32-27" + std::string(4, ' ')},
  };
  for (const Case& c : cases) {
    // The function changes its argument, so it gets a copy and c.text stays intact for the
    // messages.
    std::string text = c.text;
    EXPECT_EQ(take_result_from_move_text(text), c.result) << c.text;
    EXPECT_EQ(text, c.left) << c.text;
  }
}

}  // namespace
}  // namespace velmora
