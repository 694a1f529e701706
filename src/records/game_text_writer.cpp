/*
 * Renders a recorded game as PDN or plain text by walking the pairs of the record and collecting
 * the output in one TextLines buffer. Each half-move is gathered with its stored text and the
 * positions around it, then written in the normal form or in the short one, which generates the
 * legal moves again on a scratch ply of the worker tables. Tags come before the moves and the
 * result or note after them. Plain text also fills an empty FEN in the record's header, so the
 * record is not read-only here.
 */
#include "records/game_text_writer.h"

#include <algorithm>

#include "records/capture_route.h"
#include "records/comment_slots.h"
#include "records/pdn_tags.h"
#include "records/text_lines.h"
#include "rules/move_execution.h"
#include "rules/move_generation.h"
#include "shell/protocol_sink.h"

namespace velmora {
namespace {

// A line grows past this many characters before it is written.
constexpr std::size_t kLongLine = 71;
constexpr std::size_t kPieceWidth = 76;
// The one marker a written move keeps: a move just stored in the opening book.
constexpr std::string_view kKeptMarker = "±";

// A tag has to stay on one line, so breaks are dropped with nothing in their place: "AB\r\nCD"
// becomes "ABCD".
std::string without_line_breaks(std::string text) {
  std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
  return text;
}

void write_pdn_tags(const GameHeader& header, TextLines& out) {
  // An empty value leaves no tag at all; Result bypasses this helper and is written even when the
  // result is unknown.
  auto text_tag = [&](std::string_view name, const std::string& value) {
    if (!value.empty()) out.WriteLine(pdn_tag_line(name, value));
  };
  text_tag("White", without_line_breaks(header.white));
  text_tag("Black", without_line_breaks(header.black));
  out.WriteLine(pdn_tag_line("Result", result_token(header.result)));
  text_tag("Gametype", header.gametype);
  text_tag("Event", header.event);
  text_tag("Site", header.site);
  text_tag("Date", date_for_writing(header.date));
  text_tag("Round", header.round);
  // A FEN of blanks alone counts as none, and SetUp is written only together with Fen.
  if (header.fen.find_first_not_of(' ') != std::string::npos) {
    out.WriteLine(pdn_tag_line("SetUp", "1"));
    out.WriteLine(pdn_tag_line("Fen", header.fen));
  }
  text_tag("Mode", header.mode);
  text_tag("Note", header.note);
  text_tag("Time", header.time);
}

// One recorded half-move: its stored text and the positions around it.
struct HalfMove {
  // A view, not a copy: the characters behind it must stay unchanged while the half-move is in
  // use.
  std::string_view text;
  // Null when the record holds no such position; both pointers have to be tested before use.
  const BoardSquares* before = nullptr;
  const BoardSquares* after = nullptr;
  int side = kWhite;
  int comment_slot = 0;
};

// The position after a half-move is stored as the one before the next: for White in pair 5 that is
// Black's position in pair 5, for Black in pair 5 it is White's in pair 6.
HalfMove half_move_of(const GameRecord& record, int full_move, int side) {
  HalfMove half;
  half.text = move_text_of(record, full_move, side);
  half.before = stored_position(record, full_move, side);
  half.after = side == kWhite ? stored_position(record, full_move, kBlack) : stored_position(record, full_move + 1, kWhite);
  half.side = side;
  half.comment_slot = comment_slot_of(record, full_move, side);
  return half;
}

class GameTextWriter {
 public:
  // Record, tables and options are kept by reference and must outlive the writer.
  GameTextWriter(GameRecord& record, WorkerTables& tables, const GameTextOptions& options)
      : record_(record), tables_(tables), options_(options), separator_(CaptureSeparator(options.notation)) {}

  std::string Write(ProtocolSink& protocol) {
    const bool pdn = options_.format == GameTextFormat::Pdn;
    if (pdn) write_pdn_tags(record_.header, out_);
    if (!pdn) KeepStartAsFen();
    // The text before the first move, which a PDN reader takes back.
    if (pdn && !comment_of(record_, 0).empty()) out_.line() += comment_of(record_, 0) + " ";
    WriteMoves();
    out_.EndLine();
    if (!pdn && !record_.header.note.empty()) {
      std::string note = "(";
      note.append(record_.header.note).append(")");
      out_.WriteLine(note);
      protocol.WriteLine(note);
    }
    if (pdn) {
      // An unknown result gets no mark after the moves, though its tag was written above.
      if (record_.header.result != GameResult::Unknown) out_.WriteLine(result_token(record_.header.result));
      out_.WriteLine("");
    }
    return out_.text();
  }

 private:
  bool short_form() const { return options_.short_notation && options_.notation == Notation::Chess; }

  // Acts only when the header has no FEN and the stored start differs from the standard one; a FEN
  // already there is never replaced.
  void KeepStartAsFen() {
    const BoardSquares* start = stored_position(record_, 1, kWhite);
    if (!record_.header.fen.empty() || start == nullptr || Position::Initial().SameSquares(*start)) return;
    record_.header.fen = position_to_fen(Position::FromSquares(*start), kWhite);
  }

  void WriteMoves() {
    const bool pdn = options_.format == GameTextFormat::Pdn;
    // Plain text keeps the comments after Black's moves only; the short
    // form keeps them in PDN only.
    const bool white_comments = pdn;
    const bool black_comments = pdn || !short_form();
    // At least 1, because the pair number is divided by it below.
    const int moves_per_line = std::max(options_.moves_per_line, 1);
    const int last = std::min(record_.recorded_moves, kMaxFullMoves);
    for (int i = 1; i <= last; ++i) {
      const HalfMove white = half_move_of(record_, i, kWhite);
      const HalfMove black = half_move_of(record_, i, kBlack);
      if (!is_blank_move_text(white.text))
        out_.line() += std::to_string(i) + ".";
      else if (i == 1)
        out_.line() += "1. ...";
      // The short form replays the recorded positions and ends where they end.
      if (WriteHalfMove(white) && white_comments) AppendComment(white.comment_slot);
      // Leaving the loop here may leave a line half filled; Write ends it.
      if (short_form() && !is_blank_move_text(white.text) && white.after == nullptr) break;
      if (WriteHalfMove(black) && black_comments) AppendComment(black.comment_slot);
      if (short_form() && !is_blank_move_text(black.text) && black.after == nullptr) break;
      if (out_.line_characters() > kLongLine) out_.EndLine();
      // The length check may just have ended this line; testing for text avoids ending it twice.
      // With 6 moves to a line this falls on pairs 6, 12, 18 and so on.
      if (i % moves_per_line == 0 && !out_.line().empty()) out_.EndLine();
    }
  }

  // False when the half-move was not played (its comment goes with it).
  bool WriteHalfMove(const HalfMove& half) {
    if (is_blank_move_text(half.text)) return false;
    // The short form can come back empty when the move is not among the legal ones; then only the
    // blank is added, and the half-move still counts as played.
    const std::string text = short_form() ? ShortText(half) : NormalText(half);
    if (!text.empty()) {
      out_.line() += text;
      // The marker is looked for in the stored text, since the rendered text is built anew and may
      // lack it.
      if (half.text.find(kKeptMarker) != std::string_view::npos) out_.line() += kKeptMarker;
    }
    out_.line() += " ";
    return true;
  }

  std::string NormalText(const HalfMove& half) {
    // Without a position there is nothing to rebuild the move from, so the core of the stored text
    // has to do.
    if (half.before == nullptr) return move_text_core(half.text);
    return written_half_move(tables_, half.text, *half.before, half.side, half.after);
  }

  // The short form names the start square by its file alone when no other
  // legal move of a piece on that file reaches the same square; a king's
  // move keeps both squares.
  std::string ShortText(const HalfMove& half) {
    const std::string core = move_text_core(half.text);
    const StoredMoveText parsed = parse_stored_move_text(core);
    // These texts are returned as they stand, before the scratch ply is touched: no position, not
    // parsable, or 8 characters and longer.
    if (half.before == nullptr || !parsed.ok() || core.size() >= 8) return core;
    constexpr int ply = kScratchPly;
    tables_.position(ply) = Position::FromSquares(*half.before);
    tables_.SetSideToMove(ply, half.side);
    GenerateMoveRecords(tables_, ply, half.side);
    const std::string file = core.substr(0, 1);
    const std::string end = square_text(parsed.end, Notation::Chess);
    int sharing = 0;
    int only = 0;
    // The list may count more moves than have records; only those up to kMaxMoveRecords can be
    // read.
    const int moves = std::min(tables_.kvs(ply), kMaxMoveRecords);
    for (int m = 1; m <= moves; ++m) {
      const Move& move = tables_.record(ply, m);
      // With c3-d4 played and no other move from the c file to d4, sharing ends at 1 and the text
      // becomes "cd4"; if c5-d4 were legal too, it would be 2 and both squares stay.
      if (algebraic_text(move.from()).substr(0, 1) == file && move.to() == parsed.end) {
        ++sharing;
        only = m;
      }
    }
    if (sharing == 0) return {};
    const bool capture = tables_.count(ply).capture_count >= 1;
    if (sharing == 1) {
      MakeMoveRecord(tables_, ply, only);
      // The piece is looked up on the board after the move, so one that ends the move as a king
      // also keeps both squares.
      const bool king = IsKing(tables_.position(ply + 1)[parsed.end]);
      const std::string start = king ? core.substr(0, 2) : file;
      if (capture) return start + separator_ + end;
      return king ? start + "-" + end : start + end;
    }
    if (!capture) return core;
    // Two captures can share file and end square; the position after the half-move is passed along
    // to help find the one played, and its route is then written.
    const std::optional<PlayedMove> played = find_played_move(tables_, *half.before, half.side, parsed.start, parsed.end, half.after);
    if (!played) return core;
    return route_text(played->move, separator_, Notation::Chess);
  }

  void AppendComment(int slot) {
    const std::string& comment = comment_of(record_, slot);
    if (comment.empty()) return;
    out_.line() += comment;
    // A comment can be far longer than a move, so the line is cut right here instead of at the end
    // of the pair.
    if (out_.line_characters() > kLongLine) out_.EndLineInPieces(kPieceWidth);
  }

  // Not const, because KeepStartAsFen writes to the header.
  GameRecord& record_;
  WorkerTables& tables_;
  const GameTextOptions& options_;
  char separator_;
  TextLines out_;
};

}  // namespace

std::string write_game_text(GameRecord& record, WorkerTables& tables, const GameTextOptions& options,
                            ProtocolSink& protocol) {
  return GameTextWriter(record, tables, options).Write(protocol);
}

}  // namespace velmora
