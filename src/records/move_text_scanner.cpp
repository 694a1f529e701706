#include "records/move_text_scanner.h"

#include <algorithm>

#include "records/result_tokens.h"
#include "records/text_encoding.h"
#include "records/written_move.h"
#include "rules/move_generation.h"
#include "shell/protocol_sink.h"

namespace velmora {
namespace {

// A move that matches nothing is reported only once the reading has run
// this far past the last move found: results, annotations and move
// numbers in between are not moves either.
constexpr std::size_t kWrongMoveDistance = 22;
// Nor is anything in the last characters of the text.
constexpr std::size_t kQuietTail = 8;

constexpr int kWrongMoveText = BaseOf(1350);  // "Wrong move! "
constexpr int kMaybeText = BaseOf(1370);      // " Maybe: "

// Where the comment or variation opening at `at` ends (one past its
// closing bracket); at the end of the text when it is never closed.
std::size_t bracketed_end(std::string_view text, std::size_t at) {
  if (text[at] == '{') {
    const std::size_t close = text.find('}', at + 1);
    return close == std::string_view::npos ? text.size() : close + 1;
  }
  int depth = 0;
  for (std::size_t i = at; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '{') {  // a comment inside a variation may hold anything
      const std::size_t close = text.find('}', i + 1);
      if (close == std::string_view::npos) return text.size();
      i = close;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')' && --depth == 0) {
      return i + 1;
    }
  }
  return text.size();
}

// A comment or variation that the text never closed ("{unclosed 1-0" at
// the end of a game) gets its closing brackets: written as it was read,
// it would take the result and everything after it in, one more each time.
std::string closed_bracketed(std::string_view text) {
  std::string closed(text);
  bool in_comment = false;
  int depth = 0;
  for (const char c : text) {
    if (in_comment) {
      in_comment = c != '}';
    } else if (c == '{') {
      in_comment = true;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')' && depth > 0) {
      --depth;
    }
  }
  if (in_comment) closed += '}';
  closed.append(static_cast<std::size_t>(depth), ')');
  return closed;
}

std::string without_outer(std::string_view text, char open, char close) {
  if (!text.empty() && text.front() == open) text.remove_prefix(1);
  if (!text.empty() && text.back() == close) text.remove_suffix(1);
  return std::string(text);
}

std::size_t trimmed_size(std::string_view text) {
  std::size_t size = text.size();
  while (size > 0 && (text[size - 1] == ' ' || text[size - 1] == '\t')) --size;
  return size;
}

bool is_skipped_character(char c) { return c == '.' || c == ' ' || c == '\t'; }

char at_or_nul(std::string_view text, std::size_t at) { return at < text.size() ? text[at] : '\0'; }

}  // namespace

PreparedMoveText prepare_move_text(std::string_view move_text) {
  PreparedMoveText prepared;
  prepared.plain.reserve(move_text.size());
  std::size_t segment = 0;
  for (std::size_t i = 0; i < move_text.size();) {
    const char c = move_text[i];
    if (c != '{' && c != '(') {
      ++i;
      continue;
    }
    prepared.plain += normalise_move_text(move_text.substr(segment, i - segment));
    const std::size_t end = bracketed_end(move_text, i);
    prepared.bracketed.push_back({prepared.plain.size(), closed_bracketed(move_text.substr(i, end - i)), c == '('});
    prepared.plain += ' ';
    i = end;
    segment = end;
  }
  prepared.plain += normalise_move_text(move_text.substr(segment));
  return prepared;
}

void MoveTextScanner::GenerateMoves() { GenerateMoveRecords(tables_, kGamePly, builder_.side_to_move()); }

ScanResult MoveTextScanner::Scan(std::string_view move_text) {
  ScanResult result;
  const PreparedMoveText prepared = prepare_move_text(move_text);
  const std::string& plain = prepared.plain;
  std::size_t next_bracketed = 0;
  std::size_t last_move_end = 0;
  // The first move written after the last one played that matched no
  // legal move: a game must not lose its last moves without a word.
  // Where a move that matched nothing stands (kNoUnplayedMove: none yet).
  constexpr std::size_t kNoUnplayedMove = std::string_view::npos;
  std::size_t unplayed_move = kNoUnplayedMove;
  GenerateMoves();
  for (std::size_t h = 0;;) {
    while (next_bracketed < prepared.bracketed.size() && prepared.bracketed[next_bracketed].at <= h)
      TakeBracketed(prepared.bracketed[next_bracketed++], result);
    if (h >= plain.size()) break;

    // Full stops, blanks and move numbers ("12.", "1...") are no moves.
    if (is_skipped_character(plain[h])) {
      ++h;
      continue;
    }
    if (at_or_nul(plain, h + 1) == '.' || at_or_nul(plain, h + 2) == '.') {
      h = plain.find('.', h) + 1;
      continue;
    }

    if (const std::optional<AsWrittenMove> written = read_as_written_move(plain, h, settings_.notation)) {
      if (settings_.has_fen) {
        if (!PlayAsWritten(written->start, written->end, result)) break;
      } else {
        SetUpAsWritten(written->start, written->end, result);
      }
      h += written->length;
      last_move_end = h;
      unplayed_move = kNoUnplayedMove;
      continue;
    }

    const WrittenMoveReadings readings = read_written_move(plain, h, settings_.notation);
    if (const std::optional<MatchedMove> matched = match_legal_move(tables_, kGamePly, readings)) {
      if (!builder_.Play(matched->number)) {
        result.game_full = true;
        break;
      }
      GenerateMoves();
      h += matched->length;
      last_move_end = h;
      unplayed_move = kNoUnplayedMove;
      continue;
    }
    if (readings.count > 0 && unplayed_move == kNoUnplayedMove && !looks_like_result(plain, h)) unplayed_move = h;

    // Nothing legal is written here.
    if (settings_.pdn && h > last_move_end + kWrongMoveDistance && !looks_like_result(plain, h)) {
      result.broken_off = true;
      if (h + kQuietTail < trimmed_size(plain)) {
        result.wrong_move = true;
        ReportWrongMove(plain, h);
      }
      break;
    }
    ++h;
  }
  // A move near the end of the text that matched nothing is reported too,
  // though no long stretch of unread text follows it.
  if (settings_.pdn && !result.wrong_move && !result.game_full && unplayed_move != kNoUnplayedMove) {
    result.broken_off = true;
    result.wrong_move = true;
    ReportWrongMove(plain, unplayed_move);
  }
  return result;
}

void MoveTextScanner::TakeBracketed(const PreparedMoveText::Bracketed& item, ScanResult& result) {
  const int slot = builder_.half_moves();
  builder_.AddComment(slot, item.text);
  if (settings_.pdn && slot == 0 && !item.variation) result.note = without_outer(item.text, '{', '}');
  if (!settings_.pdn && slot >= 1 && item.variation) result.note = without_outer(item.text, '(', ')');
}

bool MoveTextScanner::PlayAsWritten(int start, int end, ScanResult& result) {
  if (!builder_.PlayAsWritten(start, end)) {
    result.game_full = true;
    return false;
  }
  GenerateMoves();
  return true;
}

// Without a set-up position, a move written with ">" from one of a side's
// starting squares puts that side's man on its end square: such texts
// describe an opening position rather than a game.
void MoveTextScanner::SetUpAsWritten(int start, int end, ScanResult& result) {
  constexpr int kLastWhiteStart = 12;
  constexpr int kFirstBlackStart = 21;
  Position& board = tables_.position(kGamePly);
  if (start <= kLastWhiteStart) {
    if (board[start] == kWhiteMan) board[start] = kEmpty;
    board[end] = kWhiteMan;
  } else if (start >= kFirstBlackStart) {
    if (board[start] != kWhiteMan) board[start] = kEmpty;
    board[end] = kBlackMan;
  } else {
    return;
  }
  const Position set_up = board;
  if (builder_.half_moves() == 0) builder_.SetStart(set_up, builder_.side_to_move());
  tables_.position(0) = tables_.position(kGamePly);
  if (start >= kFirstBlackStart) result.setup_fen = position_to_fen(set_up, builder_.side_to_move());
  GenerateMoves();
}

void MoveTextScanner::ReportWrongMove(std::string_view plain, std::size_t at) {
  const GameHeader& h = header_;
  std::string games_line = " !!!!! ";
  games_line.append(h.event).append(" ").append(h.site).append(" ").append(h.date).append(" ").append(h.round);
  games_line.append(" ").append(h.white).append(" - ").append(h.black).append("  ").append(result_token(h.result));
  protocol_.WriteLine(games_line);
  const std::string wrong_move(texts_.Text(kWrongMoveText));
  protocol_.WriteLine(wrong_move + std::string(plain));
  // The marker stands under the place where no legal move was found.
  const std::size_t column = character_count(wrong_move) + character_count(plain.substr(0, at));
  protocol_.WriteLine(std::string(column, ' ') + "=?=");
  std::string maybe(texts_.Text(kMaybeText));
  const bool captures = tables_.count(kGamePly).capture_count >= 1;
  const char separator = captures ? CaptureSeparator(settings_.notation) : kQuietSeparator;
  const int moves = std::min(tables_.kvs(kGamePly), kMaxMoveRecords);
  for (int i = 1; i <= moves; ++i) {
    const Move& move = tables_.record(kGamePly, i);
    maybe += square_text(move.from(), settings_.notation) + separator + square_text(move.to(), settings_.notation) + " ";
  }
  protocol_.WriteLine(maybe);
}

}  // namespace velmora
