// The rich notation view: the whole game as formatted text (a title with
// the players, the event and the result, then the moves with their
// comments and variations in the colours of their depth), the exact
// character ranges of every move and comment, and stepping through the
// game in it: the seven buttons, a click on a move, a click on a word of a
// variation (which replays the variation's moves up to that word).
//
// Positions in the document count UTF-16 code units, as text components
// count them; every break (line or paragraph) is one position.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "records/game_record.h"
#include "records/notation.h"
#include "rules/worker_tables.h"

namespace velmora {

// --- The document ---------------------------------------------------------------

// The document's colour table, numbered 1..9 as the RTF form numbers it;
// colour 0 is the text's default (black).
struct RichColour {
  int red = 0;
  int green = 0;
  int blue = 0;
  bool operator==(const RichColour&) const = default;
};
inline constexpr std::array<RichColour, 10> kRichColours = {{{0, 0, 0},
                                                               {101, 60, 3},
                                                               {101, 60, 3},
                                                               {0, 128, 0},
                                                               {128, 0, 128},
                                                               {158, 0, 0},
                                                               {128, 0, 255},
                                                               {20, 9, 121},
                                                               {88, 0, 255},
                                                               {95, 45, 0}}};

struct RichFormat {
  int colour = 0;  // index into kRichColours
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int half_points = 20;  // the font size in half points: 10 pt
  bool operator==(const RichFormat&) const = default;
};

enum class RichRunKind { Text, LineBreak, ParagraphBreak };

// One piece of the document: text in one format, or a break.
struct RichRun {
  RichRunKind kind = RichRunKind::Text;
  std::string text;  // UTF-8; a non-breaking space stands for RTF's "\~"
  RichFormat format;
};

// A range of document positions [begin, end).
struct TextRange {
  int begin = 0;
  int end = 0;
  bool empty() const { return end <= begin; }
  bool contains(int position) const { return position >= begin && position < end; }
  bool operator==(const TextRange&) const = default;
};

// The half-moves of the view are numbered by move pairs: White's move k
// is half-move 2k - 1 and Black's 2k, also in a game that began with
// Black (whose half-move 1 is the ".." before Black's first move).
// Half-move 0 is the title.
inline constexpr int kRichHalfMoves = kMaxHalfMoves;

// A comment as written in the document: its range, and for every position
// in it where in the stored comment text the character's source ends and
// whether it separates words (a blank, a break, a bracket, a comma).
struct RenderedComment {
  int slot = -1;  // the comment slot of the record; -1 for none
  TextRange range;
  std::vector<int> source_ends;
  std::vector<bool> blank;
};

struct RichDocument {
  std::vector<RichRun> runs;
  int length = 0;  // positions in the whole document
  // Index h: half-move h (0: the title line).
  std::array<TextRange, kRichHalfMoves + 1> move_ranges{};
  std::array<RenderedComment, kRichHalfMoves + 1> comments{};
  // The view index after the last recorded half-move: the last button's stop.
  int last_index = 1;
};

// render_rich_view: the document of the game in the record.
RichDocument render_rich_view(const GameRecord& record);

// The document's text without formats, breaks as "\n" (UTF-8).
std::string rich_document_text(const RichDocument& document);

// The document in the RTF form the view loads: the font and colour tables,
// then the runs with their formats.
std::string rich_document_rtf(const RichDocument& document);

// The comment slot that holds the comment after view half-move h: h itself
// in a game White began, h - 1 in one Black began (the reader numbers the
// half-moves as they were played). -1 when there is none.
int comment_slot_of_half_move(const GameRecord& record, int half_move);

// --- Stepping through the game ------------------------------------------------

// The view index: 1 + h after half-move h (1 is the start); -(1 + h) for a
// place inside the comment or variation after half-move h.
struct RichViewState {
  int index = 1;
  // Inside a comment: the selected word, and the length of the stored
  // comment text that is replayed (up to the end of that word).
  TextRange word{};
  int replay_length = 0;
};

enum class RichButton { First = 1, BackFive = 2, BackOne = 3, ForwardOne = 4, ForwardFive = 5, Last = 6 };

// The state after one of the first six buttons (the seventh closes the view).
RichViewState press_rich_button(const RichDocument& document, const RichViewState& state, RichButton button);

// note_richMouseDown: the state after a click at document position
// `position`: on a move, the position after it; inside a comment, the word
// clicked. `index` 0 when the click hit neither (nothing changes).
RichViewState click_rich_view(const RichDocument& document, int position);

// What show_view_index shows for a state.
struct RichViewShown {
  TextRange highlight;
  std::string memo;  // the comment of the half-move shown; empty: hide the memo
  BoardSquares squares{};
  int side_to_move = kWhite;
};

// show_view_index. Replaying a variation uses the scratch plies of
// `tables`; the game's own ply is left alone.
RichViewShown show_view_index(const RichDocument& document, const GameRecord& record, const RichViewState& state,
                              WorkerTables& tables, Notation notation);

}  // namespace velmora
