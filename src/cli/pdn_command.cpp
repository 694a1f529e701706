// pdn: reading game files as "Load game" does (stats), converting a file
// through the games database (convert), and the reading benchmark (bench).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/bench_games.h"
#include "cli/commands.h"
#include "cli/common_options.h"
#include "cli/console_ports.h"
#include "gamesdb/games_db.h"
#include "gamesdb/save_as_pdn.h"
#include "records/game_files.h"
#include "records/game_text_lines.h"
#include "shell/protocol_sink.h"
#include "shell/window_port.h"

#ifndef VELMORA_PDN_TEST_DATA
// Runs the pdn subcommands: RunPdn takes the leading word and hands the remaining arguments to one
// handler, which gives back the exit status. Each handler takes its options first, then the
// positional arguments, and only then builds a fresh ReadingSession for a single read. What was
// read is reduced to Counts, from a ReadReport or from the record itself, and printed as one line
// on standard output. Failures go to the error stream with status 1, while wrong usage is thrown
// as UsageError.
#define VELMORA_PDN_TEST_DATA ""
#endif

namespace velmora::cli {
namespace {

// Everything the reader works on, made fresh for one run.
struct ReadingSession {
  std::unique_ptr<WorkerTables> tables = WorkerTables::Create();
  std::unique_ptr<GameRecord> record = std::make_unique<GameRecord>();
  GamesDb games_db;
  SilentWindow window;
  InterfaceTexts texts;
  // The context is built from the session's own members, and the handlers look at session.record
  // and session.games_db after the read. The session must therefore stay alive as long as the
  // context is in use.
  ReaderContext Context(ProtocolSink& protocol) { return {*record, *tables, games_db, protocol, window, texts}; }
};

struct Counts {
  int games = 0;
  int errors = 0;
  int moves = 0;
  int comments = 0;
};

void PrintCounts(const Counts& counts) {
  std::cout << "games " << counts.games << " errors " << counts.errors << " moves " << counts.moves << " comments "
            << counts.comments << '\n';
}

Counts CountsOf(const ReadReport& report) { return {report.games, report.errors, report.moves, report.comments}; }

// The own game file holds one game: its half-moves are its recorded texts.
Counts CountsOf(const GameRecord& record) {
  // One game and no errors; the comment count stays 0 because this overload counts half-moves
  // only.
  Counts counts{1, 0, 0, 0};
  // Full moves are numbered from 1, and the second limit keeps k within kMaxFullMoves whatever
  // recorded_moves says. A blank text adds nothing: a game that stops after White's third move
  // counts 2 + 2 + 1 = 5 half-moves.
  for (int k = 1; k <= record.recorded_moves && k <= kMaxFullMoves; ++k)
    for (const int side : {kWhite, kBlack}) counts.moves += !is_blank_move_text(move_text_of(record, k, side));
  return counts;
}

std::string OneFile(Arguments& arguments, const char* what) {
  const std::vector<std::string> rest = arguments.Positionals();
  // None and several are both refused. The caller's word completes the message, as in "expected
  // one FILE".
  if (rest.size() != 1) throw UsageError{std::string("expected one ") + what};
  return rest[0];
}

int RunPdnStats(Arguments& arguments) {
  ReaderOptions options;
  const ReadingNotation notation = TakeReadingNotation(arguments, kDefaultNotation);
  options.notation = notation.recorded;
  options.moves_notation = notation.moves;
  const std::string file = OneFile(arguments, "FILE");
  ReadingSession session;
  ConsoleProtocol protocol;
  ReaderContext context = session.Context(protocol);
  const LoadGameResult loaded = load_game_file(file, context, options);
  if (loaded.own) {
    if (!loaded.own->ok) {
      std::cerr << "velmora-cli pdn stats: " << file << ": " << loaded.own->message << '\n';
      return 1;
    }
    PrintCounts(CountsOf(*session.record));
    return 0;
  }
  if (loaded.text.outcome != ReadReport::Outcome::Read) {
    std::cerr << "velmora-cli pdn stats: " << loaded.text.message << '\n';
    return 1;
  }
  PrintCounts(CountsOf(loaded.text));
  if (!loaded.text.not_stored.empty()) {
    std::cerr << "velmora-cli pdn stats: " << loaded.text.not_stored << '\n';
    return 1;
  }
  if (const std::string error = GamesWithoutMovesError(loaded.text, file); !error.empty()) {
    std::cerr << "velmora-cli pdn stats: " << error << '\n';
    return 1;
  }
  return 0;
}

int RunPdnConvert(Arguments& arguments) {
  ReaderOptions options;
  const ReadingNotation notation = TakeReadingNotation(arguments, kDefaultNotation);
  options.notation = notation.recorded;
  options.moves_notation = notation.moves;
  options.import_always = true;
  const std::vector<std::string> rest = arguments.Positionals();
  if (rest.size() != 2) throw UsageError{"expected IN and OUT"};
  ReadingSession session;
  ConsoleProtocol protocol;
  ReaderContext context = session.Context(protocol);
  const ReadReport report = read_game_file(rest[0], context, options);
  if (report.outcome != ReadReport::Outcome::Read) {
    std::cerr << "velmora-cli pdn convert: " << report.message << '\n';
    return 1;
  }
  // A conversion that lost games or comments is no conversion: nothing is written.
  if (!report.not_stored.empty()) {
    PrintCounts(CountsOf(report));
    std::cerr << "velmora-cli pdn convert: " << report.not_stored << "; " << rest[1] << " was not written\n";
    return 1;
  }
  if (const std::string error = GamesWithoutMovesError(report, rest[0]); !error.empty()) {
    PrintCounts(CountsOf(report));
    std::cerr << "velmora-cli pdn convert: " << error << "; " << rest[1] << " was not written\n";
    return 1;
  }
  const SavePdnResult saved = save_db_to_pdn_file(session.games_db, rest[1], *session.tables, session.window, session.texts);
  if (!saved.saved) {
    std::cerr << "velmora-cli pdn convert: " << saved.message << '\n';
    return 1;
  }
  PrintCounts(CountsOf(report));
  std::cout << "saved " << saved.games_written << " games to " << rest[1] << '\n';
  return 0;
}

int RunPdnBench(Arguments& arguments) {
  ReaderOptions options;
  const ReadingNotation notation = TakeReadingNotation(arguments, kDefaultNotation);
  options.notation = notation.recorded;
  options.moves_notation = notation.moves;
  const long long wanted = arguments.TakeInteger("--games", 10000);
  const std::string folder = arguments.TakeOption("--data").value_or(VELMORA_PDN_TEST_DATA);
  if (!arguments.Positionals().empty()) throw UsageError{"pdn bench takes no file"};
  if (wanted < 2 || wanted > 1000000) throw UsageError{"--games must be 2..1000000"};
  const std::vector<std::string> games = GamesOfFolder(folder);
  if (games.empty()) {
    std::cerr << "velmora-cli pdn bench: no PDN games in " << folder << " (give --data DIR)\n";
    return 1;
  }

  const std::filesystem::path file = WriteBenchFile(games, wanted, "velmora-pdn-bench");
  ReadingSession session;
  NullProtocol protocol;
  ReaderContext context = session.Context(protocol);
  const auto begin = std::chrono::steady_clock::now();
  const ReadReport report = read_game_file(file, context, options);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  if (report.outcome != ReadReport::Outcome::Read) {
    std::cerr << "velmora-cli pdn bench: " << report.message << '\n';
    return 1;
  }
  PrintCounts(CountsOf(report));
  const long long milliseconds = static_cast<long long>(seconds * 1000.0);
  const long long per_second = seconds > 0 ? static_cast<long long>(report.games / seconds) : 0;
  std::cout << "time_ms " << milliseconds << " games_per_second " << per_second << '\n';
  return 0;
}

}  // namespace

int RunPdn(Arguments& arguments) {
  const std::optional<std::string> sub = arguments.TakeLeadingWord();
  if (!sub) throw UsageError{"expected stats, convert or bench"};
  if (*sub == "stats") return RunPdnStats(arguments);
  if (*sub == "convert") return RunPdnConvert(arguments);
  if (*sub == "bench") return RunPdnBench(arguments);
  if (*sub == "show") return RunPdnShow(arguments);
  throw UsageError{"unknown pdn command " + *sub + " (stats, convert or bench)"};
}

}  // namespace velmora::cli
