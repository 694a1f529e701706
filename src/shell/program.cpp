// The program object: what it owns, and the close paths that lead to the
// shut-down sequence.
#include "shell/program.h"

#include "shell/program_steps.h"

namespace velmora {

namespace {

// The transposition table is sized by the endgame databases' opening;
// until then the engine makes do with the smallest useful one.
constexpr std::uint64_t kTableBytesBeforeSizing = 1u << 20;

SessionOptions session_options_of(const ProgramOptions& options) {
  SessionOptions session;
  session.folder = options.folder;
  session.engine.table_bytes = kTableBytesBeforeSizing;
  session.random_seed = options.random_seed;
  return session;
}

}  // namespace

Program::Program(ProgramOptions options, WindowPort& window, const MillisecondClock& clock)
    : options_(std::move(options)),
      window_(window),
      clock_(clock),
      switches_(ReadCommandLine(options_.arguments)),
      protocol_(options_.folder),
      settings_files_(options_.folder, &protocol_),
      settings_(default_settings(options_.screen)),
      session_(std::make_unique<GameSession>(protocol_, window, clock, session_options_of(options_))) {
  // The tick, the give-away toggle and the analysis tools end the program
  // through this hook.
  session_->hooks.shutdown_sequence = [this] {
    const ShutdownOptions close = pending_close_.value_or(ShutdownOptions{});
    ProgramSteps::RunShutdownWhenIdle(*this, close, /*from_close_box=*/false);
  };
}

Program::~Program() {
  // Whatever the program still holds is released in the order the
  // shut-down releases it; nothing is written here.
  ProgramSteps::CloseDatabases(*this);
  session_->hooks.shutdown_sequence = nullptr;
}

Settings Program::SettingsToWrite(const Settings& window_state) const {
  Settings out = session_->settings_over(window_state);
  // The language the texts are read in is the one in force.
  out.language = static_cast<int>(session_->texts.language());
  return out;
}

void ShutDown(Program& program, const ShutdownOptions& options) {
  ProgramSteps::RunShutdownWhenIdle(program, options, /*from_close_box=*/false);
}

bool RequestClose(Program& program, const ShutdownOptions& options) {
  return ProgramSteps::RunShutdownWhenIdle(program, options, /*from_close_box=*/true);
}

}  // namespace velmora
