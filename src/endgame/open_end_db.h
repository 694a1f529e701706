// `open_end_db`: the start-up of the endgame databases. Chooses and opens
// the files of the game variant, checks them, shares the memory between
// the caches and the transposition table, and sets up the caches.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "endgame/endgame_files.h"
#include "endgame/memory_budget.h"
#include "shell/protocol_sink.h"
#include "shell/window_port.h"

namespace velmora {

inline constexpr const char* kFlatFileName = "Velmo_e8f.vdb";
inline constexpr const char* kFlatGiveawayFileName = "Velmo_e8f_p.vdb";
inline constexpr const char* kPackedFileName = "Velmo_e8p.vdb";
inline constexpr const char* kPlainFileName = "Velmo_e8.vdb";
inline constexpr const char* kClassInfoFileName = "Velmo_e8_i.vdb";
inline constexpr const char* kDistanceFileName = "Velmo_e8_i1.vdb";
inline constexpr const char* kDistanceGiveawayFileName = "Velmo_e8_i1_p.vdb";
inline constexpr const char* kDatabase16FileName = "Velmo_e16.vdb";
inline constexpr const char* kDatabase16GiveawayFileName = "Velmo_e16_p.vdb";
inline constexpr const char* kFlyingFolderName = "flying";

struct EndgameOpenOptions {
  std::filesystem::path folder;  // the program folder
  bool giveaway = false;         // the variant in force at start-up
  // Physical memory in MiB; below 0 it is read from /proc/meminfo.
  long long physical_memory_mib = -1;
  // The search's AllocateTable, called with the number of entries and the
  // memory figures; it logs its own failure and returns the message to
  // show before shutting down (empty when the table is in place). Without
  // it the size is only computed.
  std::function<std::string(std::int64_t entries, const MemoryBudget& budget)> allocate_table;
  // Writes the protocol's header at the point of the opening where the
  // program writes it.
  std::function<void()> write_protocol_header;
  // The caption shows the progress of a long opening.
  WindowPort* window = nullptr;
  std::string caption;
  std::string memory_text = "Memory initialization...";
};

// A database file of the folder that the opening could not use: empty,
// truncated, damaged, of a conflicting version, or unreadable. A file
// that is simply missing is not one of these.
struct UnusableEndgameFile {
  std::string name;    // "Velmo_e8_i1.vdb"
  std::string reason;  // "truncated: a class lies beyond its end (size 0)"
};

// "Velmo_e8_i1.vdb not used: truncated: ..." for the tool's error stream
// and the About window.
std::string UnusableFileText(const UnusableEndgameFile& file);

struct EndgameOpening {
  // Set whenever the opening did not stop the program; it may hold no file.
  std::unique_ptr<EndgameFiles> databases;
  // The machine cannot hold what the files need: the program must shut
  // down after showing `shut_down_message` (empty when already shown).
  bool shut_down = false;
  std::string shut_down_message;
  // The folder of flying positions exists (its menu command is enabled).
  bool flying_folder = false;
  MemoryBudget budget;
  MemoryPlan plan;  // plan.transposition_entries: the table size chosen
  // The files present that the probes will not use, each also written to
  // the protocol as " ERROR open_end_db not used file=... reason=...".
  std::vector<UnusableEndgameFile> unusable;
};

EndgameOpening open_end_db(const EndgameOpenOptions& options, ProtocolSink& protocol);

}  // namespace velmora
