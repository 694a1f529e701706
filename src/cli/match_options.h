// The command line of `velmora-cli match`: the engines with their own
// settings, the schedule, the openings, the adjudication and the output.
//
//   --engine "name=A cmd=velmora-cli --home A tc=40/60+0.5 movetime=300 depth=8 home=DIR"
//
// `cmd` is the program and its own options (it runs as CMD dxp listen
// ...); `tc` a clock (MOVES/SECONDS+INCREMENT, SECONDS+INCREMENT or
// SECONDS); `movetime` a fixed time per move in milliseconds; `depth` a
// fixed search depth; `home` the engine's folder. A field's value runs to
// the next field, so `cmd` needs no quotes of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/arguments.h"
#include "damexchange/refereed_game.h"

namespace velmora::cli {

struct EngineSettings {
  std::string name;
  std::string command;  // the program and its own options
  std::optional<std::string> home;
  dxp::TimeControl time;  // both parts 0: the match's --movetime
  int depth = 0;
};

struct MatchOptions {
  std::vector<EngineSettings> engines;
  bool gauntlet = false;  // the first engine against each of the others
  long long games = 20;   // per pairing, an even number
  long long movetime_ms = 100;
  std::optional<std::string> openings_file;
  std::optional<std::uint64_t> seed;  // none: drawn, or taken from the file resumed
  int concurrency = 1;
  std::optional<std::pair<double, double>> sprt;
  std::string out = "match.pdn";
  bool resume = false;
  bool restart = false;
  std::optional<std::string> endgames_folder;  // the referee's endgame databases
  dxp::RefereeSettings referee;
};

// Reads one --engine text; `fallback_name` when it names none.
EngineSettings parse_engine_settings(const std::string& text, const std::string& fallback_name);
// "40/60+0.5", "60+0.5", "60": the moves of a period, its seconds, the
// increment in seconds.
dxp::TimeControl parse_time_control(const std::string& text);

MatchOptions TakeMatchOptions(Arguments& arguments);

// The words of the engine's command line for `dxp listen`: its program,
// "dxp listen", its own options, then the referee's options it does not
// give itself (so "--movetime" in `cmd` wins over `movetime`).
std::vector<std::string> engine_launch_words(const std::vector<std::string>& command_words, const EngineSettings& engine,
                                             long long default_movetime_ms);

// The time per move a velmora-cli engine is told under a clock: enough
// moves of the period fit in its time, the increment mostly spent.
long long movetime_for_clock(const dxp::TimeControl& clock);

}  // namespace velmora::cli
