// The subcommands of velmora-cli. Each takes the arguments after its name
// and returns the process exit code.
#pragma once

#include "cli/arguments.h"

namespace velmora::cli {

int RunPerft(Arguments& arguments);
int RunDivide(Arguments& arguments);
int RunEgdb(Arguments& arguments);
int RunEgdbGenerate(Arguments& arguments);
int RunEgdbPlan(Arguments& arguments);
int RunEgdbAssemble(Arguments& arguments);
int RunEgdbVerify(Arguments& arguments);
int RunPosdb(Arguments& arguments);
int RunPosdbBench(Arguments& arguments);
int RunPosdbMoves(Arguments& arguments);
int RunGo(Arguments& arguments);
int RunBench(Arguments& arguments);
int RunText(Arguments& arguments);
int RunSelfplay(Arguments& arguments);
int RunTune(Arguments& arguments);
int RunPdn(Arguments& arguments);
int RunPdnShow(Arguments& arguments);
int RunDxp(Arguments& arguments);
int RunMatch(Arguments& arguments);
int RunAnalyze(Arguments& arguments);
int RunPosition(Arguments& arguments);
int RunGamesExport(Arguments& arguments);

// Study searches and debut autoplay.
int RunStudies(Arguments& arguments);
int RunAutoplay(Arguments& arguments);

// The games database over PDN files.
int RunGames(Arguments& arguments);
int RunGamesBench(Arguments& arguments);

}  // namespace velmora::cli
