// The endgame move choice: the draw, loss and win rules over the move
// records of the position, the heuristic value of a won child, and the
// fallback search.
#include "endgame/endgame_move_choice.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>

#include "endgame/endgame_fallback_search.h"
#include "endgame/poisk_end8.h"
#include "endgame/value_probes.h"
#include "endgame/winning_progress.h"
#include "rules/move_generation.h"
#include "search/engine.h"
#include "search/root_search.h"

namespace velmora {
namespace {

using Choice = EndgameMoveChoice::Choice;

// With the distance file, a lost position of at most this many pieces is
// defended by the longest way rather than by the most traps.
constexpr int kDistanceDefencePieces = 5;
// The draw rule's own searches.
constexpr int kFirstDrawSearchDepth = 8;
constexpr int kLastDrawSearchDepth = 50;
constexpr int kDrawSearchStep = 2;

// Heuristic weights of a won child.
constexpr int kKingWeight = 25;
constexpr int kManWeight = 10;
constexpr int kOpponentMoveWeight = -5;
constexpr int kShownMoveBonus = 360;
constexpr int kShownMoveAnswered = 60;
constexpr int kManMoveWeight = 200;
constexpr int kManMoveRepeats = 20;
constexpr int kForcedCapture = 500;
constexpr int kCaptureAfterEveryReply = 1500;

int Sign(int x) { return x > 0 ? 1 : x < 0 ? -1 : 0; }

// A speed score moved one ply nearer: the child is one move further away.
int StepTowardZero(int score) { return score > 0 ? score - 1 : score < 0 ? score + 1 : 0; }

class ChoiceRun {
 public:
  ChoiceRun(Engine& engine, EndgameFiles& files, int ply, int side)
      : engine_(engine), files_(files), t_(engine.tables()), y_(ply), s_(side),
        scope_{engine.giveaway(), engine.record().History(), false} {
    t_.position(y_)[0] = kBorder;
    GenerateMoveRecords(t_, y_, s_);
    moves_ = t_.kvs(y_);
  }

  Choice Draw();
  Choice Loss(int value);
  Choice Win(int value);
  bool CanDescend() const { return y_ + 3 < kListPlies; }

 private:
  // Record m of ply Y made into Y + 1, the opponent's moves generated.
  void MakeChild(int m);
  // The probe of the position at `ply` (side to move `side`, moves
  // generated): 0 when the databases do not answer.
  int ProbeAt(int ply, int side);
  int ProbeChild() { return ProbeAt(y_ + 1, -s_); }
  bool Repeats(int ply, int side) { return IsRepetition(t_, ply, side, scope_).found; }
  // The child's replies after which the side to move has a move and the
  // grandchild's probe is not `avoid` (with repetitions as draws). A speed
  // score counts as the win it stands for.
  int ChanceCount(int avoid);
  std::optional<int> ChildDistance();
  int HeuristicValue(int m);
  Choice Take(int m, int score) const {
    return Choice{score, t_.record(y_, m).from(), t_.record(y_, m).to()};
  }
  void RestoreRoot() { GenerateMoveRecords(t_, y_, s_); }
  std::optional<int> SearchForDraw();
  std::optional<int> ProgressMove();
  // The material for the side to move at Y, 25 a king and 10 a man, once
  // the captures pending at `ply` (side `side` to move) are played out,
  // each side taking the capture that suits it.
  int SettledMaterial(int ply, int side);

  Engine& engine_;
  EndgameFiles& files_;
  WorkerTables& t_;
  const int y_;
  const int s_;
  const RepetitionScope scope_;
  int moves_ = 0;
};

void ChoiceRun::MakeChild(int m) {
  t_.position(y_ + 1)[0] = kBorder;
  MakeMoveRecord(t_, y_, m);
  GenerateSuccessors(t_, y_ + 1, -s_);
}

int ChoiceRun::ProbeAt(int ply, int side) {
  const Probe8Result result = poisk_end8(files_, t_, ply, side, {.refine = false, .want_move = true});
  return result.answered ? result.score : 0;
}

int ChoiceRun::ChanceCount(int avoid) {
  GenerateMoveRecords(t_, y_ + 1, -s_);
  int count = 0;
  for (int r = 1; r <= t_.kvs(y_ + 1); ++r) {
    t_.position(y_ + 2)[0] = kBorder;
    MakeMoveRecord(t_, y_ + 1, r);
    GenerateSuccessors(t_, y_ + 2, s_);
    if (t_.kvs(y_ + 2) == 0) continue;
    const int grandchild = Repeats(y_ + 2, s_) ? 0 : ProbeAt(y_ + 2, s_);
    const bool same = avoid == 0 ? grandchild == 0 : Sign(grandchild) == Sign(avoid);
    if (!same) ++count;
  }
  return count;
}

std::optional<int> ChoiceRun::ChildDistance() {
  if (!files_.distance || CountPieces(t_.position(y_ + 1)).total() > files_.distance_limit()) return std::nullopt;
  const std::optional<int> d = distance_end8(files_, t_, y_ + 1, -s_);
  if (!d) return std::nullopt;
  return StepTowardZero(*d);
}

// Step 3 of the draw rule: searches without databases, a tenth of a second.
std::optional<int> ChoiceRun::SearchForDraw() {
  if (engine_.StopRequested()) return std::nullopt;
  const DatabaseSwitches saved = engine_.settings().databases;
  engine_.settings().databases = DatabaseSwitches{false, false, false, false, false};
  const bool files_switch = files_.endgames_db;
  files_.endgames_db = false;
  SearchState& state = engine_.state();
  state.endgame_choice_mark = true;
  const Position root = t_.position(1);
  const Position own = t_.position(y_);
  t_.position(1) = own;

  std::optional<int> found;
  for (int depth = kFirstDrawSearchDepth; depth <= kLastDrawSearchDepth; depth += kDrawSearchStep) {
    const RootResult result = RootSearch(engine_, s_, depth, -kInfinity, kInfinity);
    if (result.stopped || engine_.StopRequested()) break;
    for (int m = 1; m <= moves_ && result.best_index > 0; ++m)
      if (t_.record(y_, m).from() == result.from && t_.record(y_, m).to() == result.to) found = m;
  }
  // The search's own time limit raised the stop flag; it is not a stop of the game.
  engine_.ClearStop();
  t_.position(1) = root;
  t_.position(y_) = own;
  state.endgame_choice_mark = false;
  files_.endgames_db = files_switch;
  engine_.settings().databases = saved;
  RestoreRoot();
  return found;
}

// Every move that keeps a draw is worth the same to the database, so the
// moves are told apart by what they keep on the board first (a drawing
// move that gives a piece away leaves fewer chances for the rest of the
// game), then by the opponent's ways to go wrong.
Choice ChoiceRun::Draw() {
  int chosen = 0, fallback = 0, drawing = 0, best_chances = 0;
  int best_material = std::numeric_limits<int>::min();
  for (int m = 1; m <= moves_; ++m) {
    MakeChild(m);
    const int c = Repeats(y_ + 1, -s_) ? 0 : ProbeChild();
    if (c != 0) continue;
    ++drawing;
    const int chances = ChanceCount(0);
    const int material = SettledMaterial(y_ + 1, -s_);
    if (material > best_material) {
      // More material outweighs any count of chances.
      best_material = material, best_chances = 0, fallback = m, chosen = 0;
    }
    if (material < best_material) continue;
    fallback = m;  // the last drawing move that keeps the most material
    if (chances > best_chances) best_chances = chances, chosen = m;
  }
  if (chosen == 0) chosen = fallback;
  if (drawing > 1) {
    if (const std::optional<int> searched = SearchForDraw()) {
      MakeChild(*searched);
      if ((Repeats(y_ + 1, -s_) ? 0 : ProbeChild()) == 0 && SettledMaterial(y_ + 1, -s_) >= best_material)
        chosen = *searched;
    }
  }
  if (chosen == 0) return FallbackChoice(engine_, files_, y_, s_, 0);
  return Take(chosen, 0);
}

int ChoiceRun::SettledMaterial(int ply, int side) {
  const Position& position = t_.position(ply);
  if (ply + 2 >= kListPlies || !HasCapture(position, side)) {
    const PieceCounts c = CountPieces(position);
    return s_ * (kKingWeight * (c.wk - c.bk) + kManWeight * (c.wm - c.bm));
  }
  t_.position(ply)[0] = kBorder;
  GenerateMoveRecords(t_, ply, side);
  int best = side == s_ ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
  for (int r = 1; r <= t_.kvs(ply); ++r) {
    t_.position(ply + 1)[0] = kBorder;
    MakeMoveRecord(t_, ply, r);
    const int material = SettledMaterial(ply + 1, -side);
    best = side == s_ ? std::max(best, material) : std::min(best, material);
  }
  return best;
}

Choice ChoiceRun::Loss(int value) {
  const int lost = value * kDatabaseWin;  // T
  int best = lost;
  int speed_move = 0, chance_move = 0, best_chances = -1;
  auto beyond_loss = [&](int c) { return lost > 0 ? c > kDatabaseWin : c < -kDatabaseWin; };
  auto consider_speed = [&](int m, int c) {
    if ((best == lost && beyond_loss(c)) || (best != lost && s_ * c > s_ * best)) best = c, speed_move = m;
  };
  // Rule 3 asks whether the distance file covers the position defended,
  // not the child: above the limit a capture would otherwise rank its
  // child by distance and the other moves by traps, two scales that do
  // not compare, and would report a speed score the file does not hold
  // for this position.
  const bool covered = files_.distance && CountPieces(t_.position(y_)).total() <= files_.distance_limit();
  for (int m = 1; m <= moves_; ++m) {
    MakeChild(m);
    int c = Repeats(y_ + 1, -s_) ? 0 : ProbeChild();
    if (c != 0 && std::abs(c) != kDatabaseWin) {
      consider_speed(m, StepTowardZero(c));  // rule 2
      continue;
    }
    if (c != lost) continue;
    if (const std::optional<int> d = covered ? ChildDistance() : std::nullopt) {
      consider_speed(m, *d);  // rule 3
      continue;
    }
    const int chances = ChanceCount(lost);  // rule 4
    if (chances >= best_chances) best_chances = chances, chance_move = m;
  }
  const bool by_distance =
      files_.distance && CountPieces(t_.position(y_)).total() <= kDistanceDefencePieces && speed_move != 0;
  if (by_distance || (chance_move == 0 && speed_move != 0)) return Take(speed_move, best);
  if (chance_move != 0) return Take(chance_move, lost);
  return FallbackChoice(engine_, files_, y_, s_, value);
}

Choice ChoiceRun::Win(int value) {
  const int won = value * kDatabaseWin;  // T
  int best = won, chosen = 0, fallback = 0, heuristic_count = 0, best_heuristic = 0;
  bool kept = false;  // a won child that repeats nothing has been seen
  for (int m = 1; m <= moves_; ++m) {
    MakeChild(m);
    int c = ProbeChild();
    const bool won_child = c == won;
    if (IsEarlierPosition(t_, y_ + 1, -s_, scope_)) c = 0;
    if (won_child && !kept) fallback = m;
    if (c == won) kept = true;
    if (c != 0 && std::abs(c) != kDatabaseWin && Sign(c) == s_ && s_ * c > s_ * best) best = c, chosen = m;
    if (c == won) {
      if (const std::optional<int> d = ChildDistance()) {
        c = *d;
        if (s_ * c > s_ * best) best = c, chosen = m;
      }
    }
    if (c == best) {
      ++heuristic_count;
      const int v = HeuristicValue(m);
      if (heuristic_count == 1 || v >= best_heuristic) best_heuristic = v, chosen = m;
    }
  }
  if (chosen == 0) chosen = fallback;
  if (chosen == 0) return Choice{};
  // Without a speed score (no distance file, or none for these children)
  // the heuristic alone may circle until the game is drawn: the move that
  // forces progress soonest is played instead, when one is found.
  if (best == won) {
    if (const std::optional<int> progress = ProgressMove()) chosen = *progress;
  }
  return Take(chosen, best);
}

std::optional<int> ChoiceRun::ProgressMove() {
  const DecisionClock& clock = engine_.state().clock;
  ProgressLimits limits;
  limits.stop = [this, &clock] {
    return engine_.StopRequested() || (clock.limited() && clock.ElapsedMs() > clock.budget_ms / 2);
  };
  const std::optional<int> found = FindProgressMove(files_, t_, y_, s_, scope_, limits);
  RestoreRoot();
  return found;
}

// V of the won child at Y + 1 reached by record m (its replies regenerated
// here as records).
int ChoiceRun::HeuristicValue(int m) {
  const Position& child = t_.position(y_ + 1);
  const PieceCounts c = CountPieces(child);
  const Move& move = t_.record(y_, m);
  GenerateMoveRecords(t_, y_ + 1, -s_);
  const int replies = t_.kvs(y_ + 1);
  const bool opponent_captures = t_.count(y_ + 1).capture_count >= 1;
  int h = kOpponentMoveWeight * replies;
  for (int sq = 1; sq <= kSquareCount; ++sq) {
    if (child[sq] == kWhiteKing) h += KingPlacement[sq];
    if (child[sq] == kBlackKing) h -= KingPlacement[kSquareCount + 1 - sq];
  }
  if (engine_.shown_from != 0 && move.to() == engine_.shown_from) {
    bool answered = false;
    for (int r = 1; r <= replies; ++r) answered = answered || t_.record(y_ + 1, r).to() == move.to();
    h += s_ * (answered ? kShownMoveAnswered : kShownMoveBonus);
  }
  if (IsMan(move.code())) {
    h += move.code() * kManMoveWeight + (5 * m) / 4;
    if (IsEarlierPosition(t_, y_, s_, scope_)) h += s_ * kManMoveRepeats;
  }
  if (opponent_captures) h += s_ * kForcedCapture;
  if (!opponent_captures) {
    bool capture_every_time = true;
    for (int r = 1; r <= replies && capture_every_time; ++r) {
      t_.position(y_ + 2)[0] = kBorder;
      MakeMoveRecord(t_, y_ + 1, r);
      capture_every_time = HasCapture(t_.position(y_ + 2), s_);
    }
    if (capture_every_time) h += s_ * kCaptureAfterEveryReply;
  }
  if ((s_ == kWhite ? c.wk : c.bk) >= 2)
    for (int sq = 1; sq <= kSquareCount; ++sq)
      if (child[sq] == kBlackKing) h += LongDiagonalWeight(sq, s_);
  return s_ * (kKingWeight * c.wk + kManWeight * c.wm - kManWeight * c.bm - kKingWeight * c.bk + h);
}

}  // namespace

int LongDiagonalWeight(int square, int winner) {
  static constexpr std::array<int, 33> kWhiteWins = {
      0,   -300, -100, -100, 0, -300, -100, -100, 0,    100, -300, -100, 0, 100, -300, -100, 0,
      100, 100,  -300, 0,    100, 100, -300, 0,    100, 350, 100,  -200, 100, 100, 250,  -300};
  static constexpr std::array<int, 33> kBlackWins = {
      0,   300, -250, -100, 0, 300, -100, -100, 0,   -150, 300, -100, 0, 100, 300, -100, 0,
      100, 100, 300,  0,    100, 100, 300, 0,    100, 100, 100, 400,  100, 100, 100, 300};
  if (square < 1 || square > kSquareCount) return 0;
  return winner == kWhite ? kWhiteWins[square] : kBlackWins[square];
}

bool IsEarlierPosition(const WorkerTables& tables, int ply, int side, const RepetitionScope& scope) {
  if (scope.giveaway) return false;
  const Position& current = tables.position(ply);
  if (!scope.skip_history && scope.history != nullptr) {
    for (int j = scope.history->FullMoveCount(); j >= 1; --j) {
      const BoardSquares* earlier = scope.history->SquaresBefore(j, side);
      if (earlier != nullptr && current.SameSquares(*earlier)) return true;
    }
  }
  for (int p = ply - 2; p >= 1; p -= 2)
    if (tables.position(p).SameSquares(current)) return true;
  return false;
}

EndgameMoveChoice::Choice ChooseEndgameMove(Engine& engine, EndgameFiles& files, int ply, int side, int value) {
  ChoiceRun run(engine, files, ply, side);
  if (!run.CanDescend()) return {};
  Choice choice;
  if (value == 0) {
    choice = run.Draw();
  } else if (value == -side) {
    choice = run.Loss(value);
  } else {
    choice = run.Win(value);
  }
  // The caller reads the position's own moves again.
  GenerateSuccessors(engine.tables(), ply, side);
  return choice;
}

EndgameMoveChoice::Choice EndgameMoveChooser::Choose(EndgameFiles& databases, WorkerTables& tables, int ply, int side,
                                                     int value) {
  (void)tables;  // the engine's own tables
  return ChooseEndgameMove(engine_, databases, ply, side, value);
}

}  // namespace velmora
