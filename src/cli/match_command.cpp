// match: engines play each other under a referee. Each engine runs as its
// own `dxp listen` process on a free loopback port; the match connects to
// it and referees every game: it sends the game requests, passes the moves
// on after checking them against the rules and the engine's clock, judges
// every claimed game end, tells both engines the result and waits for
// their answer before the next game. Two engines play a match, more a
// round robin (or a gauntlet of the first against the rest). Every opening
// is played with both colours; each game is appended to the PDN file as it
// ends; concurrent workers each drive their own copies of the engines.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>

#include "cli/commands.h"
#include "cli/match_engine.h"
#include "cli/match_options.h"
#include "damexchange/game_end_claims.h"
#include "damexchange/match_record.h"
#include "damexchange/match_tally.h"
#include "damexchange/opening_files.h"
#include "endgame/open_end_db.h"
#include "shell/protocol_sink.h"

namespace velmora::cli {
namespace {

constexpr int kWatchIntervalMs = 10;
constexpr long long kEngineStartLimitMs = 60'000;
// How long the engines have to answer the referee's GAMEEND.
constexpr long long kEndAnswerLimitMs = 2'000;
const std::string kEvent = "velmora-cli match";

// Set by SIGINT and SIGTERM, read by the workers' watch: a signal handler
// can reach nothing but a flag of this type.
volatile std::sig_atomic_t stop_requested = 0;
extern "C" void RequestStop(int) { stop_requested = 1; }

// The milliseconds since the match began: the referee's clock.
class MatchClock {
 public:
  MatchClock() { timer_.start(); }
  long long now() const { return timer_.elapsed(); }

 private:
  QElapsedTimer timer_;
};

std::vector<dxp::Opening> ReadOpenings(const MatchOptions& options, std::uint64_t seed) {
  std::vector<dxp::Opening> openings;
  if (options.openings_file) {
    std::ifstream in(*options.openings_file, std::ios::binary);
    if (!in) throw UsageError{"cannot read " + *options.openings_file};
    std::ostringstream text;
    text << in.rdbuf();
    dxp::OpeningsRead read = dxp::read_openings_text(text.str());
    if (!read.ok) throw UsageError{*options.openings_file + ": " + read.error};
    openings = std::move(read.openings);
  } else {
    openings = dxp::built_in_openings();
  }
  dxp::shuffle_openings(openings, seed);
  return openings;
}

dxp::MatchPlan PlanOf(const MatchOptions& options, int openings) {
  dxp::MatchPlan plan;
  for (const EngineSettings& engine : options.engines) plan.names.push_back(engine.name);
  plan.gauntlet = options.gauntlet;
  plan.games_per_pairing = options.games;
  plan.openings = openings;
  plan.sprt = options.sprt;
  return plan;
}

// The whole match: its tally, its openings and its output.
class Match {
 public:
  Match(const MatchOptions& options, std::vector<dxp::Opening> openings, std::uint64_t seed)
      : options_(options),
        openings_(std::move(openings)),
        seed_(seed),
        tally_(PlanOf(options, static_cast<int>(openings_.size()))) {}

  const MatchOptions& options() const { return options_; }
  dxp::MatchTally& tally() { return tally_; }
  const dxp::Opening& opening(const dxp::ScheduledGame& game) const {
    return openings_[static_cast<std::size_t>(game.opening)];
  }
  const std::string& name(int engine) const { return tally_.name(engine); }

  // The game is written, counted and shown.
  void Report(const dxp::ScheduledGame& game, const dxp::RefereedGame& refereed) {
    const std::string tags = "[" + std::string(dxp::kSeedTag) + " \"" + std::to_string(seed_) + "\"]\n";
    pdn_ << refereed.Pdn(kEvent, game.number + 1, tags);
    pdn_.flush();
    if (!pdn_) CutShort("cannot write " + options_.out);
    tally_.Count(game, refereed.result());
    std::cout << tally_.ProgressLine(game, refereed.result(), refereed.how()) << std::endl;
  }

  // An engine failed and is not restarted, or the match was stopped: no
  // new game begins, and the match ends with a failure.
  void CutShort(const std::string& why) {
    if (!tally_.cut_short()) std::cerr << "velmora-cli match: cut short: " << why << std::endl;
    tally_.CutShort();
  }

  void WorkerDone() {
    if (++workers_done_ < options_.concurrency) return;
    std::cout << tally_.Summary() << std::flush;
    QCoreApplication::quit();
  }

  bool OpenPdn() {
    pdn_.open(options_.out, std::ios::binary | std::ios::app);
    return static_cast<bool>(pdn_);
  }

 private:
  const MatchOptions& options_;
  std::vector<dxp::Opening> openings_;
  std::uint64_t seed_;
  dxp::MatchTally tally_;
  std::ofstream pdn_;
  int workers_done_ = 0;
};

// One set of engine processes playing game after game.
class MatchWorker {
 public:
  MatchWorker(Match& match, const MatchClock& clock, EndgameFiles* databases)
      : match_(match), clock_(clock), prover_(databases) {
    const MatchOptions& options = match.options();
    for (std::size_t e = 0; e < options.engines.size(); ++e) {
      const int index = static_cast<int>(e);
      MatchEngine::Events events{[this] { EnginesMayBeReady(); },
                                 [this, index](const std::string& message) { FromEngine(index, message); },
                                 [this, index](const std::string& why) { EngineGone(index, why); }};
      engines_.push_back(std::make_unique<MatchEngine>(options.engines[e], options.movetime_ms, std::move(events)));
    }
    QObject::connect(&watch_, &QTimer::timeout, [this] { Watch(); });
    watch_.start(kWatchIntervalMs);
    QTimer::singleShot(0, [this] { NextGame(); });
  }

 private:
  enum class Phase { WaitingForEngines, Playing, AwaitingEnds, Done };

  MatchEngine& engine(int index) { return *engines_[static_cast<std::size_t>(index)]; }
  // The engine of the game's side: 0 White, 1 Black.
  int engine_in_game(int slot) const { return slot == 0 ? scheduled_->white : scheduled_->black; }

  void NextGame() {
    if (phase_ == Phase::Done) return;
    scheduled_ = match_.tally().TakeGame();
    if (scheduled_ == nullptr) {
      Done();
      return;
    }
    phase_ = Phase::WaitingForEngines;
    phase_since_ = clock_.now();
    for (const int index : {scheduled_->white, scheduled_->black}) {
      MatchEngine& e = engine(index);
      if (e.started() && !e.gone()) continue;
      if (e.gone() && !match_.options().restart) {
        match_.CutShort(e.settings().name + " is not running and --restart is not given");
        Abandon();
        return;
      }
      if (e.gone()) std::cerr << "velmora-cli match: restarting " << e.settings().name << std::endl;
      e.Start();
    }
    EnginesMayBeReady();
  }

  void EnginesMayBeReady() {
    if (phase_ != Phase::WaitingForEngines || scheduled_ == nullptr) return;
    if (!engine(scheduled_->white).ready() || !engine(scheduled_->black).ready()) return;
    StartGame();
  }

  void StartGame() {
    const MatchOptions& options = match_.options();
    dxp::RefereeSettings settings = options.referee;
    // Slot 0 of the game is its White engine.
    settings.clocks[0] = options.engines[static_cast<std::size_t>(scheduled_->white)].time;
    settings.clocks[1] = options.engines[static_cast<std::size_t>(scheduled_->black)].time;
    game_ = std::make_unique<dxp::RefereedGame>(match_.opening(*scheduled_), 0,
                                                std::array<std::string, 2>{match_.name(scheduled_->white),
                                                                           match_.name(scheduled_->black)},
                                                settings, prover_);
    phase_ = Phase::Playing;
    Pass(game_->Start(clock_.now()));
    if (game_->finished()) EndGame();
  }

  void FromEngine(int index, const std::string& message) {
    if (!game_ || scheduled_ == nullptr) return;
    for (int slot = 0; slot < 2; ++slot) {
      if (engine_in_game(slot) != index) continue;
      const bool was_finished = game_->finished();
      Pass(game_->FromEngine(slot, message, clock_.now()));
      if (!was_finished && game_->finished()) EndGame();
      return;
    }
  }

  void Pass(const std::vector<dxp::Outgoing>& messages) {
    for (const dxp::Outgoing& out : messages) engine(engine_in_game(out.engine)).Send(out.message);
  }

  // The game is over: it is written and counted, and both engines hear
  // the result; the next game waits for their answers.
  void EndGame() {
    match_.Report(*scheduled_, *game_);
    Pass(game_->EndMessages());
    phase_ = Phase::AwaitingEnds;
    phase_since_ = clock_.now();
    AnswersMayBeIn();
  }

  void AnswersMayBeIn() {
    if (phase_ != Phase::AwaitingEnds) return;
    bool all_in = true;
    for (int slot = 0; slot < 2; ++slot)
      all_in = all_in && (game_->end_heard(slot) || !engine(engine_in_game(slot)).ready());
    if (!all_in && clock_.now() - phase_since_ < kEndAnswerLimitMs) return;
    game_.reset();
    scheduled_ = nullptr;
    NextGame();
  }

  void EngineGone(int index, const std::string& why) {
    if (phase_ == Phase::Done) return;
    // Engines that end with the referee's stop are no failure of theirs.
    if (stop_requested) {
      Watch();
      return;
    }
    const std::string& name = match_.options().engines[static_cast<std::size_t>(index)].name;
    std::cerr << "velmora-cli match: " << name << ' ' << why << std::endl;
    if (!match_.options().restart) match_.CutShort(name + ' ' + why);
    if (scheduled_ == nullptr) return;
    const bool in_this_game = index == scheduled_->white || index == scheduled_->black;
    if (!in_this_game) return;
    if (phase_ == Phase::WaitingForEngines) {
      // It never got as far as a game: the match cannot go on with it.
      match_.CutShort(name + ' ' + why);
      Abandon();
    } else if (phase_ == Phase::Playing) {
      const int slot = index == scheduled_->white ? 0 : 1;
      game_->EngineGone(slot, why);
      EndGame();
    }
  }

  void Watch() {
    if (stop_requested && phase_ != Phase::Done) {
      match_.CutShort("stopped by a signal");
      if (phase_ == Phase::Playing && game_ && !game_->finished()) {
        game_->Interrupt("the match was stopped");
        EndGame();
      }
      Done();
      return;
    }
    if (phase_ == Phase::Playing && game_) {
      game_->CheckTime(clock_.now());
      if (game_->finished()) EndGame();
    } else if (phase_ == Phase::AwaitingEnds) {
      AnswersMayBeIn();
    } else if (phase_ == Phase::WaitingForEngines && clock_.now() - phase_since_ > kEngineStartLimitMs) {
      match_.CutShort("the engines did not start within " + std::to_string(kEngineStartLimitMs / 1000) + " s");
      Abandon();
    }
  }

  // The game scheduled cannot be played: nothing is written for it.
  void Abandon() {
    game_.reset();
    scheduled_ = nullptr;
    Done();
  }

  void Done() {
    if (phase_ == Phase::Done) return;
    phase_ = Phase::Done;
    watch_.stop();
    // All are told first, so that they end side by side.
    for (auto& e : engines_) e->Close();
    for (auto& e : engines_) e->Stop();
    match_.WorkerDone();
  }

  Match& match_;
  const MatchClock& clock_;
  dxp::GameEndProver prover_;
  std::vector<std::unique_ptr<MatchEngine>> engines_;
  const dxp::ScheduledGame* scheduled_ = nullptr;
  std::unique_ptr<dxp::RefereedGame> game_;
  QTimer watch_;
  Phase phase_ = Phase::WaitingForEngines;
  long long phase_since_ = 0;
};

std::uint64_t ChooseSeed(const MatchOptions& options, const dxp::MatchRecord& record) {
  if (options.seed) return *options.seed;
  if (options.resume && record.seed) return *record.seed;
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32 | device()) % 1'000'000'000;
}

dxp::MatchRecord ReadEarlierGames(const MatchOptions& options) {
  if (!options.resume) return {};
  std::ifstream in(options.out, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return dxp::read_match_record(text.str());
}

}  // namespace

int RunMatch(Arguments& arguments) {
  const MatchOptions options = TakeMatchOptions(arguments);
  const dxp::MatchRecord earlier = ReadEarlierGames(options);
  const std::uint64_t seed = ChooseSeed(options, earlier);
  std::vector<dxp::Opening> openings = ReadOpenings(options, seed);
  int argc = 1;
  char name[] = "velmora-cli";
  char* argv[] = {name, nullptr};
  QCoreApplication application(argc, argv);

  NullProtocol protocol;
  EndgameOpening endgames;
  if (options.endgames_folder) {
    EndgameOpenOptions open;
    open.folder = *options.endgames_folder;
    endgames = open_end_db(open, protocol);
    if (!endgames.databases || endgames.databases->form == Base8Form::None) {
      std::cerr << "velmora-cli match: no endgame databases in " << *options.endgames_folder << '\n';
      return 1;
    }
  }

  Match match(options, std::move(openings), seed);
  std::string error;
  if (!match.tally().Resume(earlier, error)) {
    std::cerr << "velmora-cli match: cannot resume from " << options.out << ": " << error << '\n';
    return 1;
  }
  if (!match.OpenPdn()) {
    std::cerr << "velmora-cli match: cannot write " << options.out << '\n';
    return 1;
  }
  std::cout << "seed " << seed << " openings " << (options.openings_file ? *options.openings_file : "built-in");
  if (options.resume) std::cout << " resumed " << match.tally().resumed() << " games";
  std::cout << std::endl;

  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  const MatchClock clock;
  std::vector<std::unique_ptr<MatchWorker>> workers;
  for (int i = 0; i < options.concurrency; ++i)
    workers.push_back(std::make_unique<MatchWorker>(match, clock, endgames.databases.get()));
  QCoreApplication::exec();
  workers.clear();
  return match.tally().cut_short() ? 1 : 0;
}

}  // namespace velmora::cli
