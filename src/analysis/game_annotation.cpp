#include "analysis/game_annotation.h"

#include <map>

#include "analysis/analysis_board.h"
#include "analysis/analysis_context.h"

namespace velmora {

namespace {

std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

// A comment read from a PDN file keeps its braces in the record.
std::string comment_text(const GameRecord& record, int half_move) {
  std::string text = trimmed(comment_of(record, half_move));
  // Braces come off here because the output puts its own around the joined text: "{ good }"
  // becomes "good".
  if (text.size() >= 2 && text.front() == '{' && text.back() == '}') text = trimmed(text.substr(1, text.size() - 2));
  return text;
}

// A drop of 11 to 24 has a mark in the report but counts as unmarked here.
bool marked(const AnalysedHalfMove& half_move) { return !pdn_annotation(half_move).empty(); }

// A comment must not close its braces early.
std::string braced(const std::string& text) {
  std::string inner = text;
  for (char& c : inner)
    if (c == '{' || c == '}') c = ' ';
  return "{" + inner + "}";
}

std::string tag(const std::string& name, const std::string& value) {
  std::string escaped;
  for (const char c : value) {
    if (c == '"' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return "[" + name + " \"" + escaped + "\"]\n";
}

std::string move_number(int full_move, int side) {
  return std::to_string(full_move) + (side == kWhite ? ". " : "... ");
}

// The variation: the engine's line from the position before the move,
// numbered as the game is.
std::string variation(const AnalysedHalfMove& half_move) {
  std::string text = "(";
  int full_move = half_move.move.full_move;
  int side = half_move.move.side;
  for (std::size_t i = 0; i < half_move.line.size(); ++i) {
    const PvMove& move = half_move.line[i];
    // The first move carries a number whoever plays it, later ones only for White: a line begun by
    // Black in move 12 reads "(12... a 13. b c)".
    if (i == 0 || side == kWhite) text += (i == 0 ? move_number(full_move, side) : std::to_string(full_move) + ". ");
    text += AnalysisMoveText(move.from, move.to, move.capture, Notation::Numeric) + ' ';
    if (side == kBlack) ++full_move;
    side = -side;
  }
  // Replaces the space after the last move. With an empty line it would overwrite the opening
  // bracket, so the caller passes only lines that hold a move.
  text.back() = ')';
  return text;
}

}  // namespace

std::string analysis_comment(const AnalysedHalfMove& half_move) {
  std::string comment = "Velmora " + std::to_string(half_move.next_score);
  if (marked(half_move)) comment += "; better " + trimmed(half_move.suggestion) + " " + std::to_string(half_move.score);
  return comment;
}

void annotate_record(GameRecord& record, const GameAnalysis& analysis) {
  for (const AnalysedHalfMove& half_move : analysis.analysed) {
    // The two stores have separate limits, so a late half-move can fit one and not the other.
    const int h = half_move.move.half_move;
    if (h >= 1 && h <= kEvaluationEntries)
      record.evaluations[static_cast<std::size_t>(h)] = EvaluationEntry{half_move.next_score, 1};
    if (h >= 1 && h < kCommentSlots) {
      std::string& slot = record.header.comments[static_cast<std::size_t>(h)];
      const std::string comment = analysis_comment(half_move);
      // The record keeps comments as the game file wrote them, braces and all.
      if (slot.find(comment) != std::string::npos) continue;
      if (!slot.empty() && slot.back() == '}') {
        // The text goes in before the closing brace, so "{good}" stays one comment; a text without
        // a closing brace gets a separate braced part after it instead.
        slot.insert(slot.size() - 1, " " + comment);
      } else {
        slot += (slot.empty() ? "" : " ") + braced(comment);
      }
    }
  }
}

std::string pdn_annotation(const AnalysedHalfMove& half_move) {
  const std::string mark = drop_mark(half_move);
  if (mark == " !! " || mark == " !!!") return "??";
  if (mark == " !  ") return "?";
  return {};
}

std::string annotated_pdn(const GameRecord& record, const GameAnalysis& analysis) {
  const GameHeader& header = record.header;
  std::string text;
  text += tag("Event", header.event);
  text += tag("Site", header.site);
  text += tag("Date", header.date);
  text += tag("Round", header.round);
  text += tag("White", header.white);
  text += tag("Black", header.black);
  text += tag("Result", std::string(result_token(header.result)));
  text += tag("GameType", header.gametype);
  if (!header.fen.empty()) text += tag("SetUp", "1") + tag("FEN", header.fen);
  text += "\n";

  if (!comment_text(record, 0).empty()) text += braced(comment_text(record, 0)) + "\n";
  // A stopped analysis covers only the end of the game, so results are found by half-move number.
  // The pointers refer into the caller's analysis, which outlives this map.
  std::map<int, const AnalysedHalfMove*> by_half_move;
  for (const AnalysedHalfMove& half_move : analysis.analysed) by_half_move[half_move.move.half_move] = &half_move;
  AnalysisBoard board;
  std::string moves;
  bool first = true;
  for (const GameHalfMove& move : recorded_half_moves(record)) {
    // Black's move is numbered only at the start of the game or after a comment on White's move.
    if (move.side == kWhite || first) moves += move_number(move.full_move, move.side);
    first = false;
    // The move is identified by its two positions and rewritten in numeric notation; if none is
    // found, the record's own text is used.
    const std::optional<AnalysedMove> played = board.MoveBetween(move.before, move.side, move.after, Notation::Numeric);
    moves += played ? played->text : trimmed(move.played);
    const auto found = by_half_move.find(move.half_move);
    // The game's own comment stays, the analysis's follows it.
    std::string comment = comment_text(record, move.half_move);
    if (found != by_half_move.end()) {
      const AnalysedHalfMove& analysed = *found->second;
      moves += pdn_annotation(analysed);
      const std::string own = analysis_comment(analysed);
      if (comment.find(own) == std::string::npos) comment += (comment.empty() ? "" : " ") + own;
    }
    if (!comment.empty()) moves += " " + braced(comment);
    if (found != by_half_move.end() && marked(*found->second) && !found->second->line.empty())
      moves += " " + variation(*found->second);
    moves += " ";
    // A comment of the move ends the numbering run: Black's move needs its number again.
    if (!comment.empty() && move.side == kWhite) first = true;
  }
  text += moves + std::string(result_token(header.result)) + "\n\n";
  return text;
}

}  // namespace velmora
