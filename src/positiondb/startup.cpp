// Start-up order of the position database.
#include "positiondb/startup.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "positiondb/store_maintenance.h"

namespace velmora {

// Turns command-line arguments into maintenance switches, then runs compaction, opening, repair
// and counting in that fixed order on one database object, whose state after the counts decides
// the result.
MaintenanceSwitches ReadMaintenanceSwitches(const std::vector<std::string>& arguments) {
  MaintenanceSwitches switches;
  // Taken by copy, since it is lowercased in place.
  for (std::string argument : arguments) {
    std::transform(argument.begin(), argument.end(), argument.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (argument == "/s") switches.clean = true;
    if (argument == "/r") switches.repair = true;
    if (argument == "/c") switches.compact = true;
  }
  return switches;
}

bool open_position_db(PositionDatabase& db, const MaintenanceSwitches& switches, DatabaseAccess access) {
  const bool writing = access == DatabaseAccess::ReadWrite;
  if (writing && switches.compact) compact_db(db);
  db.Open(access);
  if (writing && switches.repair) repair_db(db);
  db.Open(access);
  db.CountEntries();
  std::error_code error;
  db.update_available = std::filesystem::exists(db.FileInFolder(kUpdateSourceFile), error);
  // The counts read every record page: damage they find refuses the file.
  return db.usable();
}

}  // namespace velmora
