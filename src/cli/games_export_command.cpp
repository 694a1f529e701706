// games export: the games files read into one games database, and the
// games the list shows (all of them, or with --fen those that pass through
// the position) written to one file in the chosen form. With --current,
// Export++: the first game of a file, played to its end, is the current
// game, and each stored game found at its final position continues it.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/common_options.h"
#include "cli/console_ports.h"
#include "shell/protocol_sink.h"
#include "gamesdb/games_export.h"
#include "gamesdb/store_game.h"
#include "pictures/gui_application.h"
#include "pictures/position_saving.h"
#include "records/game_reader.h"

namespace velmora::cli {
namespace {

// Games files of other draughts variants hold many moves that are wrong
// here; the protocol's report of each would bury the result, so only
// errors go to standard error.
class ErrorLines final : public ProtocolSink {
 public:
  void WriteLine(std::string_view line) override {
    if (line.find("ERROR") != std::string_view::npos || line.find("ERRROR") != std::string_view::npos)
      std::cerr << line << '\n';
  }
};

ExportForm TakeForm(Arguments& arguments) {
  const std::optional<std::string> form = arguments.TakeOption("--form");
  if (!form) throw UsageError{"--form txt|pdn|app|doc is required"};
  if (*form == "txt") return ExportForm::Txt;
  if (*form == "pdn") return ExportForm::Pdn;
  if (*form == "app") return ExportForm::Applet;
  if (*form == "doc") return ExportForm::Document;
  throw UsageError{"unknown --form " + *form + " (txt, pdn, app or doc)"};
}

// Reads every file into `db`; false (with the reason printed) when a file
// cannot be read or not everything in it could be stored.
bool ReadIntoDatabase(const std::vector<std::string>& files, const ReadingNotation& notation, GamesDb& db,
                      GameRecord& record, WorkerTables& tables, ProtocolSink& protocol) {
  SilentWindow window;
  InterfaceTexts texts;
  ReaderOptions options;
  options.notation = notation.recorded;
  options.moves_notation = notation.moves;
  options.import_always = true;
  for (const std::string& file : files) {
    ReaderContext context{record, tables, db, protocol, window, texts};
    const ReadReport report = read_game_file(file, context, options);
    if (report.outcome != ReadReport::Outcome::Read) {
      std::cerr << "velmora-cli games export: " << file << ": " << report.message << '\n';
      return false;
    }
    if (!report.not_stored.empty()) {
      std::cerr << "velmora-cli games export: " << file << ": " << report.not_stored << '\n';
      return false;
    }
    if (const std::string error = GamesWithoutMovesError(report, file); !error.empty()) {
      std::cerr << "velmora-cli games export: " << error << '\n';
      return false;
    }
  }
  return true;
}

// The current game of Export++: the first game of `file`, at its end.
bool ReadCurrentGame(const std::string& file, const ReadingNotation& notation, GameRecord& current,
                     WorkerTables& tables, ProtocolSink& protocol) {
  GamesDb games;
  if (!ReadIntoDatabase({file}, notation, games, current, tables, protocol)) return false;
  if (games.games_count() < 1) {
    std::cerr << "velmora-cli games export: " << file << " holds no game\n";
    return false;
  }
  load_game(games, 1, current, tables, protocol);
  go_to_end(current, tables);
  return true;
}

}  // namespace

int RunGamesExport(Arguments& arguments) {
  const std::optional<std::string> fen = arguments.TakeOption("--fen");
  const std::optional<std::string> current_file = arguments.TakeOption("--current");
  const ExportForm form = TakeForm(arguments);
  const ReadingNotation notation = TakeReadingNotation(arguments, kDefaultNotation);
  if (fen && current_file) throw UsageError{"--fen and --current cannot be given together"};
  std::vector<std::string> files = arguments.Positionals();
  if (files.size() < 2) throw UsageError{"expected FILE... and OUT"};
  const std::filesystem::path out = files.back();
  files.pop_back();
  StartPosition board;
  if (fen) {
    const FenResult parsed = fen_to_position(*fen);
    if (!parsed.ok) throw UsageError{"invalid --fen \"" + *fen + "\": " + parsed.error};
    board = StartPosition{parsed.position, parsed.side};
  }

  ErrorLines protocol;
  auto tables = WorkerTables::Create();
  auto record = std::make_unique<GameRecord>();
  reset_record(*record, *tables);
  GamesDb db;
  if (!ReadIntoDatabase(files, notation, db, *record, *tables, protocol)) return 1;

  auto current = std::make_unique<GameRecord>();
  if (current_file) {
    if (!ReadCurrentGame(*current_file, notation, *current, *tables, protocol)) return 1;
    board = StartPosition{tables->position(kGamePly), current->colxod};
  }
  const std::vector<SelectedGame> selection =
      fen || current_file ? games_at_position(db, board.position, board.side) : all_games(db);
  if (selection.empty()) {
    std::cerr << "velmora-cli games export: no game to export; " << out.string() << " was not written\n";
    return 1;
  }
  ExportRequest request;
  request.form = form;
  request.file = out;
  request.keep_name = true;
  request.current = current_file ? current.get() : nullptr;
  // The document shows the start of a set-up game as a board picture,
  // drawn by Qt Gui (the offscreen platform needs no display).
  std::unique_ptr<pictures::OffscreenGuiApplication> gui;
  if (form == ExportForm::Document) {
    gui = std::make_unique<pictures::OffscreenGuiApplication>();
    request.picture = pictures::document_board_picture();
  }
  SilentWindow window;
  InterfaceTexts texts;
  const ExportResult result = export_selected(db, selection, request, *tables, window, texts, protocol);
  if (!result.ok) {
    std::cerr << "velmora-cli games export: " << result.message << '\n';
    return 1;
  }
  std::cout << "exported " << result.games << " games to " << result.file.string() << '\n';
  return 0;
}

}  // namespace velmora::cli
