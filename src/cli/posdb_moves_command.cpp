// posdb moves: the rows of the database moves window (F12) for a position,
// one line per row with its cells separated by tabs: the stored moves of
// the position database, or the endgame databases' values when they cover
// the position.
#include <iostream>
#include <memory>
#include <string>
#include <system_error>

#include "cli/commands.h"
#include "cli/common_options.h"
#include "cli/console_ports.h"
#include "cli/search_output.h"
#include "endgame/open_end_db.h"
#include "positiondb/database_moves.h"
#include "search/evaluation.h"

namespace velmora::cli {
namespace {

// The cells of a row without the empty ones at its end.
std::string RowLine(const DatabaseMoveRow& row) {
  std::size_t used = row.cells.size();
  while (used > 0 && row.cells[used - 1].empty()) --used;
  std::string line;
  for (std::size_t i = 0; i < used; ++i) line += (i > 0 ? "\t" : "") + row.cells[i];
  return line;
}

}  // namespace

int RunPosdbMoves(Arguments& arguments) {
  const std::filesystem::path home = TakeProgramFolder(arguments);
  const bool giveaway = TakeVariant(arguments) == Variant::GiveAway;
  const StartPosition start = TakeStartPosition(arguments);
  const Notation notation = TakeNotation(arguments, Notation::Numeric);
  const InterfaceTexts texts(TakeLanguage(arguments));
  if (!arguments.Positionals().empty()) throw UsageError{"moves takes no further arguments"};

  ConsoleProtocol protocol;
  ConsoleWindow window;
  PositionDatabase db(home, protocol, window, giveaway);
  // Looking must not create the database.
  std::error_code error;
  if (std::filesystem::exists(db.FileInFolder(kWorkingDbFile), error) && !db.Open(DatabaseAccess::ReadOnly)) {
    std::cout << "position database not usable: " << db.refusal() << '\n';
    return 1;
  }
  NullProtocol quiet;
  EndgameOpenOptions options;
  options.folder = home;
  options.giveaway = giveaway;
  EndgameOpening endgames = open_end_db(options, quiet);
  Evaluator evaluator;
  if (endgames.databases)
    endgames.databases->signature = [&evaluator](const Position& p) { return evaluator.PieceSquareSum(p); };

  auto tables = WorkerTables::Create();
  const DatabaseMovesView view =
      show_f12(db, endgames.databases.get(), *tables, start.position, start.side, notation, texts);
  for (const DatabaseMoveRow& row : view.rows) std::cout << RowLine(row) << '\n';
  if (view.rows.empty()) std::cout << view.nothing_listed << '\n';
  return 0;
}

}  // namespace velmora::cli
