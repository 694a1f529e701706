// dxp listen / dxp connect: the engine plays another program over
// DamExchange. A Qt event loop carries the connection; a fast timer drives
// the game's ticks between network events, and the engine's search lets
// the loop run so that a game end or a new request reaches it while it
// thinks. Every message sent and received is printed (">" and "<"), each
// game is appended to the PDN file as it ends, and a summary line ends the
// run. SIGTERM and SIGINT end the run in order: the running game is
// written with the result "*".
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <csignal>
#include <fstream>
#include <iostream>
#include <memory>

#include "cli/commands.h"
#include "cli/common_options.h"
#include "cli/folder_endgames.h"
#include "cli/search_output.h"
#include "control/clock_control.h"
#include "control/controller_tick.h"
#include "control/game_start.h"
#include "damexchange/damexchange_link.h"
#include "net/damexchange_network.h"
#include "records/game_text_writer.h"
#include "rules/worker_tables.h"

namespace velmora::cli {
namespace {

constexpr long long kDefaultMoveTimeMs = 1000;
constexpr long long kMostGames = 1'000'000;
constexpr int kTickIntervalMs = 5;
// How long the connecting side waits for the peer's GAMEEND before it asks
// for the next game anyway.
constexpr qint64 kGameEndAnswerWaitMs = 2000;

struct DxpOptions {
  bool listening = true;
  std::string host = std::string(dxp::kLoopbackHost);
  int port = dxp::kDefaultPort;
  dxp::Colour peer_colour = dxp::Colour::Black;
  long long games = 1;
  long long movetime_ms = kDefaultMoveTimeMs;
  long long game_limit_ms = 0;
  int depth = 0;  // a fixed search depth instead of the time per move
  bool accept_remote = false;
  std::filesystem::path folder;
  std::optional<std::string> out;
  Level level = Level::Hard;
  std::optional<std::string> chat;  // sent by the connecting side before its first request
};

// A game may last this long before the side to move is taken to be silent:
// generous for both sides' thinking over a long game.
long long default_game_limit_ms(long long movetime_ms) { return 30'000 + 400 * movetime_ms; }

DxpOptions TakeOptions(Arguments& arguments, bool listening) {
  DxpOptions options;
  options.listening = listening;
  const long long port = arguments.TakeInteger("--port", dxp::kDefaultPort);
  if (port < (listening ? 0 : 1) || port > 65535) throw UsageError{"--port must be a TCP port number"};
  options.port = static_cast<int>(port);
  options.games = arguments.TakeInteger("--games", 1);
  if (options.games < 1 || options.games > kMostGames) throw UsageError{"--games must be 1.." + std::to_string(kMostGames)};
  options.movetime_ms = arguments.TakeInteger("--movetime", kDefaultMoveTimeMs);
  if (options.movetime_ms < 1) throw UsageError{"--movetime must be a positive number of milliseconds"};
  const long long depth = arguments.TakeInteger("--depth", 0);
  if (depth < 0 || depth > 60) throw UsageError{"--depth must be 1..60"};
  options.depth = static_cast<int>(depth);
  options.game_limit_ms = arguments.TakeInteger("--game-limit", 0) * 1000;
  if (options.game_limit_ms < 0) throw UsageError{"--game-limit must be a number of seconds"};
  if (options.game_limit_ms == 0) options.game_limit_ms = default_game_limit_ms(options.movetime_ms);
  if (!listening) {
    const std::string colour = arguments.TakeOption("--color").value_or("Z");
    if (colour != "W" && colour != "Z" && colour != "w" && colour != "z") throw UsageError{"--color must be W or Z"};
    options.peer_colour = (colour == "W" || colour == "w") ? dxp::Colour::White : dxp::Colour::Black;
    options.chat = arguments.TakeOption("--chat");
  } else {
    options.accept_remote = arguments.TakeFlag("--accept-remote");
  }
  options.folder = TakeProgramFolder(arguments);
  options.out = arguments.TakeOption("--out");
  options.level = TakeLevel(arguments);
  const std::vector<std::string> rest = arguments.Positionals();
  if (listening && !rest.empty()) throw UsageError{"unexpected argument " + rest.front()};
  if (!listening) {
    if (rest.size() != 1) throw UsageError{"connect needs exactly one HOST"};
    options.host = rest.front();
  }
  return options;
}

// The message log goes to standard output as the messages themselves:
// ">" what was sent, "<" what came in.
class PrintedMessageLog final : public dxp::LinkDisplay {
 public:
  void AddLogEntry(std::string_view entry) override {
    if (entry.starts_with(" >")) {
      std::cout << '>' << entry.substr(2) << '\n';
    } else if (entry.starts_with(" chat>")) {
      std::cout << ">C" << entry.substr(6) << '\n';
    } else if (entry.starts_with(" Chat<")) {
      std::cout << "<C" << entry.substr(6) << '\n';
    } else if (entry.starts_with('>') || entry.starts_with('<')) {
      std::cout << entry << '\n';
    } else {
      std::cerr << entry << '\n';
    }
    std::cout.flush();
  }
  // The DamExchange window's caption ("Damexchange is not connected...").
  void SetCaption(std::string_view caption) override { std::cerr << caption << '\n'; }
};

// Of the protocol, the lines about the link go to standard error.
class LinkProtocol final : public ProtocolSink {
 public:
  void WriteLine(std::string_view line) override {
    if (line.starts_with(" wrong move") || line.starts_with(" DXP") || line.starts_with(" client")) std::cerr << line << '\n';
  }
};

class WindowCaptions final : public WindowPort {
 public:
  void SetCaption(std::string_view caption) override { std::cerr << caption << '\n'; }
  // The search's progress lets the connection be read meanwhile.
  void PumpEvents() override { QCoreApplication::processEvents(); }
};

// Set by SIGTERM or SIGINT; the next tick ends the run.
volatile std::sig_atomic_t stop_signal = 0;
extern "C" void RememberStopSignal(int) { stop_signal = 1; }

struct Tally {
  int games = 0;
  int wins = 0;
  int draws = 0;
  int losses = 0;
  void Count(dxp::ProgramResult result) {
    ++games;
    if (result == dxp::ProgramResult::Win) ++wins;
    if (result == dxp::ProgramResult::Draw) ++draws;
    if (result == dxp::ProgramResult::Loss) ++losses;
  }
};

SessionOptions SessionOptionsFor(const DxpOptions& options) {
  SessionOptions session;
  session.folder = options.folder;
  session.fixed_depth = options.depth;
  return session;
}

// One run of dxp listen or dxp connect.
class DxpRun {
 public:
  explicit DxpRun(const DxpOptions& options)
      : options_(options),
        session_(protocol_, window_, clock_, SessionOptionsFor(options)),
        link_(session_, log_),
        network_(link_) {}

  int Run() {
    if (!session_.engine().table_allocation().ok) {
      std::cerr << "velmora-cli dxp: " << session_.engine().table_allocation().message << '\n';
      return 1;
    }
    session_.engine().LoadPatterns(options_.folder);
    session_.engine().SetLevel(options_.level);
    const FolderEndgames endgames(options_.folder, session_.engine(), protocol_);
    PrepareSession();
    link_.SetEndgameFiles(endgames.files());
    link_.on_game_finished = [this](const dxp::FinishedGame& game) { GameFinished(game); };
    link_.on_closed = [this] {
      if (options_.listening && !link_.request_received()) {
        // It never asked for a game: the next peer may.
        std::cerr << "waiting for the next connection" << std::endl;
        return;
      }
      // A refused request, or a peer gone before any game ended.
      if (!options_.listening && tally_.games == 0) exit_code_ = 1;
      Stop();
    };
    link_.SetWantsNextGame(options_.games > 1);
    if (!OutputWritable()) return 1;
    if (!Open()) return exit_code_;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [this] { Tick(); });
    ticker.start(kTickIntervalMs);
    phase_.start();
    std::signal(SIGTERM, RememberStopSignal);
    std::signal(SIGINT, RememberStopSignal);
    QCoreApplication::exec();
    ticker.stop();
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    if (write_failed_) exit_code_ = 1;
    std::cout << "summary games " << tally_.games << " wins " << tally_.wins << " draws " << tally_.draws << " losses "
              << tally_.losses << " wrong " << link_.wrong_moves() << std::endl;
    return exit_code_;
  }

 private:
  // A fixed time a move, no pondering, nothing moving until a game is agreed.
  void PrepareSession() {
    session_.play.notation = Notation::Numeric;
    session_.time.game_clock_mode = false;
    session_.time.time_for_move_ms = session_.time.per_move_setting_ms = options_.movetime_ms;
    session_.time.active_first_period_ms = session_.time.active_next_period_ms = 0;
    session_.flags.mode = PlayingMode::PlayerPlayer;
    session_.controller_interval_ms = kTickIntervalMs;
    RunNewGame(session_);
  }

  bool Open() {
    if (options_.listening) {
      if (!network_.StartListening(options_.port, options_.accept_remote)) {
        std::cerr << "velmora-cli dxp listen: cannot listen on port " << options_.port << '\n';
        exit_code_ = 1;
        return false;
      }
      std::cerr << "listening on port " << network_.listening_port() << std::endl;
      return true;
    }
    network_.Connect(QString::fromStdString(options_.host), options_.port);
    return true;
  }

  void Tick() {
    if (stopping_) return;
    // Inside the engine's search (its progress runs the event loop) the
    // game must not move: only the connection is served.
    if (session_.flags.engine_thinking || session_.flags.tick_busy) return;
    if (stop_signal != 0) {
      std::cerr << "velmora-cli dxp: stopped by a signal\n";
      link_.InterruptGame("the program was stopped");
      link_.Disconnect();
      Stop();
      return;
    }
    ControllerTick(session_);
    UndoRepeatTick(session_);
    ClockTick(session_);
    link_.CheckGameEnd();
    if (stopping_) return;
    if (!options_.listening) DriveConnectingSide();
    // The limit counts from the start of each game; waiting for a
    // connection does not count, nor a connection's first request, which
    // has a wait of its own.
    const bool game_started = link_.in_game() && !was_in_game_;
    was_in_game_ = link_.in_game();
    if (game_started || (options_.listening && (!link_.busy() || !link_.request_received()))) phase_.restart();
    if (phase_.elapsed() > options_.game_limit_ms) PhaseTimedOut();
  }

  // The connecting side asks for each game: after connecting, and after
  // each finished game once the peer has answered its GAMEEND.
  void DriveConnectingSide() {
    if (!link_.busy()) {
      if (network_.dialling() || connected_once_) return;
      // The connection was never made (nothing listens, or the limit passed).
      std::cerr << "velmora-cli dxp connect: cannot connect to " << options_.host << ':' << options_.port << '\n';
      exit_code_ = 1;
      Stop();
      return;
    }
    connected_once_ = true;
    if (link_.in_game() || link_.awaiting_answer()) return;
    const bool first = !requested_;
    if (!first && !link_.peer_end_received() && between_games_.elapsed() < kGameEndAnswerWaitMs) return;
    if (first && options_.chat) link_.SendChat(*options_.chat);
    requested_ = true;
    link_.SetWantsNextGame(tally_.games + 1 < options_.games);
    link_.SendGameRequest(options_.peer_colour);
    phase_.restart();
  }

  // Nothing came from the peer for a whole game's time.
  void PhaseTimedOut() {
    phase_.restart();
    if (link_.in_game()) {
      link_.EndGameOnTimeLimit();
      return;
    }
    std::cerr << "velmora-cli dxp: the peer stayed silent; giving up\n";
    exit_code_ = 1;
    link_.Disconnect();
    Stop();
  }

  void GameFinished(const dxp::FinishedGame& game) {
    tally_.Count(game.result);
    // A run that cut a game short says so with its exit code.
    if (game.interrupted) exit_code_ = 1;
    AppendGame();
    between_games_.start();
    phase_.restart();
    if (tally_.games >= options_.games) {
      link_.Disconnect();
      Stop();
    }
  }

  void Stop() {
    if (stopping_) return;
    stopping_ = true;
    // A search still running would hold the event loop inside it, and a
    // game the peer left stays open on the board, where the engine would
    // think on the absent peer's time without a limit: the search is
    // stopped, its move goes nowhere, and the board's game ends here.
    session_.AbandonRunningDecision();
    session_.flags.game_over = true;
    // Let the last messages go out before the loop ends.
    QTimer::singleShot(100, [] { QCoreApplication::quit(); });
  }

  // The PDN file exists (it is made when it does not) and takes more games.
  bool OutputWritable() const {
    if (!options_.out) return true;
    std::ofstream file(*options_.out, std::ios::binary | std::ios::app);
    if (file) return true;
    std::cerr << "velmora-cli dxp: cannot write " << *options_.out << '\n';
    return false;
  }

  // The game just ended goes to the end of the PDN file at once: a run cut
  // short keeps every game before it, and earlier runs' games stay.
  void AppendGame() {
    if (!options_.out) return;
    GameTextOptions pdn;
    pdn.format = GameTextFormat::Pdn;
    pdn.notation = Notation::Numeric;
    // Tables of its own: a game cut off by the peer ends while the engine
    // may still be searching in the engine's tables.
    const std::string text = write_game_text(session_.record(), *writer_tables_, pdn, protocol_);
    std::ofstream file(*options_.out, std::ios::binary | std::ios::app);
    file << text;
    file.flush();
    if (!file) {
      std::cerr << "velmora-cli dxp: cannot write " << *options_.out << '\n';
      write_failed_ = true;
    }
  }

  const DxpOptions options_;
  LinkProtocol protocol_;
  WindowCaptions window_;
  SteadyMillisecondClock clock_;
  PrintedMessageLog log_;
  GameSession session_;
  dxp::DamExchangeLink link_;
  net::DamExchangeNetwork network_;
  Tally tally_;
  std::unique_ptr<WorkerTables> writer_tables_ = WorkerTables::Create();
  bool write_failed_ = false;
  QElapsedTimer phase_;
  QElapsedTimer between_games_;
  bool connected_once_ = false;
  bool was_in_game_ = false;
  bool requested_ = false;
  bool stopping_ = false;
  int exit_code_ = 0;
};

}  // namespace

int RunDxp(Arguments& arguments) {
  const std::optional<std::string> sub = arguments.TakeFirstWord();
  if (!sub || (*sub != "listen" && *sub != "connect")) throw UsageError{"dxp needs listen or connect"};
  const DxpOptions options = TakeOptions(arguments, *sub == "listen");
  int argc = 1;
  char name[] = "velmora-cli";
  char* argv[] = {name, nullptr};
  QCoreApplication application(argc, argv);
  DxpRun run(options);
  return run.Run();
}

}  // namespace velmora::cli
