// How the engine reaches the endgame databases: the scope tests and the
// probe with a move for the move decision, the node probe for the search,
// the statistics line, and the transposition table sized at the opening.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "endgame/endgame_files.h"
#include "endgame/endgame_move_choice.h"
#include "endgame/memory_budget.h"
#include "search/engine.h"
#include "search/extension_points.h"

namespace velmora {

class EndgameEngineLink final : public EndgameDatabases, public SearchDatabaseProbe {
 public:
  // The files obey the engine's "endgames DB" switch, and the packed
  // file's corrections take the engine's piece-square sum. A probe the
  // search makes for the position database during the database-building
  // analysis goes to `position_probe` when the endgames have no answer.
  // The link also installs the endgame move choice of this engine on the
  // files, for the move decision and the probes' refinement.
  EndgameEngineLink(EndgameFiles& files, Engine& engine, SearchDatabaseProbe* position_probe = nullptr);
  ~EndgameEngineLink() override;
  EndgameEngineLink(const EndgameEngineLink&) = delete;
  EndgameEngineLink& operator=(const EndgameEngineLink&) = delete;

  // Installs the link as the engine's endgame databases and node probe.
  void Install();

  bool InScope8(const WorkerTables& tables, int ply) const override;
  bool InScope16(const WorkerTables& tables, int ply) const override;
  EndgameAnswer ProbeWithMove(Engine& engine, int ply, int side) override;
  EndgameAnswer ChooseMove(Engine& engine, int ply, int side, int database_value) override;
  EndgameAnswer ProbeValue(Engine& engine, int ply, int side) override;
  std::string IterationStatistics() const override;
  std::string StatisticsLine() const override;

  int PreparePermissions(Engine& engine, int ply, int side) override;
  NodeProbeAnswer Probe(Engine& engine, int ply, int side, int depth) override;

 private:
  void FollowSwitch() const;

  EndgameFiles& files_;
  Engine& engine_;
  SearchDatabaseProbe* position_probe_;
  EndgameMoveChooser chooser_;
};

// The AllocateTable step of the opening, done by the engine's table.
std::function<std::string(std::int64_t, const MemoryBudget&)> AllocateEngineTable(Engine& engine);

}  // namespace velmora
