// analyze: the analysis tools without the window. "short" scores every
// move of a position, "position" plays the middle or long analysis, and
// "game" analyses the games of a file into its ".anl" report (and, on
// request, the game annotated as PDN).
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "analysis/analysis_report.h"
#include "analysis/game_analysis.h"
#include "analysis/game_annotation.h"
#include "analysis/position_analysis.h"
#include "analysis/short_analysis.h"
#include "cli/commands.h"
#include "cli/common_options.h"
#include "cli/folder_endgames.h"
#include "cli/search_output.h"
#include "gamesdb/store_game.h"
#include "positiondb/engine_book.h"
#include "positiondb/startup.h"
#include "records/game_files.h"

namespace velmora::cli {
namespace {

// Used by TakeMoveTime when --movetime is absent, and as the initial value of
// GameOptions::movetime.
constexpr long long kDefaultMoveTimeMs = 1000;
// Serves both as the default for --rounds and as its upper bound, so raising it also widens the
// accepted range; the error text in RunPositionAnalysis spells out 250 and must be changed with
// it.
constexpr long long kDefaultRounds = 250;

// The engine with the program folder's databases, learning on: what the
// window's analyses run with.
class AnalysisTools {
 public:
  AnalysisTools(const std::filesystem::path& folder, long long movetime_ms, AnalysisProgress& progress)
      : engine_(protocol_), context_{engine_, protocol_, progress, stop_, texts_} {
    if (!engine_.table_allocation().ok) throw UsageError{engine_.table_allocation().message};
    engine_.LoadPatterns(folder);
    DatabaseSwitches& switches = engine_.settings().databases;
    switches.search_in_db = switches.adv_search_in_db = switches.selfteaching = true;
    engine_.settings().report.notation = Notation::Numeric;
    database_ = std::make_unique<PositionDatabase>(folder, protocol_, window_, engine_.giveaway());
    if (!open_position_db(*database_, {}))
      std::cerr << "velmora-cli analyze: position database not usable: " << database_->refusal() << '\n';
    else if (!database_->read_only_reason().empty())
      std::cerr << "velmora-cli analyze: position database opened read-only (" << database_->read_only_reason()
                << "): nothing is learned\n";
    book_ = std::make_unique<PositionDbBook>(*database_, engine_);
    context_.position_db = database_.get();
    endgames_.emplace(folder, engine_, protocol_);
    context_.limits.movetime_ms = movetime_ms;
    context_.notation = Notation::Numeric;
  }

  AnalysisContext& context() { return context_; }
  Engine& engine() { return engine_; }
  ProtocolSink& protocol() { return protocol_; }
  WindowPort& window() { return window_; }

 private:
  // Declaration order matters here. C++ initialises members from top to bottom, so context_ stands
  // last, after the engine, protocol, stop and texts it is built from. Destruction runs the other
  // way, so the book goes before the database and both go before the engine.
  NullProtocol protocol_;
  SilentWindow window_;
  InterfaceTexts texts_;
  AnalysisStop stop_;
  Engine engine_;
  std::unique_ptr<PositionDatabase> database_;
  std::unique_ptr<PositionDbBook> book_;
  std::optional<FolderEndgames> endgames_;
  AnalysisContext context_;
};

// Zero and negative values are rejected, so every analysis gets a limit of at least 1 ms.
long long TakeMoveTime(Arguments& arguments) {
  const long long movetime = arguments.TakeInteger("--movetime", kDefaultMoveTimeMs);
  if (movetime < 1) throw UsageError{"--movetime must be a positive number of milliseconds"};
  return movetime;
}

// Call this after all the Take functions. An option still in the list makes Positionals() throw
// "unknown option", so calling it early would reject valid options.
void NoPositionals(Arguments& arguments) {
  if (!arguments.Positionals().empty()) throw UsageError{"unexpected argument " + arguments.Positionals().front()};
}

// Prints one line per scored move to standard output. A side without a legal move gives an empty
// result, which is explained on standard error but still ends with exit code 0.
int RunShortAnalysis(Arguments& arguments) {
  const StartPosition start = TakeStartPosition(arguments);
  const long long movetime = TakeMoveTime(arguments);
  const std::filesystem::path folder = TakeProgramFolder(arguments);
  NoPositionals(arguments);
  AnalysisProgress quiet;
  AnalysisTools tools(folder, movetime, quiet);
  const ShortAnalysisResult result = short_analysis(tools.context(), start.position, start.side);
  for (const ShortAnalysisLine& line : result.lines) std::cout << short_analysis_cli_line(line) << '\n';
  if (result.lines.empty()) std::cerr << "velmora-cli analyze short: the side to move has no legal move\n";
  return 0;
}

class RoundPrinter final : public AnalysisProgress {
 public:
  void OnRound(std::string_view line) override { std::cout << line << std::endl; }
};

// Plays the analysis round by round, with RoundPrinter showing each round as it arrives, and
// closes with a result line. An endgame position ends early with its own message and no result
// line, also with exit code 0.
int RunPositionAnalysis(Arguments& arguments) {
  const StartPosition start = TakeStartPosition(arguments);
  // There is no default mode: a missing --mode becomes an empty string and fails the check below.
  const std::string mode = arguments.TakeOption("--mode").value_or("");
  if (mode != "middle" && mode != "long") throw UsageError{"--mode must be middle or long"};
  const long long rounds = arguments.TakeInteger("--rounds", kDefaultRounds);
  // Checked while still a long long, so the later cast to int cannot lose digits.
  if (rounds < 1 || rounds > kDefaultRounds) throw UsageError{"--rounds must be 1..250"};
  const long long movetime = TakeMoveTime(arguments);
  const std::filesystem::path folder = TakeProgramFolder(arguments);
  NoPositionals(arguments);
  RoundPrinter printer;
  AnalysisTools tools(folder, movetime, printer);
  PositionAnalysisOptions options;
  options.mode = mode == "middle" ? PositionAnalysisMode::Middle : PositionAnalysisMode::Long;
  options.most_rounds = static_cast<int>(rounds);
  options.least_move_ms = 0;  // the command line's --movetime holds
  const PositionAnalysisResult result = position_analysis(tools.context(), start.position, start.side, options);
  if (result.endgame_position) {
    std::cout << "Endgames position." << std::endl;
    return 0;
  }
  std::cout << "result " << result.result << " rounds " << result.rounds.size() << std::endl;
  return 0;
}

// Progress goes to standard error, which leaves standard output with just the one summary line per
// game. The tools receive a single progress object at construction, so the game number is changed
// through SetGame instead of making a new printer for each game.
class HalfMovePrinter final : public AnalysisProgress {
 public:
  explicit HalfMovePrinter(int game) : game_(game) {}
  void OnHalfMoveAnalysed(int half_move, int analysed_so_far) override {
    std::cerr << "game " << game_ << " half-move " << half_move << " (" << analysed_so_far << " analysed)" << std::endl;
  }
  void SetGame(int game) { game_ = game; }

 private:
  int game_;
};

struct GameOptions {
  std::filesystem::path file;
  // Empty means every game of the file.
  std::optional<int> game;
  long long movetime = kDefaultMoveTimeMs;
  std::filesystem::path folder;
  std::filesystem::path out;
  std::optional<std::filesystem::path> annotate;
};

// Takes all named options before asking for the positionals, since exactly one word, the game
// file, may remain. The report path is settled last because without --out it is derived from that
// file name.
GameOptions TakeGameOptions(Arguments& arguments) {
  GameOptions options;
  if (const std::optional<std::string> game = arguments.TakeOption("--game")) {
    const long long number = ParseInteger(*game, "--game");
    if (number < 1) throw UsageError{"--game must be 1 or more"};
    options.game = static_cast<int>(number);
  }
  options.movetime = TakeMoveTime(arguments);
  options.folder = TakeProgramFolder(arguments);
  const std::optional<std::string> out = arguments.TakeOption("--out");
  if (const std::optional<std::string> annotate = arguments.TakeOption("--annotate")) options.annotate = *annotate;
  const std::vector<std::string> rest = arguments.Positionals();
  if (rest.size() != 1) throw UsageError{"give one game file"};
  options.file = rest.front();
  options.out = out ? std::filesystem::path(*out) : report_file_for(options.file);
  return options;
}

// Reads every game of the file into the games database (the program's own
// game file holds one game, read straight into the record).
struct LoadedGames {
  GamesDb db;
  // When set, the record is already filled and load_game must be skipped, because the database may
  // be empty.
  bool single = false;  // the record holds the only game
  int count = 0;
};

// Returns true only when at least one game is ready. Afterwards the game is either already in
// `record` (games.single) or the games wait in games.db under the numbers 1 to games.count.
bool ReadGames(const GameOptions& options, GameRecord& record, WorkerTables& tables, AnalysisTools& tools,
               LoadedGames& games) {
  InterfaceTexts texts;
  ReaderContext reader{record, tables, games.db, tools.protocol(), tools.window(), texts};
  ReaderOptions read_options;
  read_options.notation = Notation::Numeric;
  read_options.import_always = true;
  const LoadGameResult loaded = load_game_file(options.file, reader, read_options);
  if (loaded.own) {
    if (!loaded.own->ok) return false;
    games.single = true;
    games.count = 1;
    return true;
  }
  if (loaded.text.outcome != ReadReport::Outcome::Read) return false;
  games.count = games.db.games_count();
  // The text reader found a game but the database stayed empty, so the game is taken from the
  // record, just as with the program's own file format.
  if (games.count == 0 && loaded.text.games > 0) games.single = true, games.count = 1;
  return games.count > 0;
}

// Reads the games, then loads, analyses and reports them one at a time through the same record.
// Any failure returns 1 at once; reports written for earlier games are not undone, while the
// annotated PDN is written only after the last game succeeds.
int RunGameAnalysis(Arguments& arguments) {
  const GameOptions options = TakeGameOptions(arguments);
  // Tested before the engine and databases are set up, so a mistyped path fails without that work.
  if (!std::filesystem::is_regular_file(options.file)) {
    std::cerr << "velmora-cli analyze game: cannot read " << options.file.string() << '\n';
    return 1;
  }
  HalfMovePrinter printer(1);
  AnalysisTools tools(options.folder, options.movetime, printer);
  std::unique_ptr<WorkerTables> tables = WorkerTables::Create();
  auto record = std::make_unique<GameRecord>();
  reset_record(*record, *tables, ResetOptions{.new_game = true, .stamp_header = false});
  LoadedGames games;
  if (!ReadGames(options, *record, *tables, tools, games)) {
    std::cerr << "velmora-cli analyze game: no game could be read from " << options.file.string() << '\n';
    return 1;
  }
  // This check has to wait until the file is read, because the count is not known earlier.
  if (options.game && *options.game > games.count) {
    std::cerr << "velmora-cli analyze game: the file holds " << games.count << " games\n";
    return 1;
  }
  AnlReportSettings report;
  report.kind = ReportKind::SingleGame;
  report.game_file = options.file;
  report.report_file = options.out;
  report.giveaway = tools.engine().giveaway();
  // The report settings repeat the limit the analysis really uses: a fixed time for each move and
  // no game clock.
  report.time_control.game_clock = false;
  report.time_control.time_for_move_ms = options.movetime;

  std::string annotated;
  // With --game 3 both bounds are 3 and the loop runs once; without it, a file of 5 games runs
  // from 1 to 5.
  const int first = options.game.value_or(1);
  const int last = options.game.value_or(games.count);
  for (int game = first; game <= last; ++game) {
    // Each load replaces the game in the shared record, so everything that needs the current game
    // must happen before the next pass.
    if (!games.single && !load_game(games.db, game, *record, *tables, tools.protocol())) {
      std::cerr << "velmora-cli analyze game: game " << game << " could not be loaded\n";
      return 1;
    }
    printer.SetGame(game);
    const GameAnalysis analysis = game_analysis(tools.context(), *record);
    if (!write_report(report.report_file, report_lines(analysis, report))) {
      std::cerr << "velmora-cli analyze game: cannot write " << report.report_file.string() << '\n';
      return 1;
    }
    // Must stay after game_analysis, whose result it combines with the record while that still
    // holds the same game.
    if (options.annotate) annotated += annotated_pdn(*record, analysis);
    std::cout << "game " << game << " half-moves " << analysis.analysed.size() << " report "
              << report.report_file.string() << std::endl;
  }
  if (options.annotate) {
    std::ofstream file(*options.annotate, std::ios::binary | std::ios::trunc);
    file << annotated;
    // Flushing here brings a late write error, such as a full disk, to light while it can still
    // change the exit code; the stream's destructor would drop it silently.
    if (!file.flush()) {
      std::cerr << "velmora-cli analyze game: cannot write " << options.annotate->string() << '\n';
      return 1;
    }
  }
  return 0;
}

}  // namespace

// A missing subcommand is an empty optional, which equals none of the three words and so ends in
// the same usage error as an unknown one.
int RunAnalyze(Arguments& arguments) {
  const std::optional<std::string> sub = arguments.TakeLeadingWord();
  if (sub == "short") return RunShortAnalysis(arguments);
  if (sub == "position") return RunPositionAnalysis(arguments);
  if (sub == "game") return RunGameAnalysis(arguments);
  throw UsageError{"analyze needs short, position or game"};
}

}  // namespace velmora::cli
