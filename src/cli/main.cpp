// velmora-cli: the headless front end over the core, used for perft,
// searches, benchmarks, database tools and outside checks.
#include <algorithm>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/help_text.h"
#include "shell/program_folder.h"

namespace {

// Maps the first word of the command line to a function and turns the way that function ends into
// the exit code of the process. One table drives both the dispatch in main and the help text, so
// the two cannot list different commands. main packs the remaining words into an Arguments object
// and hands it to the chosen function. Exit code 2 stands for wrong usage and 1 for an exception;
// otherwise the function's own return value is passed on.
struct Command {
  const char* name;
  int (*run)(velmora::cli::Arguments&);
  const char* usage;
};

const std::vector<Command>& Commands() {
  using namespace velmora::cli;
  static const std::vector<Command> commands = {
      {"perft", RunPerft, "perft [--fen FEN] [--generator records|successors|both] [--notation chess] DEPTH"},
      {"divide", RunDivide, "divide [--fen FEN] [--notation chess] DEPTH"},
      {"go", RunGo,
       "go [--fen FEN] [--movetime MS | --depth D] [--level easy|medium|hard] [--variant normal|giveaway] "
       "[--notation numeric|chess] [--home DIR] [--learn] [--book] [--lang en|ru|fr|lt|pt]"},
      {"bench", RunBench, "bench"},
      {"posdb", RunPosdb,
       "posdb show --home DIR --fen FEN [--notation chess] [--variant normal|giveaway]\n"
       "  velmora-cli posdb clean|compact|repair|update --home DIR [--variant normal|giveaway]\n"
       "  velmora-cli posdb export --home DIR [--openings] [--variant normal|giveaway]\n"
       "  velmora-cli posdb bench --home DIR [--records N]\n"
       "  velmora-cli posdb moves --home DIR --fen FEN [--notation chess] [--variant normal|giveaway] [--lang en|ru|fr|lt|pt]"},
      {"text", RunText, "text [--lang en|ru|fr|lt|pt] ENTRY"},
      {"egdb", RunEgdb,
       "egdb probe --dir DIR [--fen FEN] [--variant normal|giveaway]\n"
       "  velmora-cli egdb info --dir DIR [--variant normal|giveaway]\n"
       "  velmora-cli egdb bench --dir DIR [--probes N]\n"
       "  velmora-cli egdb check --dir DIR [--variant normal|giveaway]\n"
       "  velmora-cli egdb generate --dir DIR --max-pieces N [--variant normal|giveaway] [--threads T] "
       "[--memory-mb M] [--keep-classes]\n"
       "  velmora-cli egdb generate --dir DIR --class KEY [--variant normal|giveaway] [--memory-mb M]\n"
       "  velmora-cli egdb plan --max-pieces N [--variant normal|giveaway]\n"
       "  velmora-cli egdb assemble --dir DIR --max-pieces N [--variant normal|giveaway]\n"
       "  velmora-cli egdb verify --dir DIR --max-pieces N [--sample K] [--variant normal|giveaway] [--threads T]"},
      {"selfplay", RunSelfplay, "selfplay [--games N] [--movetime MS] [--fen FEN] [--variant normal|giveaway] "
       "[--notation numeric|chess] [--home DIR] [--out FILE]"},
      {"dxp", RunDxp,
       "dxp listen [--port P] [--games N] [--movetime MS] [--depth D] [--game-limit S] [--accept-remote] "
       "[--level easy|medium|hard] [--home DIR] [--out FILE]\n"
       "  velmora-cli dxp connect HOST [--port P] [--color W|Z] [--games N] [--movetime MS] [--game-limit S] "
       "[--chat TEXT] [--level easy|medium|hard] [--home DIR] [--out FILE]"},
      {"tune", RunTune,
       "tune openings [--count N] [--plies P] [--seed S]\n"
       "  velmora-cli tune fit [--out HEADER] [--iterations N] [--l2 X] [--skip PLIES] [--fewest-pieces P] GAMES.pdn..."},
      {"match", RunMatch,
       "match --engine \"name=A cmd=CMD [tc=MOVES/SECONDS+INC] [movetime=MS] [depth=D] [home=DIR]\" --engine ... "
       "[--gauntlet] [--games N] [--movetime MS] [--time-margin MS] [--openings FILE] [--seed S] [--concurrency K] "
       "[--sprt ELO0,ELO1] [--draw-after HALFMOVES] [--endgames DIR [--adjudicate-endgames]] [--restart] [--resume] "
       "[--out FILE]\n"
       "  velmora-cli match --engine-a CMD --engine-b CMD [options as above]"},
      {"pdn", RunPdn,
       "pdn stats [--notation numeric|chess] FILE\n"
       "  velmora-cli pdn convert [--notation numeric|chess] IN OUT\n"
       "  velmora-cli pdn bench [--notation numeric|chess] [--games N] [--data DIR]\n"
       "  velmora-cli pdn show [--notation numeric|chess] FILE [--game N] [--rtf OUT]"},
      {"analyze", RunAnalyze,
       "analyze short --fen FEN [--home DIR] [--movetime MS]\n"
       "  velmora-cli analyze position --fen FEN --mode middle|long [--rounds N] [--movetime MS] [--home DIR]\n"
       "  velmora-cli analyze game FILE [--game N] [--movetime MS] [--home DIR] [--out FILE.anl] [--annotate OUT.pdn]"},
      {"position", RunPosition,
       "position save --fen FEN --form vpo|txt|png|bmp78|bmp54|bmp54gray|ini:N OUT [--home DIR] "
       "[--notation numeric|chess] [--lang en|ru|fr|lt|pt]\n"
       "  velmora-cli position show [--lang en|ru|fr|lt|pt] FILE"},
      {"studies", RunStudies, "studies --kind win|draw|branch [--count N] [--seed S] [--home DIR] [--out DIR]"},
      {"autoplay", RunAutoplay, "autoplay LINES_FILE --out FILE.pdn [--movetime MS] [--home DIR]"},
      {"games", RunGames,
       "games stats [--fen FEN] [--variant normal|giveaway] [--notation numeric|chess] FILE...\n"
       "  velmora-cli games list [--white NAME] [--black NAME] [--event NAME] [--fen FEN] [--sort STATE] "
       "[--lang en|ru|fr|lt|pt] [--notation numeric|chess] FILE...\n"
       "  velmora-cli games export [--fen FEN] [--current GAME.pdn] --form txt|pdn|app|doc FILE... OUT\n"
       "  velmora-cli games bench [--games N] [--data DIR]"},
  };
  return commands;
}

std::vector<velmora::cli::CommandUsage> Usages() {
  std::vector<velmora::cli::CommandUsage> usages;
  for (const Command& command : Commands()) usages.push_back({command.name, command.usage});
  return usages;
}

void PrintUsage(std::ostream& out) { velmora::cli::PrintHelp(out, Usages()); }

// "--manual FILE": the manual page the build installs, from the help texts.
int WriteManual(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: velmora-cli --manual FILE\n";
    return 2;
  }
  std::ofstream out(argv[2]);
  velmora::cli::PrintManual(out, Usages());
  out.close();
  if (!out) {
    std::cerr << "velmora-cli: cannot write " << argv[2] << '\n';
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    PrintUsage(std::cerr);
    return 2;
  }
  const std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintUsage(std::cout);
    return 0;
  }
  if (name == "--version") {
    velmora::cli::PrintVersion(std::cout, velmora::program_folder());
    return 0;
  }
  if (name == "--manual") return WriteManual(argc, argv);
  for (const Command& command : Commands()) {
    if (name != command.name) continue;
    if (std::any_of(argv + 2, argv + argc, [](const char* a) { return std::string(a) == "--help"; })) {
      velmora::cli::PrintCommandHelp(std::cout, {command.name, command.usage});
      return 0;
    }
    velmora::cli::Arguments arguments(std::vector<std::string>(argv + 2, argv + argc));
    try {
      return command.run(arguments);
    } catch (const velmora::cli::UsageError& error) {
      std::cerr << "velmora-cli " << name << ": " << error.message << "\nusage: velmora-cli " << command.usage << '\n';
      return 2;
    } catch (const std::exception& error) {
      std::cerr << "velmora-cli " << name << ": " << error.what() << '\n';
      return 1;
    }
  }
  std::cerr << "velmora-cli: unknown command " << name << '\n';
  PrintUsage(std::cerr);
  return 2;
}
