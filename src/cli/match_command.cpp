// match: two engine commands play each other. Each engine runs as its own
// `dxp listen` process on a free loopback port; the match connects to both
// and referees: it sends the game requests, passes the moves on after
// checking them, and scores every game. Openings are played once with
// each colour; concurrent workers each drive their own pair of engines.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpSocket>
#include <QTimer>
#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

#include "cli/commands.h"
#include "damexchange/match_statistics.h"
#include "damexchange/message_framer.h"
#include "damexchange/refereed_game.h"

namespace velmora::cli {
namespace {

// Runs a match as callbacks on a single Qt event loop, so the workers share one Match without
// locks. A MatchWorker owns two EngineConnections and at most one RefereedGame: bytes from a
// socket become messages, the game answers them with outgoing messages, and the worker sends these
// to the engines they name. Match hands out game numbers, keeps the score and writes the results.
// When the numbers run out or an engine ends, a worker closes its connections, and the last worker
// to finish prints the summary and quits the loop.
constexpr long long kMostGames = 1'000'000;
constexpr int kMostConcurrency = 64;
constexpr int kWatchIntervalMs = 100;
constexpr int kEngineStartLimitMs = 60'000;
const std::array<std::string, 2> kEngineNames = {"engine A", "engine B"};

struct MatchOptions {
  std::array<std::string, 2> commands;
  long long games = 20;
  long long movetime_ms = 100;
  std::optional<std::string> openings_file;
  int concurrency = 1;
  std::optional<std::pair<double, double>> sprt;
  std::string out = "match.pdn";
};

// Reads two numbers around the first comma, so "0,5" gives 0.0 and 5.0. A missing comma is thrown
// inside the try block to end in the same usage error as a number std::stod rejects.
std::pair<double, double> parse_sprt(const std::string& text) {
  const std::size_t comma = text.find(',');
  try {
    if (comma == std::string::npos) throw std::invalid_argument(text);
    return {std::stod(text.substr(0, comma)), std::stod(text.substr(comma + 1))};
  } catch (const std::exception&) {
    throw UsageError{"--sprt must be ELO0,ELO1"};
  }
}

MatchOptions TakeOptions(Arguments& arguments) {
  MatchOptions options;
  const auto a = arguments.TakeOption("--engine-a");
  const auto b = arguments.TakeOption("--engine-b");
  if (!a || !b) throw UsageError{"--engine-a and --engine-b are needed"};
  options.commands = {*a, *b};
  options.games = arguments.TakeInteger("--games", options.games);
  if (options.games < 1 || options.games > kMostGames) throw UsageError{"--games must be 1.." + std::to_string(kMostGames)};
  options.movetime_ms = arguments.TakeInteger("--movetime", options.movetime_ms);
  if (options.movetime_ms < 1) throw UsageError{"--movetime must be a positive number of milliseconds"};
  options.openings_file = arguments.TakeOption("--openings");
  options.concurrency = static_cast<int>(arguments.TakeInteger("--concurrency", 1));
  if (options.concurrency < 1 || options.concurrency > kMostConcurrency)
    throw UsageError{"--concurrency must be 1.." + std::to_string(kMostConcurrency)};
  if (const auto sprt = arguments.TakeOption("--sprt")) options.sprt = parse_sprt(*sprt);
  options.out = arguments.TakeOption("--out").value_or(options.out);
  if (!arguments.Positionals().empty()) throw UsageError{"unexpected argument " + arguments.Positionals().front()};
  return options;
}

std::vector<dxp::Opening> ReadOpenings(const std::optional<std::string>& file) {
  if (!file) return dxp::built_in_openings();
  std::ifstream in(*file);
  if (!in) throw UsageError{"cannot read " + *file};
  std::vector<dxp::Opening> openings;
  std::string line;
  // The counter sits in the loop header so that skipped lines count too, and the number in an
  // error message is the one an editor shows.
  for (int number = 1; std::getline(in, line); ++number) {
    // Text files with CRLF line ends leave a carriage return here, which would otherwise reach
    // read_opening as part of the line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A comment needs its # in the first column. The blank test comes first, so line[0] is read
    // only on a line that has characters.
    if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') continue;
    dxp::Opening opening;
    std::string error;
    if (!dxp::read_opening(line, opening, error))
      throw UsageError{*file + " line " + std::to_string(number) + ": " + error};
    openings.push_back(opening);
  }
  // An empty list must not get through: Match::OpeningOf takes a remainder by the size of the
  // list, which would then be zero.
  if (openings.empty()) throw UsageError{*file + " holds no opening"};
  return openings;
}

class Match;

// One engine process and the connection to it.
class EngineConnection {
 public:
  EngineConnection(int index, const std::string& command, const MatchOptions& options, long long games,
                   std::function<void()> ready, std::function<void(int, const std::string&)> message,
                   std::function<void(int)> gone)
      : index_(index), ready_(std::move(ready)), message_(std::move(message)), gone_(std::move(gone)) {
    // CMD is a program and options of its `dxp listen`: "velmora-cli --home A".
    QStringList words = QProcess::splitCommand(QString::fromStdString(command));
    const QString program = words.isEmpty() ? QString() : words.takeFirst();
    // The words of the command end up after "dxp listen" and before the match's own options:
    // "velmora-cli --home A" runs as velmora-cli dxp listen --home A --port 0 and so on. Port 0
    // asks the system for a free port, which the engine then announces on standard error.
    words = QStringList{"dxp", "listen"} + words;
    words << "--port" << "0" << "--games" << QString::number(games) << "--movetime" << QString::number(options.movetime_ms);
    // Nothing reads the engine's standard output, so it is discarded instead of piling up in
    // QProcess's buffer.
    process_.setStandardOutputFile(QProcess::nullDevice());
    QObject::connect(&process_, &QProcess::readyReadStandardError, [this] { ReadProcessErrors(); });
    QObject::connect(&process_, &QProcess::finished, [this] { Gone(); });
    // A program that cannot be started never emits finished, so this error has to be passed on
    // separately. Other errors are ignored here; a crash, for one, also emits finished.
    QObject::connect(&process_, &QProcess::errorOccurred, [this](QProcess::ProcessError error) {
      if (error == QProcess::FailedToStart) Gone();
    });
    QObject::connect(&socket_, &QTcpSocket::connected, [this] {
      connected_ = true;
      ready_();
    });
    QObject::connect(&socket_, &QTcpSocket::readyRead, [this] { ReadMessages(); });
    QObject::connect(&socket_, &QTcpSocket::disconnected, [this] { Gone(); });
    process_.start(program, words);
  }
  // Cuts the signals first, because the callbacks lead into a worker that is itself being
  // destroyed. The engine then gets three seconds to end by itself before it is killed. The calls
  // named disconnect remove signal handlers; disconnectFromHost is the one that closes the
  // connection.
  ~EngineConnection() {
    socket_.disconnect();
    process_.disconnect();
    socket_.disconnectFromHost();
    if (!process_.waitForFinished(3000)) process_.kill();
    process_.waitForFinished(1000);
  }
  bool connected() const { return connected_; }
  void Send(const std::string& message) {
    // A zero byte ends each message, because a TCP stream keeps no message boundaries of its own.
    const std::string bytes = message + std::string(1, '\0');
    socket_.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  // Ends the connection: the engine then ends on its own.
  void Close() { socket_.disconnectFromHost(); }

 private:
  // Collects standard error until the whole announcement line is there. Waiting for the newline
  // matters: if "listening on port 50" arrived before "123", the number would be read as 50. Once
  // port_ is set, later output cannot cause a second connection.
  void ReadProcessErrors() {
    errors_ += process_.readAllStandardError().toStdString();
    const std::string announcement = "listening on port ";
    const std::size_t at = errors_.find(announcement);
    const std::size_t end = at == std::string::npos ? at : errors_.find('\n', at);
    if (port_ == 0 && end != std::string::npos) {
      port_ = std::atoi(errors_.c_str() + at + announcement.size());
      socket_.connectToHost("127.0.0.1", static_cast<quint16>(port_));
    }
    // Keeps a talkative engine from growing the buffer through a long match: above 65536 bytes,
    // just the last 1024 are kept.
    if (errors_.size() > 65536) errors_.erase(0, errors_.size() - 1024);
  }
  // One read can bring several messages or a part of one, so the framer is a member that lives
  // across reads.
  void ReadMessages() {
    const QByteArray bytes = socket_.readAll();
    for (const std::string& message : framer_.Feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))).messages)
      message_(index_, message);
  }
  // The end of one engine can show up both as a finished process and as a closed socket. Only the
  // first signal is passed on, so the worker hears of it once.
  void Gone() {
    if (gone_reported_) return;
    gone_reported_ = true;
    gone_(index_);
  }

  int index_;
  std::function<void()> ready_;
  std::function<void(int, const std::string&)> message_;
  std::function<void(int)> gone_;
  QProcess process_;
  QTcpSocket socket_;
  dxp::MessageFramer framer_;
  std::string errors_;
  int port_ = 0;
  bool connected_ = false;
  bool gone_reported_ = false;
};

// The games still to play, the score and the output.
class Match {
 public:
  Match(const MatchOptions& options, std::vector<dxp::Opening> openings)
      : options_(options), openings_(std::move(openings)), pdn_(options.out, std::ios::binary | std::ios::trunc) {}

  bool pdn_open() const { return static_cast<bool>(pdn_); }
  // The next game's number (from 0), or -1 when none is left.
  int TakeGame() {
    if (stopped_ || next_ >= options_.games) return -1;
    return static_cast<int>(next_++);
  }
  // Game `number` plays opening number/2 (round the list), engine A White in even games.
  const dxp::Opening& OpeningOf(int number) const { return openings_[static_cast<std::size_t>(number / 2) % openings_.size()]; }
  // The result is an engine index, 0 for A and 1 for B. With three openings, game 7 takes opening
  // 7 / 2 % 3 = 0 and B plays White; game 6 had the same opening with A as White.
  int WhiteEngineOf(int number) const { return number % 2; }

  // Scores a game from engine A's side. The comparisons with 1.0, 0.5 and 0.0 are exact because a
  // double holds these values exactly; any other value leaves the score as it is, though the game
  // is still written.
  void Report(int number, const dxp::RefereedGame& game) {
    const double a = game.points_of(0);
    if (a == 1.0) ++score_.wins;
    if (a == 0.5) ++score_.draws;
    if (a == 0.0) ++score_.losses;
    pdn_ << game.Pdn("velmora-cli match", number + 1);
    // Flushed after each game, so the file holds the finished games even if the match is broken
    // off.
    pdn_.flush();
    std::cout << "game " << number + 1 << '/' << options_.games << " white " << kEngineNames[static_cast<std::size_t>(WhiteEngineOf(number))]
              << " opening " << number / 2 % static_cast<int>(openings_.size()) + 1 << ": " << ResultText(game) << " ("
              << game.how() << ")  A " << score_.wins << '-' << score_.draws << '-' << score_.losses << std::endl;
    // A decided test only stops TakeGame from handing out more numbers. Games that other workers
    // have under way are played out and still enter the score.
    if (options_.sprt && dxp::sprt(score_, options_.sprt->first, options_.sprt->second).verdict != dxp::SprtVerdict::Continue)
      stopped_ = true;
  }

  // Has to be called exactly once by each worker: one call too few and the event loop never ends,
  // one too many and it ends early. MatchWorker::Done sees to that with its done_ flag.
  void WorkerDone() {
    if (++workers_done_ < options_.concurrency) return;
    PrintSummary();
    QCoreApplication::quit();
  }

 private:
  static std::string ResultText(const dxp::RefereedGame& game) {
    switch (game.result()) {
      case dxp::RefereeResult::WhiteWins:
        return "1-0";
      case dxp::RefereeResult::BlackWins:
        return "0-1";
      case dxp::RefereeResult::Draw:
        return "1/2-1/2";
      default:
        return "*";
    }
  }
  void PrintSummary() {
    const dxp::EloEstimate elo = dxp::estimate_elo(score_);
    std::printf("score A %d-%d-%d points %.1f/%d\n", score_.wins, score_.draws, score_.losses, score_.points(),
                score_.games());
    std::printf("elo %.1f 95%% [%.1f, %.1f]\n", elo.elo, elo.lower, elo.upper);
    if (options_.sprt) {
      const dxp::SprtResult test = dxp::sprt(score_, options_.sprt->first, options_.sprt->second);
      std::printf("sprt elo0 %.1f elo1 %.1f llr %.3f bounds [%.3f, %.3f] %s\n", options_.sprt->first, options_.sprt->second,
                  test.llr, test.lower_bound, test.upper_bound, dxp::verdict_text(test.verdict).c_str());
    }
    std::fflush(stdout);
  }

  const MatchOptions& options_;
  std::vector<dxp::Opening> openings_;
  std::ofstream pdn_;
  long long next_ = 0;
  bool stopped_ = false;
  int workers_done_ = 0;
  dxp::MatchScore score_;
};

// One pair of engines playing game after game.
class MatchWorker {
 public:
  MatchWorker(Match& match, const MatchOptions& options) : match_(match), options_(options) {
    // The engines play until the match closes their connections.
    const long long games = kMostGames;
    for (int i = 0; i < 2; ++i)
      engines_[static_cast<std::size_t>(i)] = std::make_unique<EngineConnection>(
          i, options.commands[static_cast<std::size_t>(i)], options, games, [this] { EngineReady(); },
          [this](int engine, const std::string& message) { FromEngine(engine, message); },
          [this](int engine) { EngineGone(engine); });
    // A timer is needed because a silent engine sends no signal that could end the game or the
    // wait for the start.
    QObject::connect(&watch_, &QTimer::timeout, [this] { Watch(); });
    watch_.start(kWatchIntervalMs);
    since_.start();
  }

 private:
  // Called once for each engine, in either order. The first call finds the other engine not yet
  // connected; the second starts the first game.
  void EngineReady() {
    if (engines_[0]->connected() && engines_[1]->connected() && !game_) NextGame();
  }

  void NextGame() {
    number_ = match_.TakeGame();
    if (number_ < 0) {
      Done();
      return;
    }
    game_ = std::make_unique<dxp::RefereedGame>(match_.OpeningOf(number_), match_.WhiteEngineOf(number_), kEngineNames);
    // The clock restarts here and nowhere else, so it measures the whole game and not the time
    // since the last move.
    since_.restart();
    Pass(game_->Start());
  }

  void FromEngine(int engine, const std::string& message) {
    // Messages that arrive between two games, such as an engine's late reply to the end of the
    // last one, are dropped.
    if (!game_) return;
    // The answers are sent before the finished test, because EndGame destroys the game and the
    // last messages must still go out.
    Pass(game_->FromEngine(engine, message));
    if (game_->finished()) EndGame();
  }

  void Pass(const std::vector<dxp::Outgoing>& messages) {
    for (const dxp::Outgoing& out : messages) engines_[static_cast<std::size_t>(out.engine)]->Send(out.message);
  }

  void EndGame() {
    // Report reads the game, so it has to come before the reset. An empty game_ is also what marks
    // the pause between games for FromEngine and Watch.
    match_.Report(number_, *game_);
    game_.reset();
    // The engines' own GAMEEND messages come in before the next request is answered.
    QTimer::singleShot(50, [this] {
      if (!done_) NextGame();
    });
  }

  void EngineGone(int engine) {
    if (done_) return;
    // A game under way is ended and reported before the worker stops, so it is not lost. The timer
    // that EndGame starts then finds done_ set and begins no new game.
    if (game_) {
      game_->EngineGone(engine, "left the match");
      EndGame();
    }
    std::cerr << "velmora-cli match: " << kEngineNames[static_cast<std::size_t>(engine)] << " ended\n";
    Done();
  }

  void Watch() {
    // The limit grows with the time per move: at the default of 100 ms it is 30 000 + 400 * 100 =
    // 70 000 ms for a game.
    const long long limit = 30'000 + 400 * options_.movetime_ms;
    if (game_ && since_.elapsed() > limit) {
      game_->SideToMoveSilent();
      EndGame();
    } else if (!game_ && !done_ && number_ < 0 && since_.elapsed() > kEngineStartLimitMs) {
      std::cerr << "velmora-cli match: the engines did not start\n";
      Done();
    }
  }

  void Done() {
    if (done_) return;
    // Set before the connections are closed, because closing them brings back EngineGone calls,
    // which must find the worker already done.
    done_ = true;
    watch_.stop();
    for (auto& engine : engines_) engine->Close();
    match_.WorkerDone();
  }

  Match& match_;
  const MatchOptions& options_;
  std::array<std::unique_ptr<EngineConnection>, 2> engines_;
  std::unique_ptr<dxp::RefereedGame> game_;
  QTimer watch_;
  QElapsedTimer since_;
  int number_ = -1;
  bool done_ = false;
};

}  // namespace

int RunMatch(Arguments& arguments) {
  // Options and openings are read before any engine starts, so a usage error leaves no process
  // behind.
  const MatchOptions options = TakeOptions(arguments);
  std::vector<dxp::Opening> openings = ReadOpenings(options.openings_file);
  // QCoreApplication keeps references to argc and argv, so both are locals that outlive it.
  int argc = 1;
  char name[] = "velmora-cli";
  char* argv[] = {name, nullptr};
  QCoreApplication application(argc, argv);
  Match match(options, std::move(openings));
  if (!match.pdn_open()) {
    std::cerr << "velmora-cli match: cannot write " << options.out << '\n';
    return 1;
  }
  // Declared after the application and the match, so the workers are destroyed first, while both
  // still exist for their sockets, timers and references.
  std::vector<std::unique_ptr<MatchWorker>> workers;
  for (int i = 0; i < options.concurrency; ++i) workers.push_back(std::make_unique<MatchWorker>(match, options));
  // Building the workers only launches the engines; the games are played by the callbacks that run
  // in here, until the last worker quits the loop.
  QCoreApplication::exec();
  return 0;
}

}  // namespace velmora::cli
