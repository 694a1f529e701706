#include "records/game_document.h"

#include <algorithm>
#include <cstdio>

#include "records/capture_route.h"
#include "records/comment_slots.h"
#include "records/pdn_tags.h"
#include "shell/write_fully.h"

namespace velmora {
namespace {

// Colour 1 black (the text), colour 2 blue (comments inside variations).
constexpr std::string_view kDocumentStart =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
    "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;}\r\n";
// RTF's \fs counts half-points, so 28 means 14 points. The space that ends a style closes its last
// control word and is not shown.
constexpr std::string_view kHeaderStyle = "\\pard\\f0\\fs28\\b\\cf1 ";  // 14 points, bold
constexpr std::string_view kMoveStyle = "\\b0\\fs24\\cf1 ";             // 12 points
constexpr std::string_view kLineBreak = "\\line ";
constexpr std::string_view kParagraph = "\\par\r\n";

// Returns plain text, which the caller has to escape. Each part brings its own leading space, so
// an absent tag leaves no gap, and an unknown result is left out rather than typed as "*".
std::string header_line(const GameHeader& header) {
  std::string line;
  if (!header.white.empty()) line.append(" ").append(header.white).append(" - ").append(header.black);
  if (!header.event.empty()) line.append(" ").append(header.event);
  if (!header.site.empty()) line.append(" ").append(header.site);
  if (!header.date.empty()) line.append(" ").append(date_for_writing(header.date));
  if (header.result != GameResult::Unknown) line.append("  ").append(result_token(header.result));
  return line;
}

void append_code_point(std::string& out, std::uint32_t code) {
  auto unit = [&](std::uint32_t value) {
    out += "\\u" + std::to_string(static_cast<std::int16_t>(static_cast<std::uint16_t>(value))) + "?";
  };
  if (code <= 0xFFFF) {
    unit(code);
  } else {
    code -= 0x10000;
    unit(0xD800 + (code >> 10));
    unit(0xDC00 + (code & 0x3FF));
  }
}

// PNG stores its numbers with the high byte first. The caller must make sure that at + 4 bytes are
// there.
std::uint32_t read_png_dimension(std::string_view png, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(png[at + i]);
  return value;
}

// An embedded PNG picture; nothing for bytes that are no PNG.
std::string picture_group(std::string_view png) {
  constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
  // The width lies at byte 16 and the height at byte 20, so 24 bytes are the least that both reads
  // below need.
  if (png.size() < 24 || png.substr(0, kSignature.size()) != kSignature) return {};
  const std::uint32_t width = read_png_dimension(png, 16);
  const std::uint32_t height = read_png_dimension(png, 20);
  // An inch has 1440 twips, so 15 per pixel shows the picture at 96 pixels an inch: 400 pixels
  // become 6000 twips.
  constexpr std::uint32_t kTwipsPerPixel = 15;
  std::string group = "{\\pict\\pngblip\\picw" + std::to_string(width) + "\\pich" + std::to_string(height) +
                      "\\picwgoal" + std::to_string(width * kTwipsPerPixel) + "\\pichgoal" +
                      std::to_string(height * kTwipsPerPixel) + "\r\n";
  constexpr char kHex[] = "0123456789abcdef";
  for (std::size_t i = 0; i < png.size(); ++i) {
    group += kHex[static_cast<unsigned char>(png[i]) >> 4];
    group += kHex[static_cast<unsigned char>(png[i]) & 0xF];
    // A line break after every 64 bytes, that is 128 hex digits; RTF readers skip line breaks
    // inside picture data.
    if (i % 64 == 63) group += "\r\n";
  }
  return group + "}";
}

// A comment as the document shows it: ";" and braces dropped, variations
// in square brackets with alternatives separated by "; ", deeper levels on
// new lines, and comments inside a variation in blue.
std::string typed_comment(std::string_view comment) {
  if (!comment.empty() && comment.front() == ';') comment.remove_prefix(1);
  std::string out;
  std::string plain;  // text waiting to be escaped
  // Has to run before any control word is added to out, or the waiting text would land behind it.
  auto flush = [&] {
    out += rtf_escaped(plain);
    plain.clear();
  };
  int depth = 0;
  bool first_variation = true;
  for (std::size_t i = 0; i < comment.size(); ++i) {
    const char c = comment[i];
    // A ")" with no open variation is ordinary text, so depth can't fall below zero.
    if (c != '{' && c != '}' && c != '(' && !(c == ')' && depth > 0)) {
      plain += c;
      continue;
    }
    flush();
    if (c == '{' || c == '}') {
      // Braces themselves are never typed. Inside a variation they switch to blue and back to
      // black; outside one they leave no trace.
      if (depth > 0) out += c == '{' ? "\\cf2 " : "\\cf1 ";
    } else if (c == '(') {
      if (depth == 0) {
        // The first variation opens the bracket; later ones go on new lines in it.
        out += first_variation && i < 4 ? "[" : std::string(kLineBreak) + " ";
        first_variation = false;
      } else {
        out += std::string(kLineBreak) + "(";
      }
      ++depth;
    } else if (--depth > 0) {
      out += ")";
    } else {
      // Looks ahead for another "(" to choose between a separator and the closing bracket:
      // "(a)(b)" types "[a; " first, then b on a new line followed by "] ".
      out += comment.find('(', i + 1) != std::string_view::npos ? "; " : "] ";
    }
  }
  flush();
  return out;
}

}  // namespace

std::string rtf_escaped(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += kLineBreak;
    } else if (c == '\r') {
      // Dropped so that a "\r\n" pair gives one line break, made by its "\n".
      continue;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
      std::uint32_t code = length == 1 ? c : c & (0xFF >> (length + 1));
      for (std::size_t k = 1; k < length; ++k) {
        if (i + k >= utf8.size()) break;
        code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
      }
      // A continuation byte without a lead byte has length 1 here and is shown as the replacement
      // character U+FFFD.
      append_code_point(out, length == 1 ? 0xFFFD : code);
      i += length - 1;
    }
  }
  return out;
}

std::string game_document_rtf(const GameRecord& record, const BoardPicture& picture) {
  return rtf_document(game_document_body(record, picture));
}

std::string rtf_document(std::string_view body) {
  std::string rtf(kDocumentStart);
  rtf.append(body);
  return rtf + std::string(rtf_document_end());
}

std::string_view rtf_document_start() { return kDocumentStart; }
std::string_view rtf_document_end() { return "}"; }

std::string game_document_body(const GameRecord& record, const BoardPicture& picture) {
  const GameHeader& header = record.header;
  std::string rtf;
  rtf += std::string(kHeaderStyle) + rtf_escaped(header_line(header)) + std::string(kParagraph);
  rtf += kMoveStyle;
  auto add_picture = [&](const BoardSquares& squares, int side) {
    // Without a picture source, or when the source returns no PNG, the text goes on without a gap.
    if (!picture) return;
    const std::string group = picture_group(picture(squares, side));
    if (!group.empty()) rtf += group + std::string(kParagraph);
  };
  if (!header.fen.empty()) {
    const FenResult start = fen_to_position(header.fen);
    // A start position that can't be parsed costs only its picture; the moves are still typed.
    if (start.ok) add_picture(start.position.Squares(), start.side);
  }
  const int last = std::min(record.npxoda, kMaxFullMoves);
  for (int k = 1; k <= last; ++k) {
    rtf += std::to_string(k) + ".";
    for (const int side : {kWhite, kBlack}) {
      const std::string_view text = move_text_of(record, k, side);
      // A blank half-move is passed over with its comment and diagram, but the move number is
      // already typed.
      if (is_blank_move_text(text)) continue;
      rtf += rtf_escaped(move_text_core(text)) + " ";
      const int half_move = half_move_number(k, side);
      const std::string& comment = comment_of(record, comment_slot_of(record, k, side));
      if (!comment.empty()) rtf += typed_comment(comment) + " ";
      if (half_move < kCommentSlots && record.header.diagram_marks[static_cast<std::size_t>(half_move)] != 0) {
        // The board after a move is stored as the position before the next one: White's move k
        // leads to Black's half of pair k, Black's move k to White's half of pair k + 1. The other
        // side is then to move, hence -side below.
        const BoardSquares* after = side == kWhite ? stored_position(record, k, kBlack) : stored_position(record, k + 1, kWhite);
        if (after != nullptr) {
          rtf += kParagraph;
          add_picture(*after, -side);
        }
      }
    }
  }
  if (!header.note.empty()) rtf.append("(").append(rtf_escaped(header.note)).append(")");
  rtf += std::string(kParagraph) + std::string(kParagraph);
  return rtf;
}

bool write_game_document(const std::filesystem::path& file, const GameRecord& record, const BoardPicture& picture,
                         std::string& error, SymbolicLinks links) {
  return write_whole_file(document_file_name(file), game_document_rtf(record, picture), error, links);
}

bool write_game_document(const std::filesystem::path& file, const GameRecord& record, const BoardPicture& picture,
                         std::string& error) {
  return write_game_document(file, record, picture, error, SymbolicLinks::Refuse);
}

std::filesystem::path document_file_name(std::filesystem::path file) { return file.replace_extension(".doc"); }

std::string_view document_paragraph() { return kParagraph; }

}  // namespace velmora
