// The position database's part of the program's start-up: the
// maintenance switches of the command line and the order in which
// compaction, creation, repair, opening and the counts happen.
#pragma once

#include <string>
#include <vector>

#include "positiondb/position_database.h"

namespace velmora {

// "/s" clean, "/r" repair, "/c" compact; compared without regard to case,
// any number in any order, other arguments ignored.
struct MaintenanceSwitches {
  bool clean = false;
  bool repair = false;
  bool compact = false;
};
MaintenanceSwitches ReadMaintenanceSwitches(const std::vector<std::string>& arguments);

// Compacts ("/c"), creates the table when needed, repairs ("/r"), opens,
// counts the opening and decisive entries and notes whether an update
// source waits. True when the database is usable. Cleaning ("/s") comes
// at the very end of the program's start-up: call clean_db then.
// With `DatabaseAccess::ReadOnly` the file is only read: no maintenance,
// nothing created.
bool open_position_db(PositionDatabase& db, const MaintenanceSwitches& switches,
                      DatabaseAccess access = DatabaseAccess::ReadWrite);

}  // namespace velmora
