// The endgame databases seen through the engine's interfaces.
#include "endgame/engine_link.h"

#include "endgame/endgame_probe.h"
#include "endgame/poisk_end8.h"
#include "endgame/scope.h"

namespace velmora {

// Answers the engine's endgame calls from the shared files. Scope tests, probes and the move
// choice each copy the user's switch into the files first, so a change takes effect at the next
// call, and a probe without an answer comes back as a default, empty result. Construction only
// hooks the signature and the chooser into the files; Install then registers the link with the
// engine under both interfaces.
EndgameEngineLink::EndgameEngineLink(EndgameFiles& files, Engine& engine, SearchDatabaseProbe* position_probe)
    : files_(files), engine_(engine), position_probe_(position_probe), chooser_(engine) {
  // The callback keeps a reference to the engine, so the engine must live for as long as the files
  // may call it.
  files_.signature = [&engine](const Position& position) { return engine.evaluator().PieceSquareSum(position); };
  files_.move_choice = &chooser_;
}

EndgameEngineLink::~EndgameEngineLink() {
  // Another link may have put its own chooser on the same files since; only this link's pointer is
  // cleared, because chooser_ is about to be destroyed.
  if (files_.move_choice == &chooser_) files_.move_choice = nullptr;
}

void EndgameEngineLink::Install() {
  engine_.SetEndgameDatabases(this);
  engine_.SetSearchProbe(this);
}

// The engine owns the user's switch; the files read it at every call.
void EndgameEngineLink::FollowSwitch() const { files_.endgames_db = engine_.settings().databases.endgames_db; }

bool EndgameEngineLink::InScope8(const WorkerTables& tables, int ply) const {
  FollowSwitch();
  return in_db8(files_, tables, ply);
}

bool EndgameEngineLink::InScope16(const WorkerTables& tables, int ply) const {
  FollowSwitch();
  return in_db16(files_, tables, ply);
}

EndgameAnswer EndgameEngineLink::ProbeWithMove(Engine& engine, int ply, int side) {
  FollowSwitch();
  const Probe8Result result = poisk_end8(files_, engine.tables(), ply, side, {.want_move = true});
  if (!result.answered) return {};
  // A negative target square is passed on as 0, while the score and the from square are kept as
  // they are.
  return EndgameAnswer{true, result.score, result.from, result.to < 0 ? 0 : result.to};
}

// The endgame move choice, once one is installed on the files.
EndgameAnswer EndgameEngineLink::ChooseMove(Engine& engine, int ply, int side, int database_value) {
  FollowSwitch();
  if (files_.move_choice == nullptr) return {};
  const EndgameMoveChoice::Choice choice = files_.move_choice->Choose(files_, engine.tables(), ply, side, database_value);
  // A from square of 0 means the chooser picked nothing, so its score is dropped too.
  if (choice.from == 0) return {};
  return EndgameAnswer{true, choice.score, choice.from, choice.to};
}

EndgameAnswer EndgameEngineLink::ProbeValue(Engine& engine, int ply, int side) {
  FollowSwitch();
  const EndgameNodeAnswer answer = ProbeEndgame(files_, engine.tables(), ply, side);
  if (!answer.found) return {};
  // This probe yields a value only; both squares stay 0.
  return EndgameAnswer{true, answer.score, 0, 0};
}

std::string EndgameEngineLink::IterationStatistics() const { return EndgameIterationStatistics(files_); }

std::string EndgameEngineLink::StatisticsLine() const { return EndgameStatisticsLine(files_); }

// The piece count goes to the move ordering, which takes the game stage
// from it.
int EndgameEngineLink::PreparePermissions(Engine& engine, int ply, int side) {
  if (position_probe_ != nullptr) position_probe_->PreparePermissions(engine, ply, side);
  return CountPieces(engine.tables().position(ply)).total();
}

NodeProbeAnswer EndgameEngineLink::Probe(Engine& engine, int ply, int side, int depth) {
  FollowSwitch();
  const EndgameNodeAnswer answer = ProbeEndgame(files_, engine.tables(), ply, side);
  if (answer.found) return NodeProbeAnswer{true, answer.score, 0};
  // The position database is asked only after the endgames fail to answer, so an endgame score
  // takes precedence where both could give one. The switch does not affect this fallback.
  if (position_probe_ != nullptr) return position_probe_->Probe(engine, ply, side, depth);
  return {};
}

std::function<std::string(std::int64_t, const MemoryBudget&)> AllocateEngineTable(Engine& engine) {
  // The engine is captured by reference and must outlive the returned function. An empty string
  // reports success, otherwise the table's own message is handed back.
  return [&engine](std::int64_t entries, const MemoryBudget& budget) {
    const MemoryFigures figures{static_cast<std::uint64_t>(budget.used_bytes),
                                static_cast<std::uint64_t>(budget.total_memory),
                                static_cast<std::uint64_t>(budget.physical_mib)};
    const TableAllocation allocation =
        engine.table().Allocate(static_cast<std::uint64_t>(entries), engine.protocol(), figures);
    return allocation.ok ? std::string() : allocation.message;
  };
}

}  // namespace velmora
