// The steps of the program's start-up (start_up.cpp) and shut-down
// (shut_down.cpp), each a function of its own so that the sequences read
// in their order. Only the program's own sources include this.
#pragma once

#include "shell/program.h"

namespace velmora {

struct ProgramSteps {
  // --- Start-up ---------------------------------------------------------
  static const StartupReport& StartUp(Program& program);
  static bool TakeFolder(Program& program);
  static void PrepareFolderFiles(Program& program);
  static void ReadGiveawayEarly(Program& program);
  static bool OpenEndgameDatabases(Program& program);
  static bool ReopenEndgameDatabases(Program& program);
  static void ApplySettings(Program& program, Settings settings);
  static void PreparePlay(Program& program);
  static void OpenPositionDatabase(Program& program);
  static void PrepareMoveSound(Program& program);
  static void ReadSettingsAgainAndStartGame(Program& program);
  static void CleanPositionDatabase(Program& program);
  static void FinishStartUp(Program& program);

  // --- Shut-down --------------------------------------------------------
  // Runs the shut-down unless the engine is still thinking: then the
  // search is told to stop and the controller tick comes back here once
  // it has returned. True when the shut-down has run (now or before).
  static bool RunShutdownWhenIdle(Program& program, const ShutdownOptions& options, bool from_close_box);
  static bool EngineBusy(const Program& program);
  static void RunShutdown(Program& program, const ShutdownOptions& options);
  static void SaveSettings(Program& program);
  static void StopSearch(Program& program);
  static void LogStatistics(Program& program);
  static void OfferGamesDbSave(Program& program, const ShutdownOptions& options);
  // Also the destructor's: the book and the endgame link leave the engine
  // before the databases they point to are closed.
  static void CloseDatabases(Program& program);
};

}  // namespace velmora
