// posdb: looking at and maintaining the position database of a program
// folder.
#include <iostream>
#include <string>
#include <system_error>

#include "cli/commands.h"
#include "cli/common_options.h"
#include "cli/console_ports.h"
#include "cli/search_output.h"
#include "positiondb/cleaning.h"
#include "positiondb/database_export.h"
#include "positiondb/database_update.h"
#include "positiondb/position_key.h"
#include "positiondb/store_maintenance.h"
#include "rules/move_generation.h"
#include "shell/folder_lock.h"

namespace velmora::cli {
namespace {

// Shows and maintains the position database of one program folder. RunPosdb sends bench and moves
// on before touching any options, then builds a Session and a database over the folder for the
// other actions. Showing needs no claim on the folder, while the maintenance actions run only
// after its lock is taken. An action that needs the working table opens it through OpenForUse, and
// the results become short lines and an exit status.
struct Session {
  ConsoleProtocol protocol;
  ConsoleWindow window;
};

// Opens the working table for a command that needs it; prints why not.
// Maintenance must write: a file that opened only for reading is refused.
bool OpenForUse(PositionDatabase& db, DatabaseAccess access = DatabaseAccess::ReadWrite) {
  if (!db.Open(access)) {
    std::cout << "position database not usable: " << db.refusal() << '\n';
    return false;
  }
  if (access == DatabaseAccess::ReadWrite && db.read_only()) {
    std::cout << "position database cannot be changed: " << db.read_only_reason() << "; nothing was changed\n";
    return false;
  }
  return true;
}

// One line per record of the position: move, OCEN, DEEP, VER, NOTE.
int Show(Arguments& arguments, PositionDatabase& db) {
  const StartPosition start = TakeStartPosition(arguments);
  const Notation notation = TakeNotation(arguments, Notation::Numeric);
  if (!arguments.Positionals().empty()) throw UsageError{"show takes no further arguments"};
  // Looking must not create the database.
  std::error_code error;
  if (!std::filesystem::exists(db.FileInFolder(kWorkingDbFile), error)) {
    std::cout << "no records\n";
    return 0;
  }
  if (!OpenForUse(db, DatabaseAccess::ReadOnly)) return 1;
  const bool capture = HasCapture(start.position, start.side);
  const char separator = capture ? CaptureSeparator(notation) : kQuietSeparator;
  const auto records = db.table().RecordsWithKey(key_of(start.position, start.side), 1000);
  if (!records) {
    db.ReportStoreFailure("show");
    return 1;
  }
  for (const PositionRecord& r : *records)
    std::cout << square_text(r.fr, notation) << separator << square_text(r.to, notation) << ' ' << r.ocen << ' '
              << r.deep << ' ' << r.ver << ' ' << r.note << '\n';
  if (records->empty()) std::cout << "no records\n";
  return 0;
}

int Clean(PositionDatabase& db) {
  if (!OpenForUse(db)) return 1;
  const CleaningResult result = clean_db(db);
  // Printed even when the cleaning did not succeed, so the counts show how far it got; the status
  // tells the outcome.
  std::cout << "read " << result.read << " deleted " << result.deleted << '\n';
  return result.ok ? 0 : 1;
}

// Unlike Clean, this does not call OpenForUse first, and only the status reports the result here.
int Compact(PositionDatabase& db) { return compact_db(db).ok ? 0 : 1; }

int Repair(PositionDatabase& db) {
  const RepairResult result = repair_db(db);
  if (result.in_use) {
    std::cout << "the position database is in use by another program; nothing was changed\n";
    return 1;
  }
  if (!result.checked) {
    std::cout << "integrity not checked: " << result.err_log << "; nothing was changed\n";
    return 1;
  }
  std::cout << "integrity " << (result.damaged ? "damaged" : "ok");
  if (!result.not_repaired.empty()) std::cout << "; not repaired: " << result.not_repaired;
  if (result.rebuilt)
    std::cout << " rebuilt copied " << result.copied << " damaged file kept as " << result.kept_damaged.filename().string();
  std::cout << '\n';
  return result.ok && result.not_repaired.empty() ? 0 : 1;
}

int Export(Arguments& arguments, PositionDatabase& db) {
  // The flag is taken before the check for further arguments, so that it is not itself counted as
  // one.
  const ExportKind kind = arguments.TakeFlag("--openings") ? ExportKind::OpeningsAndDecisive : ExportKind::Standard;
  if (!arguments.Positionals().empty()) throw UsageError{"export takes no further arguments"};
  if (!OpenForUse(db)) return 1;
  const ExportResult result = export_db(db, kind);
  if (!result.ok) std::cout << "export failed: " << result.error << '\n';
  return result.ok ? 0 : 1;
}

int Update(PositionDatabase& db) {
  if (!OpenForUse(db)) return 1;
  auto tables = WorkerTables::Create();
  const UpdateResult result = update_db(db, *tables);
  if (!result.ok) std::cout << "update failed: " << result.error << '\n';
  return result.ok ? 0 : 1;
}

}  // namespace

int RunPosdb(Arguments& arguments) {
  const std::optional<std::string> action = arguments.TakeLeadingWord();
  if (!action) throw UsageError{"expected show, moves, clean, compact, repair, export, update or bench"};
  if (*action == "bench") return RunPosdbBench(arguments);
  if (*action == "moves") return RunPosdbMoves(arguments);

  const std::filesystem::path home = TakeProgramFolder(arguments);
  const bool giveaway = TakeVariant(arguments) == Variant::GiveAway;
  Session session;
  PositionDatabase db(home, session.protocol, session.window, giveaway);
  if (*action == "show") return Show(arguments, db);
  // Maintenance must not run beside a program working in the folder: it
  // takes the folder's claim first, as the program does at its start.
  const bool maintenance = *action == "export" || *action == "clean" || *action == "compact" ||
                           *action == "repair" || *action == "update";
  // Nor can it change anything in a folder that cannot be written.
  if (maintenance && !db.folder_writable(home)) {
    std::cout << "posdb " << *action << ": the folder " << home.string() << " is read-only; nothing was changed\n";
    return 1;
  }
  FolderLock lock;
  if (maintenance && !lock.TryLock(home)) {
    if (lock.held_elsewhere())
      std::cout << "posdb " << *action << ": the folder " << home.string()
                << " is in use by another program; nothing was changed\n";
    else
      std::cout << "posdb " << *action << ": the folder " << home.string() << " cannot be claimed ("
                << lock.failure() << "); nothing was changed\n";
    return 1;
  }
  if (*action == "export") return Export(arguments, db);
  if (!arguments.Positionals().empty()) throw UsageError{*action + " takes no further arguments"};
  if (*action == "clean") return Clean(db);
  if (*action == "compact") return Compact(db);
  if (*action == "repair") return Repair(db);
  if (*action == "update") return Update(db);
  throw UsageError{"unknown posdb action " + *action};
}

}  // namespace velmora::cli
