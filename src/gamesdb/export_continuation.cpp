// Export++: the current game up to the board position, a reference
// comment naming the stored game, and the stored game's moves from where it
// reached that position.
#include "gamesdb/export_continuation.h"

#include <algorithm>

#include "gamesdb/db_game_writer.h"
#include "records/capture_route.h"
#include "records/pdn_tags.h"
#include "records/text_lines.h"

namespace velmora {
namespace {

namespace text {
constexpr int kTransposition = BaseOf(1790);  // "Transposition from game"
constexpr int kFromGame = BaseOf(1820);       // "From game"
constexpr int kAfterMove = BaseOf(1825);      // "after move"
}  // namespace text

// The current game's lines end after this many move pairs...
constexpr int kPairsPerLine = 6;
// ...or when a comment makes them longer than this; they are then written
// in pieces of this width.
constexpr std::size_t kLongLine = 71;
constexpr std::size_t kPieceWidth = 76;

std::string without_line_breaks(std::string text) {
  std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
  return text;
}

// The result as the reference comment names it.
std::string_view reference_result(GameResult result) {
  switch (result) {
    case GameResult::WhiteWon: return " 1-0";
    case GameResult::BlackWon: return " 0-1";
    case GameResult::Draw: return "1/2";
    case GameResult::Unknown: break;
  }
  return "?";
}

// A game found with colours exchanged is continued with its sides
// exchanged, so its result is read from the other side too.
GameResult seen_from_board(GameResult result, bool colour_mirrored) {
  if (!colour_mirrored) return result;
  if (result == GameResult::WhiteWon) return GameResult::BlackWon;
  if (result == GameResult::BlackWon) return GameResult::WhiteWon;
  return result;
}

void write_result_tag(GameResult result, TextLines& out) {
  if (result == GameResult::Unknown)
    out.WriteLine("[Result *]");
  else
    out.WriteLine(pdn_tag_line("Result", result_token(result)));
}

void write_current_tags(const GameHeader& header, GameResult result, bool pdn, TextLines& out) {
  auto tag = [&](std::string_view name, const std::string& value) {
    if (!value.empty()) out.WriteLine(pdn_tag_line(name, value));
  };
  tag("White", without_line_breaks(header.white));
  tag("Black", without_line_breaks(header.black));
  tag("Event", header.event);
  out.WriteLine(pdn_tag_line("Site", "*" + header.site));
  tag("Date", date_for_writing(header.date));
  tag("Round", header.round);
  write_result_tag(result, out);
  tag("Fen", header.fen);
  if (!pdn) return;
  tag("Note", header.note);
  tag("Time", header.time);
  out.WriteLine(pdn_tag_line("Gametype", "26"));
}

// The half-moves of the current game played before its current position.
// Returns the number of half-moves written.
int write_current_moves(const GameRecord& current, WorkerTables& tables, TextLines& out) {
  int written = 0;
  const int last_pair = std::min(current.npxoda, kMaxFullMoves);
  for (int k = 1; k <= last_pair; ++k) {
    for (const int side : {kWhite, kBlack}) {
      if (k == current.npxoda && (side == kBlack || current.colxod == kWhite)) break;
      const std::string_view stored = move_text_of(current, k, side);
      if (is_blank_move_text(stored)) continue;
      if (side == kWhite) out.line() += std::to_string(k) + ".";
      if (side == kBlack && k == 1 && is_blank_move_text(move_text_of(current, 1, kWhite))) out.line() += "1. ...";
      const BoardSquares* before = stored_position(current, k, side);
      const BoardSquares* after =
          side == kWhite ? stored_position(current, k, kBlack) : stored_position(current, k + 1, kWhite);
      out.line() += (before != nullptr ? written_half_move(tables, stored, *before, side, after) : move_text_core(stored)) + " ";
      ++written;
      if (side == kWhite && !comment_of(current, half_move_number(k, kWhite)).empty()) {
        out.line() += comment_of(current, half_move_number(k, kWhite));
        if (out.line_characters() > kLongLine) out.EndLineInPieces(kPieceWidth);
      }
    }
    if (k % kPairsPerLine == 0 && !out.line().empty()) out.EndLine();
  }
  return written;
}

void write_reference_comment(const GameEntry& stored, const SelectedGame& game, const InterfaceTexts& texts,
                             TextLines& out) {
  std::string first = "{ ";
  first += game.colour_mirrored ? std::string(texts.Text(text::kTransposition)) + "*" : std::string(texts.Text(text::kFromGame));
  if (is_set_up_start(stored.start)) first += ">";
  first += ": " + stored.white + "-" + stored.black + ", ";
  out.WriteLine(first);
  std::string second;
  if (!stored.event.empty()) second += stored.event + ", ";
  if (!stored.site.empty()) second += stored.site + ", ";
  second += stored.date + " " + stored.round + "," + std::string(reference_result(stored.result)) + ", ";
  second += std::string(texts.Text(text::kAfterMove)) + " №" + std::to_string(game.found_offset / 2) + " }";
  out.WriteLine(second);
}

// The board position of the stored game at its found offset, in the
// stored game's own colours.
struct StoredPoint {
  BoardSquares before{};
  int side = kWhite;
};
StoredPoint stored_point(const GamesDb& db, const GameEntry& entry, const GamesDb::MoveRange& range, int offset) {
  StoredPoint point{entry.start, entry.start_side == kBlack ? kBlack : kWhite};
  if (offset <= 0 || range.first + offset - 1 >= range.end) return point;
  const std::optional<DecodedKey> decoded = decode_key(db.move(range.first + offset - 1).key);
  if (decoded) point = StoredPoint{decoded->position.Squares(), decoded->side};
  return point;
}

}  // namespace

std::string write_db_game_continuing(const GamesDb& db, const SelectedGame& game, const GameRecord& current,
                                     bool pdn, WorkerTables& tables, const InterfaceTexts& texts) {
  if (game.game < 1 || game.game > db.games_count()) return {};
  const GameEntry& stored = db.game(game.game);
  const GameResult result = seen_from_board(stored.result, game.colour_mirrored);
  TextLines out;
  write_current_tags(current.header, result, pdn, out);
  write_current_moves(current, tables, out);
  if (!out.line().empty()) out.EndLine();
  write_reference_comment(stored, game, texts, out);

  // The continuation, numbered on from the current game's half-moves.
  if (current.colxod == kBlack) out.line() += "...";
  const int half_moves_before = 2 * (current.npxoda - 1) + (current.colxod == kBlack ? 1 : 0);
  const GamesDb::MoveRange range = stored.first_move >= 1 ? db.moves_of(game.game) : GamesDb::MoveRange{};
  const StoredPoint point = stored_point(db, stored, range, game.found_offset);
  DbGameWriteOptions options;
  options.format = pdn ? DbGameFormat::Pdn : DbGameFormat::Txt;
  options.colour_mirrored = game.colour_mirrored;
  options.turned = game.colour_mirrored;
  const int first_row = std::min(range.first + game.found_offset, range.end);
  write_db_moves(db, DbMovesSpan{first_row, range.end, point.before, point.side, half_moves_before}, tables, options,
                 out);
  if (pdn) out.WriteLine(db_result_line(result));
  out.WriteLine("");
  return out.text();
}

}  // namespace velmora
