// Rendering the rich notation view: the title, then every move pair with
// the comments after its half-moves, then the note; the ranges of moves
// and comments are noted as the text is written.
#include "records/rich_view.h"

#include <algorithm>
#include <optional>

#include "records/game_document.h"
#include "records/pdn_tags.h"

namespace velmora {
namespace {

// Two bytes in UTF-8 but one document position; rtf_text searches for these bytes to write the RTF
// form.
constexpr std::string_view kNoBreakSpace = "\u00A0";

// Formats of the document's parts.
constexpr RichFormat kTitleFormat{.colour = 9, .bold = true, .half_points = 22};
constexpr RichFormat kMoveFormat{.colour = 0, .bold = true};
constexpr RichFormat kNoteFormat{.colour = 7, .bold = true};
// A comment, and a comment in braces inside a variation.
constexpr RichFormat kCommentFormat{.colour = 2};

// The style of a variation `depth` levels deep.
RichFormat variation_format(int depth) {
  // Depth 0 is reached when a brace or the last bracket closes outside any variation, and it looks
  // like a plain comment.
  switch (depth) {
    case 0:
    case 1: return RichFormat{.colour = 2};
    case 2: return RichFormat{.colour = 2, .italic = true};
    case 3: return RichFormat{.colour = 3};
    case 4: return RichFormat{.colour = 3, .italic = true};
    case 5: return RichFormat{.colour = 4};
    case 6: return RichFormat{.colour = 4, .italic = true};
    default: return RichFormat{.colour = 8};
  }
}

// Bytes of the UTF-8 character that begins with `lead` (1 for a stray byte).
std::size_t utf8_length(unsigned char lead) {
  // The order of the tests matters: bytes from 0xF8 up fail the first test and get 1 from the
  // second, while continuation bytes fall through to the last line.
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

// UTF-16 units of a UTF-8 text: characters beyond the first plane take two.
int utf16_units(std::string_view utf8) {
  int units = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    // The limit keeps a character cut off at the end of the text from running past it.
    const std::size_t length = std::min(utf8_length(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
    units += length == 4 ? 2 : 1;
    i += length;
  }
  return units;
}

// Appends runs and counts positions.
class DocumentWriter {
 public:
  explicit DocumentWriter(RichDocument& document) : document_(document) {}

  void SetFormat(const RichFormat& format) { format_ = format; }
  const RichFormat& format() const { return format_; }
  int position() const { return document_.length; }

  // Returns the positions the text took.
  int Text(std::string_view utf8) {
    // An empty text must not start a run: it would add a piece that takes no position.
    if (utf8.empty()) return 0;
    std::vector<RichRun>& runs = document_.runs;
    // Text in an unchanged format joins the previous run, so a comment written character by
    // character still ends up as a few long runs. A break always separates runs.
    if (runs.empty() || runs.back().kind != RichRunKind::Text || !(runs.back().format == format_))
      runs.push_back(RichRun{RichRunKind::Text, {}, format_});
    runs.back().text.append(utf8);
    const int units = utf16_units(utf8);
    document_.length += units;
    return units;
  }

  void Break(RichRunKind kind) {
    document_.runs.push_back(RichRun{kind, {}, format_});
    document_.length += 1;
  }

 private:
  RichDocument& document_;
  RichFormat format_;
};

// With White "A", Black "B" and only an event "E" the title is "A - B E". The dash appears as soon
// as one player is known.
std::string title_text(const GameHeader& header) {
  std::string title;
  if (!header.white.empty() || !header.black.empty()) title.append(header.white).append(" - ").append(header.black);
  if (!header.date.empty()) title.append(" ").append(date_for_writing(header.date));
  for (const std::string* tag : {&header.event, &header.round, &header.site})
    if (!tag->empty()) title.append(" ").append(*tag);
  return title;
}

std::string without_spaces(std::string_view text) {
  std::string out;
  for (const char c : text)
    if (c != ' ') out += c;
  return out;
}

bool only_blanks_after(std::string_view text, std::size_t at) {
  return text.find_first_not_of(" \t\r\n", at) == std::string_view::npos;
}

// Writes one stored comment: braces switch to the plain comment style,
// variations go in brackets on new lines, deeper levels indented and in
// the colours of their depth, alternatives at the first level separated
// by commas, annotation codes left out. Every position written remembers
// where in the stored text it came from.
class CommentWriter {
 public:
  CommentWriter(DocumentWriter& out, RenderedComment& rendered) : out_(out), rendered_(rendered) {}

  // An opening bracket at the very start is handled here, with a wider indent than WriteFrom gives
  // at the first level; starting at `i` = 1 keeps it from being written twice. The move format is
  // restored at the end because the caller goes on with plain move text.
  void Write(std::string_view comment) {
    out_.SetFormat(kCommentFormat);
    rendered_.range.begin = out_.position();
    std::size_t i = 0;
    if (!comment.empty() && comment.front() == '(') {
      depth_ = 1;
      Break(1);
      Emit(std::string(kNoBreakSpace) + std::string(kNoBreakSpace) + "[", 1, true);
      out_.SetFormat(variation_format(depth_));
      i = 1;
    }
    while (i < comment.size()) i = WriteFrom(comment, i);
    rendered_.range.end = out_.position();
    out_.SetFormat(kMoveFormat);
  }

 private:
  // Writes what begins at `i`; returns where the next piece begins.
  std::size_t WriteFrom(std::string_view comment, std::size_t i) {
    const char c = comment[i];
    const std::size_t next = i + 1;
    switch (c) {
      // Steps over the '$', the character after it and any further digits: "$12 " continues at the
      // blank. The limit covers a '$' that ends the comment, where `end` starts one past the size.
      // Nothing is written, so the code takes no document positions.
      case '$': {  // an annotation code: not shown
        std::size_t end = next + 1;
        while (end < comment.size() && comment[end] >= '0' && comment[end] <= '9') ++end;
        return std::min(end, comment.size());
      }
      case '{': out_.SetFormat(kCommentFormat); return next;
      case '}': out_.SetFormat(variation_format(depth_)); return next;
      case ';':
        // At the first level a semicolon separates alternatives and shows as a comma; elsewhere it
        // stays as it is.
        Emit(depth_ == 1 ? "," : ";", next, true);
        return next;
      case '(': {
        ++depth_;
        Break(next);
        std::string indent(kNoBreakSpace);
        // Two spaces are added for each level beyond the first: depth 2 is indented by three,
        // depth 3 by five.
        for (int level = 1; level < depth_; ++level) indent.append(kNoBreakSpace).append(kNoBreakSpace);
        Emit(indent + (depth_ == 1 ? "[" : "("), next, true);
        out_.SetFormat(variation_format(depth_));
        return next;
      }
      case ')':
        // A closing bracket with nothing open leaves the switch and is written as an ordinary
        // character, so the depth never goes negative.
        if (depth_ == 0) break;
        --depth_;
        if (depth_ == 0) {
          Emit("]", next, true);
          // The line ends only when nothing but blanks follows, so text after the variation stays
          // on its line.
          if (only_blanks_after(comment, next)) Break(next);
        } else {
          // Returning to the first level writes a semicolon in place of the bracket: "(a(b)c)"
          // shows as "[a", then on a new indented line "(b;c]". The depth is lowered before the
          // bracket and the format after it, so the bracket keeps the inner colour.
          Emit(depth_ == 1 ? ";" : ")", next, true);
        }
        out_.SetFormat(variation_format(depth_));
        return next;
      case '\r':
      // A stored line end becomes a blank, not a break; "\r\n" gives two blanks.
      case '\n':
      case '\t':
        Emit(" ", next, true);
        return next;
      default: break;
    }
    // Copies a whole UTF-8 character, since writing single bytes would count each of them as a
    // position.
    const std::size_t length = std::min(utf8_length(static_cast<unsigned char>(c)), comment.size() - i);
    Emit(comment.substr(i, length), i + length, c == ' ');
    return i + length;
  }

  // `separator`: the text separates words (blanks, brackets, commas): a
  // click selects the words between them.
  void Emit(std::string_view text, std::size_t source_end, bool separator) {
    // Keeps `source_ends` and `blank` at one entry per document position, as Break does for
    // breaks, so an offset from range.begin indexes both. The opening "[" with its two spaces adds
    // three entries with the same source end, and a four-byte character adds two.
    const int units = out_.Text(text);
    for (int u = 0; u < units; ++u) {
      rendered_.source_ends.push_back(static_cast<int>(source_end));
      rendered_.blank.push_back(separator);
    }
  }

  void Break(std::size_t source_end) {
    out_.Break(RichRunKind::LineBreak);
    rendered_.source_ends.push_back(static_cast<int>(source_end));
    rendered_.blank.push_back(true);
  }

  DocumentWriter& out_;
  RenderedComment& rendered_;
  int depth_ = 0;
};

// Writes one document from front to back; the ranges are taken from the running position, so the
// order of the calls is the layout of the document.
class ViewRenderer {
 public:
  ViewRenderer(const GameRecord& record, RichDocument& document) : record_(record), document_(document), out_(document) {}

  void Render() {
    WriteTitle();
    WriteComment(0);
    // Bounds the pairs by the full-move limit, whatever count the record holds.
    const int last = std::min(record_.recorded_moves, kMaxFullMoves);
    for (int i = 1; i <= last; ++i) WritePair(i);
    if (!record_.header.note.empty()) {
      out_.SetFormat(kNoteFormat);
      out_.Text("(" + record_.header.note + ") ");
    }
    // Has to follow the pairs, because it reads the ranges they filled.
    document_.last_index = LastIndex();
  }

 private:
  void WriteTitle() {
    out_.SetFormat(kTitleFormat);
    document_.move_ranges[0].begin = out_.position();
    out_.Text(title_text(record_.header));
    out_.Break(RichRunKind::LineBreak);
    out_.Text(" " + std::string(result_token(record_.header.result)));
    // The title's range takes in the line break and the result, but not the two breaks that set
    // off the moves.
    document_.move_ranges[0].end = out_.position();
    out_.SetFormat(kMoveFormat);
    out_.Break(RichRunKind::ParagraphBreak);
    out_.Break(RichRunKind::LineBreak);
  }

  void WritePair(int i) {
    std::string white = without_spaces(move_text_of(record_, i, kWhite));
    const std::string black = without_spaces(move_text_of(record_, i, kBlack));
    if (!white.empty()) {
      // The move number is written before the half-move's range begins, so a position on it is not
      // inside the move.
      out_.Text(std::to_string(i) + ".");
    } else if (i == 1) {
      // Black began: White's place holds the move number.
      out_.Text("..");
      // This text gives half-move 1 a range of its own and lets the comment stored in slot 0
      // follow it. The line then reads "..1. " before Black's move.
      white = "1.";
    }
    WriteHalfMove(half_move_number(i, kWhite), white);
    WriteHalfMove(half_move_number(i, kBlack), black);
  }

  void WriteHalfMove(int half_move, const std::string& text) {
    // A missing half-move keeps an empty range, which LastIndex depends on, and its comment is not
    // written. The limit is tested before the half-move is used as an index below.
    if (text.empty() || half_move > kRichHalfMoves) return;
    const bool marked = record_.header.diagram_marks[static_cast<std::size_t>(half_move)] != 0;
    RichFormat format = kMoveFormat;
    format.underline = marked;
    out_.SetFormat(format);
    TextRange& range = document_.move_ranges[static_cast<std::size_t>(half_move)];
    range.begin = out_.position();
    out_.Text(text);
    range.end = out_.position();
    out_.SetFormat(kMoveFormat);
    // Written after the range is closed and in the plain move format, so neither the range nor a
    // diagram mark's underline reaches the blank.
    out_.Text(" ");
    WriteComment(half_move);
  }

  void WriteComment(int half_move) {
    const int slot = comment_slot_of_half_move(record_, half_move);
    if (slot < 0) return;
    const std::string& comment = comment_of(record_, slot);
    if (comment.empty()) return;
    // Indexed by the view's half-move, while `slot` indexes the record; the two differ by one when
    // Black began.
    RenderedComment& rendered = document_.comments[static_cast<std::size_t>(half_move)];
    rendered.slot = slot;
    CommentWriter(out_, rendered).Write(comment);
    // A variation ends its own line; anything else is followed by a blank.
    if (document_.runs.back().kind == RichRunKind::Text) out_.Text(" ");
  }

  int LastIndex() const {
    // Searches from the end for the last half-move that was written: if that is 5 the result is 6,
    // and with no moves it is 1, the start.
    for (int h = kRichHalfMoves; h >= 1; --h)
      if (!document_.move_ranges[static_cast<std::size_t>(h)].empty()) return h + 1;
    return 1;
  }

  const GameRecord& record_;
  RichDocument& document_;
  DocumentWriter out_;
};

// --- RTF ------------------------------------------------------------------------

constexpr std::string_view kRtfStart =
    "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\froman\\fcharset204\\fprq2{\\*\\panose 02020603050405020304}Arial;}"
    "{\\f1\\fswiss\\fcharset204\\fprq2{\\*\\panose 020b0604020202020204}Arial;}}{\\colortbl;";

std::string format_words(const RichFormat& format) {
  std::string words = "\\cf" + std::to_string(format.colour) + "\\fs" + std::to_string(format.half_points);
  words += format.bold ? "\\b" : "\\b0";
  words += format.italic ? "\\i" : "\\i0";
  words += format.underline ? "\\ulw" : "\\ulw0";
  return words + " ";
}

// Only the pieces between no-break spaces go through rtf_escaped; "\~" is added outside it so that
// its backslash stays a control character.
std::string rtf_text(std::string_view utf8) {
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = utf8.find(kNoBreakSpace); at != std::string_view::npos; at = utf8.find(kNoBreakSpace, from)) {
    out += rtf_escaped(utf8.substr(from, at - from)) + "\\~";
    from = at + kNoBreakSpace.size();
  }
  return out + rtf_escaped(utf8.substr(from));
}

}  // namespace

// Both ends are checked: the title of a game Black began gives -1, and so does a half-move beyond
// the last slot.
int comment_slot_of_half_move(const GameRecord& record, int half_move) {
  const int slot = began_with_black(record) ? half_move - 1 : half_move;
  return slot >= 0 && slot < kCommentSlots ? slot : -1;
}

RichDocument render_rich_view(const GameRecord& record) {
  RichDocument document;
  ViewRenderer(record, document).Render();
  return document;
}

// Both kinds of break give one "\n", matching the single position each takes. Byte offsets still
// differ from document positions wherever the text is not ASCII.
std::string rich_document_text(const RichDocument& document) {
  std::string text;
  for (const RichRun& run : document.runs) text += run.kind == RichRunKind::Text ? run.text : "\n";
  return text;
}

std::string rich_document_rtf(const RichDocument& document) {
  std::string rtf(kRtfStart);
  // Starts at 1 because the lone semicolon at the end of kRtfStart is already entry 0, the default
  // colour.
  for (std::size_t c = 1; c < kRichColours.size(); ++c) {
    const RichColour& colour = kRichColours[c];
    rtf += "\\red" + std::to_string(colour.red) + "\\green" + std::to_string(colour.green) + "\\blue" +
           std::to_string(colour.blue) + ";";
  }
  rtf += "}\r\n\\pard\\li2\\f1\\cgrid ";
  // Empty at first, so the first text run always writes its format. Breaks leave it alone, since
  // RTF carries character formatting across \line and \par.
  std::optional<RichFormat> written;
  for (const RichRun& run : document.runs) {
    switch (run.kind) {
      case RichRunKind::Text:
        if (written != run.format) rtf += format_words(run.format);
        written = run.format;
        rtf += rtf_text(run.text);
        break;
      case RichRunKind::LineBreak: rtf += "\\line "; break;
      case RichRunKind::ParagraphBreak: rtf += "\\par\r\n"; break;
    }
  }
  // The brace closes the group opened at the start of kRtfStart.
  return rtf + "\\par }";
}

}  // namespace velmora
