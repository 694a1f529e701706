// games: the games database over PDN files: the statistics of a position
// (stats), the browser's list (list), the export (export, in
// games_export_command.cpp) and the benchmark of import, listing
// and statistics (bench).
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/common_options.h"
#include "cli/console_ports.h"
#include "cli/search_output.h"
#include "gamesdb/games_browser.h"
#include "gamesdb/position_statistics.h"
#include "records/game_reader.h"
#include "shell/protocol_sink.h"
#include "shell/window_port.h"

namespace velmora::cli {
namespace {

// The games database of one run, and what reading into it needs.
struct GamesSession {
  std::unique_ptr<WorkerTables> tables = WorkerTables::Create();
  std::unique_ptr<GameRecord> record = std::make_unique<GameRecord>();
  GamesDb db;
  SilentWindow window;
  InterfaceTexts texts;
};

// Reads every file into the database, one after another. False, with the
// reason printed, when a file cannot be read whole.
bool ReadFiles(const std::vector<std::string>& files, const ReadingNotation& notation, GamesSession& session,
               ProtocolSink& protocol, const char* command) {
  ReaderOptions options;
  options.notation = notation.recorded;
  options.moves_notation = notation.moves;
  options.import_always = true;
  for (const std::string& file : files) {
    ReaderContext context{*session.record, *session.tables, session.db, protocol, session.window, session.texts};
    const ReadReport report = read_game_file(file, context, options);
    if (report.outcome != ReadReport::Outcome::Read) {
      std::cerr << "velmora-cli games " << command << ": " << file << ": " << report.message << '\n';
      return false;
    }
    if (!report.not_stored.empty()) {
      std::cerr << "velmora-cli games " << command << ": " << file << ": " << report.not_stored << '\n';
      return false;
    }
    if (const std::string error = GamesWithoutMovesError(report, file); !error.empty()) {
      std::cerr << "velmora-cli games " << command << ": " << error << '\n';
      return false;
    }
  }
  return true;
}

std::vector<std::string> Files(Arguments& arguments) {
  std::vector<std::string> files = arguments.Positionals();
  if (files.empty()) throw UsageError{"expected at least one FILE"};
  return files;
}

void PrintRow(const std::string& head, const PositionStatisticsRow& row) {
  std::cout << head << ' ' << row.score << ' ' << row.wins << ' ' << row.draws << ' ' << row.losses << ' '
            << row.counts.occurrences << '\n';
}

int RunGamesStats(Arguments& arguments) {
  const StartPosition start = TakeStartPosition(arguments);
  TakeVariant(arguments);  // the stored games and their moves are the same in both variants
  const ReadingNotation notation = TakeReadingNotation(arguments, kDefaultNotation);
  const std::vector<std::string> files = Files(arguments);
  GamesSession session;
  NullProtocol protocol;
  if (!ReadFiles(files, notation, session, protocol, "stats")) return 1;
  const PositionGamesStatistics statistics =
      count_position_games(session.db, start.position, start.side, *session.tables, notation.recorded);
  PrintRow("board", statistics.position);
  for (std::size_t i = 0; i < statistics.moves.size(); ++i)
    PrintRow(std::to_string(i + 1) + " " + statistics.moves[i].move_text, statistics.moves[i]);
  return 0;
}

// "--fen FEN": the position the list is filtered by; none when absent.
std::optional<BoardOnScreen> TakeFilterPosition(Arguments& arguments) {
  const std::optional<std::string> fen = arguments.TakeOption("--fen");
  if (!fen) return std::nullopt;
  const FenResult parsed = fen_to_position(*fen);
  if (!parsed.ok) throw UsageError{"invalid --fen \"" + *fen + "\": " + parsed.error};
  return BoardOnScreen{parsed.position, parsed.side, 1};
}

int RunGamesList(Arguments& arguments) {
  GamesBrowser browser;
  browser.filter.white = arguments.TakeOption("--white").value_or("");
  browser.filter.black = arguments.TakeOption("--black").value_or("");
  browser.filter.event = arguments.TakeOption("--event").value_or("");
  const std::optional<BoardOnScreen> board = TakeFilterPosition(arguments);
  browser.position_filter_on = board.has_value();
  const std::optional<std::string> sort = arguments.TakeOption("--sort");
  const int sort_state = sort ? static_cast<int>(ParseInteger(*sort, "--sort")) : kUnsorted;
  if (sort_state < 0 || sort_state > kUnsorted) throw UsageError{"--sort must be 0..16"};
  browser.transliterate = TakeLanguage(arguments) != Language::Russian;
  const ReadingNotation notation = TakeReadingNotation(arguments, kDefaultNotation);
  const std::vector<std::string> files = Files(arguments);

  GamesSession session;
  NullProtocol protocol;
  if (!ReadFiles(files, notation, session, protocol, "list")) return 1;
  if (!fill_games_list(session.db, browser, board.value_or(BoardOnScreen{}), protocol)) {
    std::cerr << "velmora-cli games list: more players or events than the lists hold\n";
    return 1;
  }
  // A state given on the command line sorts as a click on its button does,
  // whatever the size of the database.
  browser.sort_state = sort_state;
  sort_games_list(session.db, browser.list, browser.sort_state, browser.transliterate);
  for (const ListedGame& listed : browser.list.rows) {
    const ListRowCells cells = list_row_cells(session.db, listed, browser.transliterate);
    for (int column = 0; column < kListColumns; ++column)
      std::cout << (column > 0 ? "\t" : "") << cells[static_cast<std::size_t>(column)];
    std::cout << '\n';
  }
  std::cout << "total " << browser.list.rows.size() << " (" << session.db.games_count() - session.db.deleted_games
            << ")\n";
  return 0;
}

}  // namespace

int RunGames(Arguments& arguments) {
  const std::optional<std::string> sub = arguments.TakeLeadingWord();
  if (!sub) throw UsageError{"expected stats, list, export or bench"};
  if (*sub == "stats") return RunGamesStats(arguments);
  if (*sub == "list") return RunGamesList(arguments);
  if (*sub == "export") return RunGamesExport(arguments);
  if (*sub == "bench") return RunGamesBench(arguments);
  throw UsageError{"unknown games command " + *sub + " (stats, list, export or bench)"};
}

}  // namespace velmora::cli
