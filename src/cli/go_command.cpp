// go: the engine's move in a position, with one line per finished
// iteration of its deepening, then the forecast and its assessment.
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "cli/commands.h"
#include "cli/common_options.h"
#include "cli/folder_endgames.h"
#include "cli/search_output.h"
#include "positiondb/engine_book.h"
#include "positiondb/startup.h"
#include "rules/move_generation.h"
#include "search/engine.h"
#include "search/move_decision.h"
#include "search/move_report.h"

namespace velmora::cli {
namespace {

// Reads the options of one search, sets up an engine with its level, variant and databases, and
// prints what it decides as lines of text. The options are checked before the engine is built, so
// a wrong one costs no table allocation. While DecideMove runs, the engine calls InfoPrinter back
// with its iteration reports; afterwards the DecisionResult is turned into the forecast,
// assessment and bestmove lines. Results go to standard output and failures to standard error,
// which lets another program read the results alone.
constexpr long long kDefaultMoveTimeMs = 1000;
constexpr long long kMaxGoDepth = kDefaultMaxDepth;

class InfoPrinter final : public SearchDisplay {
 public:
  explicit InfoPrinter(Notation notation) : notation_(notation) {}
  void OnIteration(const IterationReport& report) override {
    // The flush in std::endl matters here: a program reading through a pipe sees this iteration
    // while the next one is still running.
    std::cout << "info depth " << report.depth << " score " << report.value << " nodes " << report.nodes
              << " time_ms " << report.elapsed_ms << " pv " << LineText(report.pv, notation_) << std::endl;
  }

 private:
  Notation notation_;
};

}  // namespace

int RunGo(Arguments& arguments) {
  const StartPosition start = TakeStartPosition(arguments);
  const std::optional<std::string> movetime = arguments.TakeOption("--movetime");
  const std::optional<std::string> depth = arguments.TakeOption("--depth");
  if (movetime && depth) throw UsageError{"give --movetime or --depth, not both"};
  const Level level = TakeLevel(arguments);
  const Variant variant = TakeVariant(arguments);
  const std::filesystem::path folder = TakeProgramFolder(arguments);
  const bool learn = arguments.TakeFlag("--learn");
  const bool book = arguments.TakeFlag("--book");
  const Language language = TakeLanguage(arguments);
  const Notation notation = TakeNotation(arguments, Notation::Numeric);
  if (!arguments.Positionals().empty()) throw UsageError{"unexpected argument " + arguments.Positionals().front()};

  DecisionRequest request;
  request.position = start.position;
  request.side = start.side;
  if (depth) {
    const long long value = ParseInteger(*depth, "--depth");
    if (value < 1 || value > kMaxGoDepth) throw UsageError{"--depth must be 1.." + std::to_string(kMaxGoDepth)};
    request.max_depth = static_cast<int>(value);
  } else {
    request.budget_ms = movetime ? ParseInteger(*movetime, "--movetime") : kDefaultMoveTimeMs;
    if (request.budget_ms < 1) throw UsageError{"--movetime must be a positive number of milliseconds"};
  }

  NullProtocol protocol;
  Engine engine(protocol);
  if (!engine.table_allocation().ok) {
    std::cerr << "velmora-cli go: " << engine.table_allocation().message << '\n';
    return 1;
  }
  engine.SetVariant(variant);
  engine.SetLevel(level);
  engine.LoadPatterns(folder);
  DatabaseSwitches& switches = engine.settings().databases;
  if (learn) switches.search_in_db = switches.adv_search_in_db = switches.selfteaching = true;
  if (book) switches.search_in_db = switches.opening_books = true;
  engine.settings().report.notation = notation;
  engine.settings().report.language = language;
  // The position database of the program folder: the book and where the
  // engine learns. A file it cannot use is reported on standard error and
  // the engine plays without it.
  SilentWindow database_window;
  std::unique_ptr<PositionDatabase> database;
  std::unique_ptr<PositionDbBook> installed_book;
  if (learn || book) {
    database = std::make_unique<PositionDatabase>(folder, protocol, database_window, engine.giveaway());
    // The book alone only reads: it works in a folder that cannot be written.
    if (!open_position_db(*database, {}, learn ? DatabaseAccess::ReadWrite : DatabaseAccess::ReadOnly))
      std::cerr << "velmora-cli go: position database not usable: " << database->refusal() << '\n';
    else if (!database->read_only_reason().empty())
      std::cerr << "velmora-cli go: position database opened read-only (" << database->read_only_reason()
                << "): the book works, nothing is learned\n";
    installed_book = std::make_unique<PositionDbBook>(*database, engine);
  }
  InfoPrinter printer(notation);
  engine.SetDisplay(&printer);
  // The endgame databases of the program folder.
  const FolderEndgames endgames(folder, engine, protocol);

  const DecisionResult result = DecideMove(engine, request);
  if (!result.has_move) {
    std::cerr << "velmora-cli go: " << (start.side == kWhite ? "White" : "Black")
              << " to move has no legal move: the game is over\n";
    std::cout << "bestmove none score " << result.value << " depth 0" << std::endl;
    return 0;
  }
  if (result.internal_error) {
    std::cerr << "velmora-cli go: the search stopped on an internal error\n";
    return 1;
  }
  // The tool has no game around the position: its first move is move 1,
  // and no human plays either side.
  const MoveReport report = ReportDecidedMove(engine, request, result, {.full_move = 1, .wrap_best_line = false});
  std::cout << "forecast " << report.best_line << '\n' << "assessment " << report.assessment << '\n';
  const PvMove move{result.from, result.to, HasCapture(start.position, start.side)};
  std::cout << "bestmove " << MoveText(move, notation) << " score " << result.value << " depth " << result.depth << std::endl;
  return 0;
}

}  // namespace velmora::cli
