// The autoplay of debut lines through the game session.
#include "analysis/debut_autoplay.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "control/engine_turn.h"
#include "control/game_start.h"
#include "control/typed_input.h"
#include "records/game_text_writer.h"
#include "records/notation.h"
#include "shell/atomic_file.h"

namespace velmora {

namespace {

// The limit is strict on both sides: 29001 is read as a White win, -29001 as a Black win, and
// 29000 as neither.
constexpr int kDecisiveScore = 29000;
// A decision with exactly this depth or selective depth ends the playout, whatever its score.
constexpr int kSolvedDepth = 99;

// Remembers the engine's decision of every half-move the session records,
// and hands each move on to the observer that was installed before.
class DecisionCatcher final : public HalfMoveObserver {
 public:
  // The installed observer is read before this one takes its place. The session must outlive the
  // catcher, whose destructor calls it again.
  explicit DecisionCatcher(GameSession& session) : session_(session), next_(&session.half_move_observer()) {
    session_.SetHalfMoveObserver(this);
  }
  ~DecisionCatcher() override { session_.SetHalfMoveObserver(next_); }
  DecisionCatcher(const DecisionCatcher&) = delete;
  DecisionCatcher& operator=(const DecisionCatcher&) = delete;

  void OnHalfMoveRecorded(const RecordedHalfMove& move) override {
    // A move recorded without a decision leaves the last one standing, but is still passed on
    // below.
    if (move.decision) last = move.decision;
    next_->OnHalfMoveRecorded(move);
  }
  std::optional<DecisionResult> last;

 private:
  GameSession& session_;
  HalfMoveObserver* next_;
};

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// A line's first move names its notation: a file letter ("c3d4") or a
// number ("2218").
Notation LineNotation(const std::vector<std::string>& words, Notation fallback) {
  if (words.empty() || words.front().empty()) return fallback;
  const char first = static_cast<char>(std::tolower(static_cast<unsigned char>(words.front().front())));
  if (first >= 'a' && first <= 'h') return Notation::Chess;
  if (first >= '1' && first <= '9') return Notation::Numeric;
  return fallback;
}

// Steps 1 to 3: a new game in Player - Player, the line's moves typed in,
// and the position reached made the game's start.
void PlayLineOpening(GameSession& session, const std::string& line, std::optional<Notation> chosen) {
  session.flags.mode = PlayingMode::PlayerPlayer;
  RunNewGame(session);
  const std::vector<std::string> words = Words(line);
  const Notation played_in = session.play.notation;
  session.play.notation = chosen.value_or(LineNotation(words, played_in));
  const int typed = std::min<int>(static_cast<int>(words.size()), kFreeTypedMoves + kMostWrittenMoves);
  for (int n = 0; n < typed; ++n) {
    const std::string text = TypedDebutMove(words[static_cast<std::size_t>(n)], n);
    if (!text.empty()) TypedMoveChanged(session, text);
  }
  session.play.notation = played_in;
  const int side = session.side_to_move();
  session.display.whites_begin = side == kWhite;
  Go(session);
  session.record().header.fen = position_to_fen(session.board(), side);
  session.Log("  autopay_debutes  parts.fen=" + session.record().header.fen);
}

// Logs the turn line itself and returns the decision line for the caller to log, so the turn line
// comes first in the protocol.
std::string DecisionLines(GameSession& session, int side, const DecisionResult& decision) {
  const GameRecord& record = session.record();
  std::string turn = "   colxod=" + std::to_string(side) + " ocen=" + std::to_string(session.engine().last_score) +
                     " trassa[1,1]=" + std::string(move_text_of(record, 1, kWhite)) +
                     " npxoda=" + std::to_string(record.npxoda) + " noxoda=" + std::to_string(record.noxoda);
  session.Log(turn);
  // The decision keeps one depth and the selective depth: dmm and deepm
  // are its depth, max_deep the selective one.
  return "   dmm=" + std::to_string(decision.depth) + " deepm=" + std::to_string(decision.depth) +
         " ocen_pos=" + std::to_string(decision.value) + " ocen=" + std::to_string(session.engine().last_score) +
         " max_deep=" + std::to_string(decision.seldepth);
}

GameResult ResultOfScore(int score) {
  if (score > kDecisiveScore) return GameResult::WhiteWon;
  if (score < -kDecisiveScore) return GameResult::BlackWon;
  // Only an exact 0 is a draw; a score of 150 stays Unknown.
  if (score == 0) return GameResult::Draw;
  return GameResult::Unknown;
}

// Step 4: the engine plays both sides. Returns the last position score.
int PlayOut(AutoplayContext& context, DecisionCatcher& catcher) {
  GameSession& session = context.session;
  session.flags.mode = PlayingMode::ComputerComputer;
  int score = 0;
  // The cap on turns ends games in which no score becomes decisive. Stop and close requests are
  // looked at between turns, so a turn that has begun is finished first.
  for (int turn = 1; turn <= kMostAutoplayTurns; ++turn) {
    if (session.flags.game_over || context.stop.load() || session.flags.close_requested) break;
    const int side = session.side_to_move();
    // Cleared before each turn, so an empty value afterwards means this turn recorded no decision,
    // not that an old one is left over.
    catcher.last.reset();
    RunEngineTurn(session);
    if (!catcher.last) break;  // no move was played: the game has ended
    const DecisionResult& decision = *catcher.last;
    session.Log(DecisionLines(session, side, decision));
    score = decision.value;
    const bool solved = decision.depth == kSolvedDepth || decision.seldepth == kSolvedDepth;
    if (std::abs(score) > kDecisiveScore || solved) break;
  }
  // Every way out of the loop passes here, so the engine is no longer marked as the side to move.
  session.flags.engine_to_move = false;
  return score;
}

}  // namespace

// The index n counts from 0. Words from kFreeTypedMoves on pass unchanged; earlier ones are
// rebuilt from their first four characters, so "c3d4" becomes "c3", the separator and "d4", and
// anything after that is dropped.
std::string TypedDebutMove(const std::string& word, int n) {
  if (n >= kFreeTypedMoves) return word;
  if (word.size() < 4) return {};
  return word.substr(0, 2) + kAsWrittenSeparator + word.substr(2, 2);
}

std::vector<std::string> ReadDebutLines(const std::filesystem::path& file, bool& opened) {
  std::ifstream in(file, std::ios::binary);
  // Reported apart from the lines, so an empty file (opened, no lines) differs from one that could
  // not be read.
  opened = static_cast<bool>(in);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // Binary reading keeps the carriage return of a CR LF line end, so it is removed here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The first blank line ends the list; whatever follows it is not read.
    if (line.find_first_not_of(" \t") == std::string::npos) break;
    lines.push_back(line);
  }
  return lines;
}

std::filesystem::path AutoplayPdnFile(const std::filesystem::path& lines_file) {
  std::filesystem::path pdn = lines_file;
  return pdn.replace_extension(".pdn");
}

AutoplayOutcome autoplay_debuts(AutoplayContext& context, const std::filesystem::path& lines_file,
                                const std::filesystem::path& pdn_file) {
  AutoplayOutcome outcome;
  bool opened = false;
  const std::vector<std::string> lines = ReadDebutLines(lines_file, opened);
  if (!opened) return outcome;
  // The games file replaces an older one only once the run has ended.
  AtomicFile pdn(pdn_file, AtomicWriteOptions{.keep_previous = false, .links = SymbolicLinks::Follow});
  if (!pdn.ok()) {
    outcome.error = pdn.error();
    context.session.Log(" ERROR autopay_debutes pdn file=" + pdn_file.string());
    return outcome;
  }
  outcome.ran = true;
  GameSession& session = context.session;
  const PlayingMode mode_before = session.flags.mode;
  const bool batch_before = session.flags.batch_job_running;
  session.flags.batch_job_running = true;  // nobody to answer the game's windows
  DecisionCatcher catcher(session);

  for (std::size_t n = 0; n < lines.size(); ++n) {
    if (context.stop.load()) {
      session.Log("   Break from user!");
      outcome.stopped = true;
      break;
    }
    PlayLineOpening(session, lines[n], context.lines_notation);
    if (context.show_line) context.show_line(" debuts number: " + std::to_string(n + 1) + "; " + lines[n]);
    const int score = PlayOut(context, catcher);
    GameRecord& record = session.record();
    record.header.result = ResultOfScore(score);
    record.header.site = lines[n];
    GameTextOptions options;
    options.format = GameTextFormat::Pdn;
    options.notation = session.play.notation;
    if (!pdn.Write(write_game_text(record, session.tables(), options, session.protocol))) break;
    ++outcome.games;
  }
  if (!outcome.stopped && context.stop.load()) {
    session.Log("   Break from user!");
    outcome.stopped = true;
  }
  if (!pdn.Commit()) outcome.error = pdn.error();
  if (context.show_line) context.show_line({});
  session.flags.batch_job_running = batch_before;
  session.flags.mode = mode_before;
  RunNewGame(session);
  return outcome;
}

}  // namespace velmora
