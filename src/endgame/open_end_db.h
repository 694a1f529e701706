// `open_end_db`: the start-up of the endgame databases. Chooses and opens
// the files of the game variant, checks them, shares the memory between
// the caches and the transposition table, and sets up the caches.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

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
};

EndgameOpening open_end_db(const EndgameOpenOptions& options, ProtocolSink& protocol);

}  // namespace velmora
