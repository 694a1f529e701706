// games bench: a large games database built from the test games, and the
// time of what the browser and the database moves window do with it:
// the import, the list with and without the position filter, and the
// statistics of the start position and of a position six half-moves on.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/bench_games.h"
#include "cli/commands.h"
#include "gamesdb/games_browser.h"
#include "gamesdb/position_statistics.h"
#include "records/game_reader.h"
#include "records/game_text_lines.h"
#include "shell/protocol_sink.h"
#include "shell/window_port.h"

#ifndef VELMORA_PDN_TEST_DATA
#define VELMORA_PDN_TEST_DATA ""
#endif

namespace velmora::cli {
namespace {

// The resident memory of the process, in bytes.
long long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long long pages = 0;
  long long resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<long long>(::sysconf(_SC_PAGESIZE));
}

double ThreadCpuMilliseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The fastest of a few runs, in milliseconds of the clock on the wall and
// of processor time (on a busy machine the two differ widely).
struct Timing {
  double wall = 1e300;
  double cpu = 1e300;
};

Timing BestMilliseconds(const std::function<void()>& work, int runs = 3) {
  Timing best;
  for (int run = 0; run < runs; ++run) {
    const auto begin = std::chrono::steady_clock::now();
    const double cpu_begin = ThreadCpuMilliseconds();
    work();
    best.cpu = std::min(best.cpu, ThreadCpuMilliseconds() - cpu_begin);
    best.wall =
        std::min(best.wall, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
  }
  return best;
}

void PrintMilliseconds(const char* name, const Timing& timing) {
  std::cout << name << ' ' << std::fixed << std::setprecision(2) << timing.wall << " cpu " << timing.cpu << '\n';
}

}  // namespace

int RunGamesBench(Arguments& arguments) {
  const long long wanted = arguments.TakeInteger("--games", 100000);
  const std::string folder = arguments.TakeOption("--data").value_or(VELMORA_PDN_TEST_DATA);
  if (!arguments.Positionals().empty()) throw UsageError{"games bench takes no file"};
  if (wanted < 2 || wanted > 1000000) throw UsageError{"--games must be 2..1000000"};
  const std::vector<std::string> games = GamesOfFolder(folder);
  if (games.empty()) {
    std::cerr << "velmora-cli games bench: no PDN games in " << folder << " (give --data DIR)\n";
    return 1;
  }
  const std::filesystem::path file = WriteBenchFile(games, wanted, "velmora-games-bench");

  // The import.
  auto tables = WorkerTables::Create();
  auto record = std::make_unique<GameRecord>();
  GamesDb db;
  SilentWindow window;
  InterfaceTexts texts;
  NullProtocol protocol;
  ReaderContext context{*record, *tables, db, protocol, window, texts};
  ReaderOptions options;
  options.import_always = true;
  const long long memory_before = ResidentBytes();
  const auto begin = std::chrono::steady_clock::now();
  const double cpu_begin = ThreadCpuMilliseconds();
  const ReadReport report = read_game_file(file, context, options);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  const double cpu_seconds = (ThreadCpuMilliseconds() - cpu_begin) / 1000.0;
  const long long memory_after = ResidentBytes();
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  if (report.outcome != ReadReport::Outcome::Read || db.games_count() == 0) {
    std::cerr << "velmora-cli games bench: " << report.message << '\n';
    return 1;
  }
  std::cout << "games " << db.games_count() << " moves " << db.moves_count() << '\n';
  std::cout << "import_games_per_second " << static_cast<long long>(db.games_count() / std::max(seconds, 1e-9))
            << " cpu " << static_cast<long long>(db.games_count() / std::max(cpu_seconds, 1e-9)) << '\n';

  // A position six half-moves into the first game that has them.
  BoardOnScreen start;
  BoardOnScreen six_on = start;
  for (int number = 1; number <= db.games_count(); ++number) {
    if (db.half_moves_of(number) < 6) continue;
    if (const std::optional<DecodedKey> decoded = decode_key(db.move(db.game(number).first_move + 5).key)) {
      six_on = BoardOnScreen{decoded->position, decoded->side, 1};
      break;
    }
  }

  // The list, as the browser fills it (the name lists are built once first).
  GamesBrowser browser;
  fill_games_list(db, browser, start, protocol);
  browser.position_filter_on = false;
  PrintMilliseconds("list_all_ms", BestMilliseconds([&] { fill_games_list(db, browser, start, protocol); }));
  const std::size_t all = browser.list.rows.size();
  browser.position_filter_on = true;
  PrintMilliseconds("list_position_ms", BestMilliseconds([&] { fill_games_list(db, browser, six_on, protocol); }));
  std::cout << "listed " << all << " and " << browser.list.rows.size() << " at the position\n";

  // The statistics of the two positions.
  PositionGamesStatistics statistics;
  PrintMilliseconds("stats_start_ms", BestMilliseconds([&] {
                      statistics = count_position_games(db, start.board, start.side, *tables, kDefaultNotation);
                    }));
  const long long start_occurrences = statistics.position.counts.occurrences;
  PrintMilliseconds("stats_six_half_moves_ms", BestMilliseconds([&] {
                      statistics = count_position_games(db, six_on.board, six_on.side, *tables, kDefaultNotation);
                    }));
  std::cout << "occurrences " << start_occurrences << " and " << statistics.position.counts.occurrences << '\n';

  std::cout << "memory_per_game_bytes " << db.memory_bytes() / static_cast<std::size_t>(db.games_count())
            << " resident_per_game_bytes " << (memory_after - memory_before) / db.games_count() << '\n';
  return 0;
}

}  // namespace velmora::cli
