// pdn show: one game of a file as the moves grid shows it, and with
// --rtf the rich notation view's document written as RTF.
#include <algorithm>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/common_options.h"
#include "cli/console_ports.h"
#include "gamesdb/games_db.h"
#include "gamesdb/store_game.h"
#include "records/game_files.h"
#include "records/moves_grid.h"
#include "records/rich_view.h"
#include "shell/protocol_sink.h"
#include "shell/window_port.h"
#include "shell/write_fully.h"

namespace velmora::cli {
namespace {

constexpr const char* kCommand = "velmora-cli pdn show: ";

struct ShowingSession {
  std::unique_ptr<WorkerTables> tables = WorkerTables::Create();
  std::unique_ptr<GameRecord> record = std::make_unique<GameRecord>();
  GamesDb games_db;
  SilentWindow window;
  InterfaceTexts texts;
};

// One line per row of the grid: the move number, White's move, Black's.
std::string moves_grid_as_text(const GameRecord& record) {
  std::ostringstream out;
  for (int row = 0; row < moves_grid_rows(record); ++row) {
    std::ostringstream line;
    line << std::setw(5) << moves_grid_text(record, row, 0) << "  " << std::left << std::setw(10)
         << moves_grid_text(record, row, 1) << moves_grid_text(record, row, 2);
    std::string text = line.str();
    text.erase(text.find_last_not_of(' ') + 1);
    out << text << '\n';
  }
  return out.str();
}

// Puts game `number` of `file` into the session's record; false with a
// message on the error stream when there is no such game.
bool load_numbered_game(const std::string& file, int number, const ReadingNotation& notation,
                        ShowingSession& session) {
  NullProtocol protocol;
  ReaderContext context{*session.record, *session.tables, session.games_db, protocol, session.window, session.texts};
  ReaderOptions options;
  options.notation = notation.recorded;
  options.moves_notation = notation.moves;
  const LoadGameResult loaded = load_game_file(file, context, options);
  if (loaded.own) {
    if (!loaded.own->ok) {
      std::cerr << kCommand << file << ": " << loaded.own->message << '\n';
      return false;
    }
    if (number != 1) {
      std::cerr << kCommand << file << " holds one game\n";
      return false;
    }
    return true;
  }
  if (loaded.text.outcome != ReadReport::Outcome::Read) {
    std::cerr << kCommand << loaded.text.message << '\n';
    return false;
  }
  if (const std::string error = GamesWithoutMovesError(loaded.text, file); !error.empty()) {
    std::cerr << kCommand << error << '\n';
    return false;
  }
  const int games = loaded.text.imported ? session.games_db.games_count() : loaded.text.games;
  if (number < 1 || number > games) {
    std::cerr << kCommand << file << " has no game " << number << " (it holds " << games << ")\n";
    return false;
  }
  // A file of several games went into the games database.
  if (loaded.text.imported) return load_game(session.games_db, number, *session.record, *session.tables, protocol);
  return true;
}

}  // namespace

int RunPdnShow(Arguments& arguments) {
  const ReadingNotation notation = TakeReadingNotation(arguments, kDefaultNotation);
  const long long number = arguments.TakeInteger("--game", 1);
  const std::optional<std::string> rtf_file = arguments.TakeOption("--rtf");
  const std::vector<std::string> rest = arguments.Positionals();
  if (rest.size() != 1) throw UsageError{"expected one FILE"};
  if (number < 1 || number > 1000000000) throw UsageError{"--game must be 1 or more"};

  ShowingSession session;
  if (!load_numbered_game(rest[0], static_cast<int>(number), notation, session)) return 1;
  std::cout << moves_grid_as_text(*session.record);
  if (rtf_file) {
    std::string error;
    if (!write_whole_file(*rtf_file, rich_document_rtf(render_rich_view(*session.record)), error,
                          SymbolicLinks::Follow)) {
      std::cerr << kCommand << error << '\n';
      return 1;
    }
  }
  return 0;
}

}  // namespace velmora::cli
