// Stepping through the rich notation view: the buttons, a click, and the
// position shown for a view index, replaying a variation when the index
// points into a comment.
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "records/rich_view.h"
#include "records/written_move.h"
#include "rules/move_execution.h"
#include "rules/move_generation.h"

namespace velmora {
namespace {

constexpr int kStepsOfFive = 5;
constexpr int kReplayPly = kScratchPly;

RichViewState at_index(int index) { return RichViewState{.index = index, .word = {}, .replay_length = 0}; }

int half_move_of_index(int index) { return std::abs(index) - 1; }

// The half-move shown: its stored position before it, or the game's start
// when that is not recorded.
struct ShownPosition {
  BoardSquares squares{};
  int side = kWhite;
};

ShownPosition game_start(const GameRecord& record) {
  const int side = began_with_black(record) ? kBlack : kWhite;
  const BoardSquares* start = stored_position(record, 1, side);
  return ShownPosition{start != nullptr ? *start : Position::Initial().Squares(), side};
}

// The position of view index a > 0: before White's move (a + 1) / 2 for
// odd a, before Black's move a / 2 for even a.
ShownPosition position_of_index(const GameRecord& record, int index) {
  if (index <= 1) return game_start(record);
  const int side = index % 2 == 1 ? kWhite : kBlack;
  const int full_move = index % 2 == 1 ? (index + 1) / 2 : index / 2;
  const BoardSquares* squares = stored_position(record, full_move, side);
  if (squares == nullptr) return game_start(record);
  return ShownPosition{*squares, side};
}

// The position before half-move h, where the variations after it begin.
ShownPosition position_before_half_move(const GameRecord& record, int half_move) {
  if (half_move <= 0) return game_start(record);
  return position_of_index(record, half_move);
}

// --- Replaying a variation ------------------------------------------------------

// One level of variations while replaying: where it began, where it stands
// now and where it stood before its last move (a deeper variation is an
// alternative to that move and begins there).
struct ReplayLevel {
  ShownPosition start;
  ShownPosition current;
  ShownPosition before_last;
};

bool is_word_end(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '(' || c == ')' || c == ';' || c == ',' || c == '{' ||
         c == '}';
}

// A move number ("12.", "1...") or dots only: nothing to play.
std::string_view without_move_number(std::string_view word) {
  std::size_t at = 0;
  while (at < word.size() && word[at] >= '0' && word[at] <= '9') ++at;
  if (at < word.size() && word[at] == '.') {
    while (at < word.size() && word[at] == '.') ++at;
    return word.substr(at);
  }
  while (!word.empty() && word.front() == '.') word.remove_prefix(1);
  return word;
}

class VariationReplay {
 public:
  VariationReplay(WorkerTables& tables, Notation notation, const ShownPosition& start)
      : tables_(tables), notation_(notation) {
    levels_.push_back(ReplayLevel{start, start, start});
  }

  // Replays the first `length` characters of the stored comment.
  ShownPosition Run(std::string_view comment, std::size_t length) {
    length = std::min(length, comment.size());
    for (std::size_t i = 0; i < length;) {
      const char c = comment[i];
      if (c == '$') {  // an annotation code
        i += 2;
        while (i < length && comment[i] >= '0' && comment[i] <= '9') ++i;
        continue;
      }
      if (c == '(') Open();
      if (c == ')') Close();
      if (c == ';') levels_.back().current = levels_.back().before_last = levels_.back().start;
      if (is_word_end(c)) {
        ++i;
        continue;
      }
      std::size_t end = i;
      while (end < comment.size() && !is_word_end(comment[end])) ++end;
      Play(comment.substr(i, end - i));
      i = end;
    }
    return levels_.back().current;
  }

 private:
  void Open() {
    const ShownPosition from = levels_.back().before_last;
    levels_.push_back(ReplayLevel{from, from, from});
  }

  void Close() {
    if (levels_.size() > 1) levels_.pop_back();
  }

  void Play(std::string_view word) {
    const std::string text = normalise_move_text(without_move_number(word));
    if (text.empty()) return;
    ReplayLevel& level = levels_.back();
    tables_.position(kReplayPly) = Position::FromSquares(level.current.squares);
    tables_.SetSideToMove(kReplayPly, level.current.side);
    GenerateMoveRecords(tables_, kReplayPly, level.current.side);
    const std::optional<MatchedMove> matched = match_legal_move(tables_, kReplayPly, read_written_move(text, 0, notation_));
    if (!matched) return;
    MakeMoveRecord(tables_, kReplayPly, matched->number);
    level.before_last = level.current;
    level.current = ShownPosition{tables_.position(kReplayPly + 1).Squares(), -level.current.side};
  }

  WorkerTables& tables_;
  Notation notation_;
  std::vector<ReplayLevel> levels_;
};

bool all_empty(const BoardSquares& squares) {
  return std::all_of(squares.begin(), squares.end(), [](auto piece) { return piece == 0; });
}

// The word around `position` inside a rendered comment: from the blank
// before it to the blank after it.
TextRange word_at(const RenderedComment& comment, int position) {
  const auto blank_at = [&](int at) { return comment.blank[static_cast<std::size_t>(at - comment.range.begin)]; };
  TextRange word{position, position};
  while (word.begin > comment.range.begin && !blank_at(word.begin - 1)) --word.begin;
  while (word.end < comment.range.end && !blank_at(word.end)) ++word.end;
  return word;
}

int replay_length_to(const RenderedComment& comment, int end) {
  if (end <= comment.range.begin) return 0;
  return comment.source_ends[static_cast<std::size_t>(end - 1 - comment.range.begin)];
}

}  // namespace

RichViewState press_rich_button(const RichDocument& document, const RichViewState& state, RichButton button) {
  const int current = std::max(std::abs(state.index), 1);
  const int last = std::max(document.last_index, 1);
  switch (button) {
    case RichButton::First: return at_index(1);
    case RichButton::BackFive: return at_index(std::max(current - kStepsOfFive, 1));
    case RichButton::BackOne: return at_index(std::max(current - 1, 1));
    case RichButton::ForwardOne: return at_index(std::min(current + 1, last));
    case RichButton::ForwardFive: return at_index(std::min(current + kStepsOfFive, last));
    case RichButton::Last: return at_index(last);
  }
  return state;
}

RichViewState click_rich_view(const RichDocument& document, int position) {
  for (int h = 0; h <= kRichHalfMoves; ++h) {
    const std::size_t at = static_cast<std::size_t>(h);
    if (document.move_ranges[at].contains(position)) return at_index(h + 1);
    const RenderedComment& comment = document.comments[at];
    if (comment.range.contains(position)) {
      RichViewState state;
      state.index = -(h + 1);
      state.word = word_at(comment, position);
      state.replay_length = replay_length_to(comment, state.word.end);
      return state;
    }
  }
  return at_index(0);
}

RichViewShown show_view_index(const RichDocument& document, const GameRecord& record, const RichViewState& state,
                              WorkerTables& tables, Notation notation) {
  RichViewShown shown;
  const int index = state.index == 0 ? 1 : state.index;
  const int half_move = std::min(half_move_of_index(index), kRichHalfMoves);

  // 1. The highlight and the memo.
  shown.highlight = index > 0 ? document.move_ranges[static_cast<std::size_t>(half_move)] : state.word;
  shown.memo = comment_of(record, std::max(comment_slot_of_half_move(record, half_move), 0));

  // 2. and 3. The recorded position, or the variation replayed.
  ShownPosition position;
  if (index > 0) {
    position = position_of_index(record, index);
  } else {
    const ShownPosition start = position_before_half_move(record, half_move);
    const int slot = comment_slot_of_half_move(record, half_move);
    const std::string& comment = comment_of(record, std::max(slot, 0));
    position = slot < 0 ? start : VariationReplay(tables, notation, start).Run(comment, static_cast<std::size_t>(state.replay_length));
  }

  // 4. Nothing there: the game's start.
  if (all_empty(position.squares)) position = game_start(record);
  shown.squares = position.squares;
  shown.side_to_move = position.side;
  return shown;
}

}  // namespace velmora
