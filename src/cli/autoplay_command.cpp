// autoplay: the debut lines of a text file played out by the engine
// against itself, the games written to a PDN file.
#include <atomic>
#include <iostream>

#include "analysis/debut_autoplay.h"
#include "cli/commands.h"
#include "cli/common_options.h"
#include "cli/folder_endgames.h"
#include "cli/search_output.h"
#include "control/millisecond_clock.h"

namespace velmora::cli {
namespace {

constexpr long long kDefaultMoveTimeMs = 1000;

// The log lines of the run go to standard error as they come.
class ErrorStreamProtocol final : public ProtocolSink {
 public:
  void WriteLine(std::string_view line) override { std::cerr << line << '\n'; }
};

}  // namespace

int RunAutoplay(Arguments& arguments) {
  const std::optional<std::string> out = arguments.TakeOption("--out");
  if (!out) throw UsageError{"--out FILE.pdn is required"};
  const long long movetime_ms = arguments.TakeInteger("--movetime", kDefaultMoveTimeMs);
  if (movetime_ms < 1) throw UsageError{"--movetime must be a positive number of milliseconds"};
  const std::filesystem::path folder = TakeProgramFolder(arguments);
  const std::optional<Notation> lines_notation = TakeChosenNotation(arguments);
  const std::vector<std::string> rest = arguments.Positionals();
  if (rest.size() != 1) throw UsageError{"autoplay needs exactly one LINES_FILE"};
  const std::filesystem::path lines_file = rest.front();

  ErrorStreamProtocol protocol;
  SilentWindow window;
  SteadyMillisecondClock clock;
  SessionOptions session_options;
  session_options.folder = folder;
  GameSession session(protocol, window, clock, session_options);
  if (!session.engine().table_allocation().ok) {
    std::cerr << "velmora-cli autoplay: " << session.engine().table_allocation().message << '\n';
    return 1;
  }
  session.engine().LoadPatterns(folder);
  const FolderEndgames endgames(folder, session.engine(), protocol);
  session.play.notation = Notation::Chess;
  // A fixed time per move: nobody runs out of time.
  session.time.game_clock_mode = false;
  session.time.time_for_move_ms = session.time.per_move_setting_ms = movetime_ms;
  session.time.active_first_period_ms = session.time.active_next_period_ms = 0;

  std::atomic<bool> stop{false};
  AutoplayContext context{session, stop, [](const std::string& line) {
                            if (!line.empty()) std::cerr << line << '\n';
                          },
                          lines_notation};
  const AutoplayOutcome outcome = autoplay_debuts(context, lines_file, *out);
  if (!outcome.ran && outcome.error.empty()) {
    std::cerr << "velmora-cli autoplay: cannot read " << lines_file.string() << '\n';
    return 1;
  }
  if (!outcome.error.empty()) {
    std::cerr << "velmora-cli autoplay: " << outcome.error << '\n';
    return 1;
  }
  std::cout << "played " << outcome.games << " games" << std::endl;
  return 0;
}

}  // namespace velmora::cli
