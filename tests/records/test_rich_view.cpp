/*
 * Checks the formatted view of a game: its text, its colours, and the positions shown when the
 * user clicks a word or presses a button. A game is read into a GameReading, and render_rich_view
 * turns its record into a document of formatted runs with a range for each move and comment. A
 * click or button yields a RichViewState, and show_view_index turns that state into board squares,
 * side to move, highlight and memo text. Ranges count characters and not bytes, so the helpers
 * first split the UTF-8 text. View index 1 is the start and index n + 1 the position after
 * half-move n.
 */
#include "records/rich_view.h"

#include <gtest/gtest.h>

#include "support/game_reading.h"

namespace velmora {
namespace {

using testing::GameReading;

// The document's text, one string per position (the games here have no
// characters beyond the first plane).
std::vector<std::string> Characters(const RichDocument& document) {
  const std::string text = rich_document_text(document);
  std::vector<std::string> characters;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    // The lead byte tells the length: E0 and above means three bytes, C0 and above two, anything
    // lower one. A no-break space is C2 A0, two bytes but one position. A four-byte character
    // would be cut wrongly here.
    const std::size_t length = lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    characters.push_back(text.substr(i, length));
    i += length;
  }
  // The document's own length has to agree with this count, or every range taken from it would be
  // off.
  EXPECT_EQ(static_cast<int>(characters.size()), document.length);
  return characters;
}

std::string TextOf(const RichDocument& document, const TextRange& range) {
  const std::vector<std::string> characters = Characters(document);
  std::string text;
  // The end of a range is exclusive, and a range that runs past the text is cut short instead of
  // reading outside the vector.
  for (int p = range.begin; p < range.end && p < static_cast<int>(characters.size()); ++p)
    text += characters[static_cast<std::size_t>(p)];
  return text;
}

// The position of the first occurrence of `word` (ASCII) at or after `from`.
int PositionOf(const RichDocument& document, const std::string& word, int from = 0) {
  const std::vector<std::string> characters = Characters(document);
  for (int p = from; p + static_cast<int>(word.size()) <= static_cast<int>(characters.size()); ++p) {
    std::string here;
    // Joins as many positions as the word has bytes, which is right only while each character of
    // the word is one byte long.
    for (std::size_t k = 0; k < word.size(); ++k) here += characters[static_cast<std::size_t>(p) + k];
    if (here == word) return p;
  }
  // A missing word fails the test but still returns 0, so later checks may fail as a consequence.
  ADD_FAILURE() << word;
  return 0;
}

// The position at the end of a game's main line, read from its own text.
BoardSquares FinalSquaresOf(const std::string& game) {
  // Uses a reading of its own, so the tables of the calling test aren't changed.
  GameReading reading;
  reading.Read(game);
  return reading.tables->position(kGamePly).Squares();
}

// The variations follow half-move 2, f6-g5, so they form comments[2], and "good" after the first
// move is comments[1]. The main line has four half-moves.
constexpr const char* kVariationGame =
    "[White \"Ivanov\"]\n[Black \"Petrov\"]\n[Event \"Cup\"]\n[Date \"2024.01.05\"]\n[Result \"1-0\"]\n"
    "1. c3-d4 {good} f6-g5 (1... b6-a5 {quiet}; 1... h6-g5 2. g3-f4) 2. b2-c3 b6-a5 1-0\n";

TEST(RichView, AGameBlackBeganShowsTwoDotsAndTheFirstMoveNumber) {
  GameReading reading;
  reading.Read("[FEN \"B:W18,29:B15\"]\n1... e5:c3 2. a1-b2 *\n");
  const RichDocument document = render_rich_view(reading.record);
  const std::string text = rich_document_text(document);
  EXPECT_NE(text.find("..1. e5:c3 2.a1-b2 "), std::string::npos) << text;
  // White's missing first move still takes half-move 1, whose range covers just the number.
  // Black's e5:c3 is therefore half-move 2 and a1-b2 half-move 3, which makes the last index 3 + 1
  // = 4.
  EXPECT_EQ(TextOf(document, document.move_ranges[1]), "1.");
  EXPECT_EQ(TextOf(document, document.move_ranges[2]), "e5:c3");
  EXPECT_EQ(TextOf(document, document.move_ranges[3]), "a1-b2");
  EXPECT_EQ(document.last_index, 4);
}

TEST(RichView, TheTitleNamesThePlayersTheEventAndTheResult) {
  GameReading reading;
  reading.Read(kVariationGame);
  const RichDocument document = render_rich_view(reading.record);
  // Range 0 belongs to the title, so move ranges can be used with the half-move number directly.
  // The size is in half points: 22 means 11 points.
  EXPECT_EQ(TextOf(document, document.move_ranges[0]), "Ivanov - Petrov 2024.01.05 Cup\n 1-0");
  ASSERT_FALSE(document.runs.empty());
  EXPECT_EQ(document.runs.front().format, (RichFormat{.colour = 9, .bold = true, .half_points = 22}));
}

TEST(RichView, TwoAlternativesStandInBracketsWithAComma) {
  GameReading reading;
  reading.Read(kVariationGame);
  const RichDocument document = render_rich_view(reading.record);
  const RenderedComment& variation = document.comments[2];
  // The braces around "quiet" disappear and the semicolon between the alternatives becomes a
  // comma. The two no-break spaces are the indent of a first-level variation and count as
  // positions too.
  EXPECT_EQ(TextOf(document, variation.range), "\n\u00A0\u00A0[1... b6-a5 quiet, 1... h6-g5 2. g3-f4]\n");
  EXPECT_EQ(TextOf(document, document.comments[1].range), "good");
  EXPECT_EQ(TextOf(document, document.move_ranges[3]), "b2-c3");
}

TEST(RichView, DeeperVariationsAreIndentedInTheColoursOfTheirDepth) {
  GameReading reading;
  reading.Read("[Event \"x\"]\n1. c3-d4 f6-g5 (1... b6-a5 2. g3-f4 (2. d4-c5) b6-a5) 2. b2-c3 *\n");
  const RichDocument document = render_rich_view(reading.record);
  // The nested variation is indented by three no-break spaces instead of two, and its closing
  // bracket is shown as a semicolon before the parent line goes on.
  EXPECT_EQ(TextOf(document, document.comments[2].range),
            "\n\u00A0\u00A0[1... b6-a5 2. g3-f4 \n\u00A0\u00A0\u00A0(2. d4-c5; b6-a5]\n");
  bool italic_second_level = false;
  for (const RichRun& run : document.runs)
    if (run.text.find("d4-c5") != std::string::npos) italic_second_level = run.format.italic && run.format.colour == 2;
  EXPECT_TRUE(italic_second_level);
}

TEST(RichView, AnnotationCodesAreNotShown) {
  GameReading reading;
  reading.Read("[Event \"x\"]\n1. c3-d4 {strong $14 move} f6-g5 *\n");
  const RichDocument document = render_rich_view(reading.record);
  // Only the code itself is dropped. The blanks on either side of it stay, which leaves two in a
  // row.
  EXPECT_EQ(TextOf(document, document.comments[1].range), "strong  move");
}

TEST(RichView, AClickOnAMainLineMoveShowsThePositionAfterIt) {
  GameReading reading;
  reading.Read(kVariationGame);
  const RichDocument document = render_rich_view(reading.record);
  // Clicks two characters into the word to show that any position inside a move selects all of it.
  // The move b2-c3 is half-move 3, so the index is 4.
  const RichViewState state = click_rich_view(document, PositionOf(document, "b2-c3") + 2);
  EXPECT_EQ(state.index, 4);
  const RichViewShown shown = show_view_index(document, reading.record, state, *reading.tables, Notation::Chess);
  EXPECT_EQ(shown.squares, FinalSquaresOf("1. c3-d4 f6-g5 2. b2-c3 *\n"));
  EXPECT_EQ(shown.side_to_move, kBlack);
  EXPECT_EQ(shown.highlight, document.move_ranges[3]);
  EXPECT_EQ(shown.memo, "");  // no comment after the move: the memo hides
}

TEST(RichView, AClickInAVariationReplaysItUpToTheWordClicked) {
  GameReading reading;
  reading.Read(kVariationGame);
  const RichDocument document = render_rich_view(reading.record);
  const int variation = document.comments[2].range.begin;
  struct Case {
    std::string word;
    std::string line;
    int side;
  };
  // A click on a comment word such as "quiet" replays the moves in front of it, so it shows the
  // same board as a click on b6-a5. The side is the one to move after the last replayed move:
  // white after a black move, black after g3-f4.
  const Case cases[] = {
      {"b6-a5", "1. c3-d4 b6-a5 *\n", kWhite},
      {"quiet", "1. c3-d4 b6-a5 *\n", kWhite},
      // The comma starts the second alternative from the variation's start.
      {"h6-g5", "1. c3-d4 h6-g5 *\n", kWhite},
      {"g3-f4", "1. c3-d4 h6-g5 2. g3-f4 *\n", kBlack},
  };
  for (const Case& c : cases) {
    const int at = PositionOf(document, c.word, variation);
    const RichViewState state = click_rich_view(document, at + 1);
    // A negative index marks a variation. It hangs on half-move 2, whose main-line index is 3, and
    // so becomes -3; which word was clicked is kept in state.word.
    EXPECT_EQ(state.index, -3) << c.word;
    EXPECT_EQ(TextOf(document, state.word), c.word);
    const RichViewShown shown = show_view_index(document, reading.record, state, *reading.tables, Notation::Chess);
    EXPECT_EQ(shown.squares, FinalSquaresOf(c.line)) << c.word;
    EXPECT_EQ(shown.side_to_move, c.side) << c.word;
    EXPECT_EQ(shown.highlight, state.word);
    // The memo shows the whole stored comment of the half-move, not just the part that was
    // clicked.
    EXPECT_EQ(shown.memo, comment_of(reading.record, 2));
  }
  // The game's own position is not touched by the replay.
  EXPECT_EQ(reading.tables->position(kGamePly).Squares(), FinalSquaresOf(kVariationGame));
}

TEST(RichView, ANestedVariationReplacesTheLastMoveOfItsParent) {
  GameReading reading;
  reading.Read("[Event \"x\"]\n1. c3-d4 f6-g5 (1... b6-a5 2. g3-f4 (2. d4-c5) b6-c5) 2. b2-c3 *\n");
  const RichDocument document = render_rich_view(reading.record);
  const int variation = document.comments[2].range.begin;
  // The nested d4-c5 is an alternative to g3-f4, so g3-f4 has to be taken back before it is
  // played.
  const RichViewState inner = click_rich_view(document, PositionOf(document, "d4-c5", variation));
  EXPECT_EQ(show_view_index(document, reading.record, inner, *reading.tables, Notation::Chess).squares,
            FinalSquaresOf("1. c3-d4 b6-a5 2. d4-c5 *\n"));
  // A word after the closing bracket belongs to the parent line again, so g3-f4 counts and d4-c5
  // doesn't.
  const RichViewState after = click_rich_view(document, PositionOf(document, "b6-c5", variation));
  EXPECT_EQ(show_view_index(document, reading.record, after, *reading.tables, Notation::Chess).squares,
            FinalSquaresOf("1. c3-d4 b6-a5 2. g3-f4 b6-c5 *\n"));
}

TEST(RichView, TheButtonsStepWithinTheRecordedHalfMoves) {
  // The two games have four and three half-moves, so one ends on a black move and one on a white
  // move. Their last indexes are 5 and 4.
  for (const char* game : {"[Event \"x\"]\n1. c3-d4 f6-g5 2. b2-c3 g7-f6 *\n", "[Event \"x\"]\n1. c3-d4 f6-g5 2. b2-c3 *\n"}) {
    GameReading reading;
    reading.Read(game);
    const RichDocument document = render_rich_view(reading.record);
    const int last = static_cast<int>(reading.MoveTexts().size()) + 1;
    EXPECT_EQ(document.last_index, last) << game;
    const RichViewState end = press_rich_button(document, RichViewState{}, RichButton::Last);
    EXPECT_EQ(end.index, last);
    EXPECT_EQ(press_rich_button(document, end, RichButton::ForwardOne).index, last);
    // Steps are held within 1 and the last index: five forward from the start ends at the last
    // one, and five back from the end stops at 1 and not at 0.
    EXPECT_EQ(press_rich_button(document, RichViewState{}, RichButton::ForwardFive).index, last);
    EXPECT_EQ(show_view_index(document, reading.record, end, *reading.tables, Notation::Chess).squares,
              FinalSquaresOf(game));
    EXPECT_EQ(press_rich_button(document, end, RichButton::BackOne).index, last - 1);
    EXPECT_EQ(press_rich_button(document, end, RichButton::BackFive).index, 1);
    EXPECT_EQ(press_rich_button(document, end, RichButton::First).index, 1);
    // From inside a variation the buttons step from its half-move.
    EXPECT_EQ(press_rich_button(document, RichViewState{.index = -3, .word = {}, .replay_length = 0}, RichButton::ForwardOne).index, 4);
  }
}

TEST(RichView, TheStartShowsTheGamesFirstPositionAndTheTextBeforeTheFirstMove) {
  GameReading reading;
  reading.Read("[FEN \"B:W18,29:B15\"]\n{opening} 1... e5:c3 2. a1-b2 *\n");
  const RichDocument document = render_rich_view(reading.record);
  // In a game Black began the text before the first move follows the "1.".
  EXPECT_EQ(TextOf(document, document.comments[1].range), "opening");
  // Index 2 is the position after half-move 1, which is White's missing move, so it shows the same
  // board as the start. The memo keeps the braces that the rendered text leaves out.
  for (const int index : {1, 2}) {
    const RichViewShown shown =
        show_view_index(document, reading.record, RichViewState{.index = index, .word = {}, .replay_length = 0}, *reading.tables, Notation::Chess);
    EXPECT_EQ(shown.side_to_move, kBlack);
    EXPECT_EQ(shown.memo, "{opening}");
    EXPECT_EQ(shown.squares, *stored_position(reading.record, 1, kBlack));
  }
}

TEST(RichView, TheRtfFormHasTheColourTableAndTheFormats) {
  GameReading reading;
  reading.Read(kVariationGame);
  // The note is set in the header before rendering and contains braces, which delimit groups in
  // RTF and have to be escaped, or they would upset the structure of the output.
  reading.record.header.note = "a {note}";
  const std::string rtf = rich_document_rtf(render_rich_view(reading.record));
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl", 0), 0u);
  // The empty entry before the first colour is RTF's automatic colour, so the colours listed count
  // from 1, matching the numbers after \cf.
  EXPECT_NE(rtf.find("{\\colortbl;\\red101\\green60\\blue3;\\red101\\green60\\blue3;\\red0\\green128\\blue0;"),
            std::string::npos);
  // The run's format appears directly as control words: colour 9 as \cf9 and 22 half points as
  // \fs22. The line break inside the title becomes \line, and no-break spaces become \~ in the
  // variation below.
  EXPECT_NE(rtf.find("\\cf9\\fs22\\b\\i0\\ulw0 Ivanov - Petrov 2024.01.05 Cup\\line  1-0\\par"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\line \\cf2\\fs20\\b0\\i0\\ulw0 \\~\\~[1... b6-a5 quiet, "), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("(a \\{note\\}) "), std::string::npos);
  // Checks the last six characters, so the document has to close its outer group with nothing
  // after it.
  EXPECT_EQ(rtf.substr(rtf.size() - 6), "\\par }");
}

}  // namespace
}  // namespace velmora
