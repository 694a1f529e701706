#include "gamesdb/db_game_writer.h"

#include <vector>

#include "records/capture_route.h"
#include "records/notation.h"
#include "records/pdn_tags.h"
#include "records/text_lines.h"

namespace velmora {
namespace {

void write_tags(const GameEntry& entry, DbGameFormat format, TextLines& out) {
  if (format == DbGameFormat::Pdn) {
    auto text_tag = [&](std::string_view name, const std::string& value) {
      if (!value.empty()) out.WriteLine(pdn_tag_line(name, value));
    };
    auto number_tag = [&](std::string_view name, std::int32_t value) {
      if (value != 0) out.WriteLine(pdn_tag_line(name, std::to_string(value)));
    };
    text_tag("White", entry.white);
    text_tag("Black", entry.black);
    text_tag("Event", entry.event);
    text_tag("Site", entry.site);
    text_tag("Date", entry.date);
    text_tag("Round", entry.round);
    text_tag("Time", entry.time);
    text_tag("Mode", entry.mode);
    if (entry.result == GameResult::Unknown)
      out.WriteLine("[Result *]");
    else
      out.WriteLine(pdn_tag_line("Result", result_token(entry.result)));
    text_tag("Whitetitle", entry.whitetitle);
    text_tag("Blacktitle", entry.blacktitle);
    number_tag("Whiterate", entry.whiterate);
    number_tag("Blacrate", entry.blackrate);
    text_tag("Note", entry.note);
  }
  const Position start = Position::FromSquares(entry.start);
  const int side = entry.start_side == kBlack ? kBlack : kWhite;
  if (!start.SameSquares(Position::Initial()) || side != kWhite) out.WriteLine(pdn_tag_line("Fen", position_to_fen(start, side)));
  if (format == DbGameFormat::Pdn) out.WriteLine(pdn_tag_line("Gametype", "26"));
}

// The comment after a move: the first piece fills the line the move is on,
// further pieces take lines of about 80 characters; each piece ends where a
// blank stood (the blank itself becomes the line end), so reading the
// lines back joined by one blank gives the comment unchanged. A run without
// blanks is never cut, even when its line grows long.
void write_comment(std::string_view comment, TextLines& out) {
  // Byte offset of every character, and one past the end.
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < comment.size(); ++i)
    if ((static_cast<unsigned char>(comment[i]) & 0xC0) != 0x80) at.push_back(i);
  const int length = static_cast<int>(at.size());
  at.push_back(comment.size());
  auto slice = [&](int first, int end) { return comment.substr(at[first], at[end] - at[first]); };
  // A blank where the piece that begins at `start` may end.
  auto breakable = [&](int start, int i) { return is_line_break_place(slice(start, length), at[i] - at[start]); };
  // The first place at or after `from` where the piece may end; `length` when none.
  auto first_place_from = [&](int start, int from) {
    for (int i = std::max(from, start + 1); i < length; ++i)
      if (breakable(start, i)) return i;
    return length;
  };

  const int on_line = static_cast<int>(out.line_characters());
  if (on_line + length < 72) {
    out.line().append(comment);
    out.EndLine();
    return;
  }
  // The first piece ends at the last blank among characters 64 - L .. 74 - L.
  int first_end = std::min(74 - on_line, length);
  int next = first_end;
  if (first_end > 0) {
    bool found = false;
    for (int i = first_end - 1; i >= std::max(64 - on_line - 1, 1) && !found; --i) {
      if (breakable(0, i)) {
        first_end = i;
        next = i + 1;
        found = true;
      }
    }
    if (!found) {
      first_end = first_place_from(0, first_end);
      next = std::min(first_end + 1, length);
    }
    out.line().append(slice(0, first_end));
  }
  out.EndLine();
  if (first_end <= 0) next = 0;
  // Further pieces end at the last blank within 15 characters before
  // start + 80 that does not follow a full stop, else at the last blank
  // before that, else at the first one after.
  while (next < length) {
    const int start = next;
    int end = length;
    if (length - start > 80) {
      end = -1;
      for (int i = start + 80 - 1; i >= start + 80 - 15 && end < 0; --i)
        if (breakable(start, i) && comment[at[i - 1]] != '.') end = i;
      for (int i = start + 80 - 16; i > start && end < 0; --i)
        if (breakable(start, i)) end = i;
      if (end < 0) end = first_place_from(start, start + 80);
    }
    next = std::min(end + 1, length);
    out.WriteLine(slice(start, end));
  }
}

}  // namespace

void write_db_moves(const GamesDb& db, const DbMovesSpan& span, WorkerTables& tables, const DbGameWriteOptions& options,
                    TextLines& out) {
  BoardSquares before = span.before;
  int side = span.side;
  bool positions_known = true;
  int half_move = span.half_moves_before;
  for (int row = span.first_row; row < span.end_row; ++row) {
    ++half_move;
    const MoveEntry& move = db.move(row);
    const std::optional<DecodedKey> after = decode_key(move.key);
    if (half_move % 2 == 1) out.line() += std::to_string((half_move + 1) / 2) + ".";
    std::string text(move.text.view());
    if (positions_known && after) {
      const BoardSquares after_squares = after->position.Squares();
      text = written_half_move(tables, text, before, side, &after_squares);
      before = after_squares;
      side = after->side;
    } else {
      positions_known = false;
    }
    if (options.turned) text = turned_route_text(text);
    out.line() += text + " ";
    const std::string_view comment = db.comment_of_move(row);
    if (options.format == DbGameFormat::Pdn && !comment.empty() && !options.colour_mirrored) {
      write_comment(comment, out);
      continue;
    }
    const std::size_t characters = out.line_characters();
    if (characters > 76 || (half_move % 2 == 0 && characters > 65)) out.EndLine();
  }
  if (!out.line().empty()) out.EndLine();
}

std::string turned_route_text(std::string_view text) {
  // Square names: a run of digits, or a file letter and its row digit;
  // anything else (separators, the "x" of numeric captures) stays.
  auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  std::string turned;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = i;
    if (is_digit(text[i])) {
      while (end < text.size() && is_digit(text[end])) ++end;
    } else if (text[i] >= 'a' && text[i] <= 'h' && i + 1 < text.size() && is_digit(text[i + 1])) {
      end = i + 2;
    }
    if (end == i) {
      turned += text[i++];
      continue;
    }
    const std::string_view name = text.substr(i, end - i);
    const int square = square_from_text(name);
    turned += square != 0 ? square_text(MirroredSquare(square), notation_of_move_text(name)) : std::string(name);
    i = end;
  }
  return turned;
}

std::string write_db_game(const GamesDb& db, int game_number, WorkerTables& tables, const DbGameWriteOptions& options) {
  TextLines out;
  if (game_number < 1 || game_number > db.games_count()) return {};
  const GameEntry& entry = db.game(game_number);
  write_tags(entry, options.format, out);
  const GamesDb::MoveRange range = db.moves_of(game_number);
  write_db_moves(db, DbMovesSpan{range.first, range.end, entry.start, entry.start_side == kBlack ? kBlack : kWhite, 0},
                 tables, options, out);
  if (options.format == DbGameFormat::Pdn) out.WriteLine(db_result_line(entry.result));
  out.WriteLine("");
  return out.text();
}

std::string db_result_line(GameResult result) {
  return std::string(" ").append(result == GameResult::Unknown ? "*" : result_token(result));
}

}  // namespace velmora
