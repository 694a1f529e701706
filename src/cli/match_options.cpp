// Reading the match's command line.
#include "cli/match_options.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>

namespace velmora::cli {

namespace {

constexpr long long kMostGames = 1'000'000;
constexpr int kMostConcurrency = 64;
constexpr std::array<const char*, 6> kEngineFields = {"name", "cmd", "tc", "movetime", "depth", "home"};

bool is_field(const std::string& word, std::string& key, std::string& value) {
  const std::size_t equals = word.find('=');
  if (equals == std::string::npos) return false;
  key = word.substr(0, equals);
  if (std::find(kEngineFields.begin(), kEngineFields.end(), key) == kEngineFields.end()) return false;
  value = word.substr(equals + 1);
  return true;
}

double parse_seconds(const std::string& text, const std::string& what) {
  std::size_t used = 0;
  double value = -1;
  try {
    value = std::stod(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != text.size() || !(value >= 0)) throw UsageError{what + " must be a number of seconds: " + text};
  return value;
}

long long milliseconds(double seconds) { return std::llround(seconds * 1000); }

std::pair<double, double> parse_sprt(const std::string& text) {
  const std::size_t comma = text.find(',');
  try {
    if (comma == std::string::npos) throw std::invalid_argument(text);
    return {std::stod(text.substr(0, comma)), std::stod(text.substr(comma + 1))};
  } catch (const std::exception&) {
    throw UsageError{"--sprt must be ELO0,ELO1"};
  }
}

bool has_word(const std::vector<std::string>& words, const std::string& word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

void TakeEngines(Arguments& arguments, MatchOptions& options) {
  // The shorthands: --engine-a CMD and --engine-b CMD.
  const auto a = arguments.TakeOption("--engine-a");
  const auto b = arguments.TakeOption("--engine-b");
  if (a) options.engines.push_back(parse_engine_settings("cmd=" + *a, "A"));
  if (b) options.engines.push_back(parse_engine_settings("cmd=" + *b, "B"));
  while (const auto engine = arguments.TakeOption("--engine")) {
    const std::string fallback(1, static_cast<char>('A' + options.engines.size() % 26));
    options.engines.push_back(parse_engine_settings(*engine, fallback));
  }
  if (options.engines.size() < 2) throw UsageError{"a match needs two engines or more (--engine, or --engine-a and --engine-b)"};
  for (std::size_t i = 0; i < options.engines.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (options.engines[i].name == options.engines[j].name)
        throw UsageError{"two engines are called " + options.engines[i].name};
}

void TakeReferee(Arguments& arguments, MatchOptions& options) {
  dxp::RefereeSettings& referee = options.referee;
  referee.time_margin_ms = arguments.TakeInteger("--time-margin", referee.time_margin_ms);
  if (referee.time_margin_ms < 0) throw UsageError{"--time-margin must be a number of milliseconds"};
  const long long draw_after = arguments.TakeInteger("--draw-after", 0);
  if (draw_after < 0 || draw_after > 100'000) throw UsageError{"--draw-after must be a number of half-moves"};
  referee.draw_after_half_moves = static_cast<int>(draw_after);
  referee.adjudicate_by_databases = arguments.TakeFlag("--adjudicate-endgames");
  options.endgames_folder = arguments.TakeOption("--endgames");
  if (referee.adjudicate_by_databases && !options.endgames_folder)
    throw UsageError{"--adjudicate-endgames needs --endgames DIR"};
}

}  // namespace

dxp::TimeControl parse_time_control(const std::string& text) {
  dxp::TimeControl clock;
  std::string rest = text;
  if (const std::size_t slash = rest.find('/'); slash != std::string::npos) {
    clock.moves = static_cast<int>(ParseInteger(rest.substr(0, slash), "tc moves"));
    if (clock.moves < 1 || clock.moves > 999) throw UsageError{"tc moves must be 1..999: " + text};
    rest = rest.substr(slash + 1);
  }
  if (const std::size_t plus = rest.find('+'); plus != std::string::npos) {
    clock.increment_ms = milliseconds(parse_seconds(rest.substr(plus + 1), "tc increment"));
    rest = rest.substr(0, plus);
  }
  clock.base_ms = milliseconds(parse_seconds(rest, "tc"));
  if (clock.base_ms <= 0) throw UsageError{"tc must give some time: " + text};
  return clock;
}

EngineSettings parse_engine_settings(const std::string& text, const std::string& fallback_name) {
  EngineSettings engine;
  engine.name = fallback_name;
  std::istringstream words(text);
  std::string word, key, value;
  std::vector<std::pair<std::string, std::string>> fields;
  while (words >> word) {
    if (is_field(word, key, value)) {
      fields.emplace_back(key, value);
    } else if (!fields.empty()) {
      fields.back().second += (fields.back().second.empty() ? "" : " ") + word;
    } else {
      throw UsageError{"--engine: " + word + " is not NAME=VALUE (fields: name cmd tc movetime depth home)"};
    }
  }
  for (const auto& [name, content] : fields) {
    if (name == "name") engine.name = content;
    if (name == "cmd") engine.command = content;
    if (name == "home") engine.home = content;
    if (name == "tc") {
      const long long movetime = engine.time.movetime_ms;
      engine.time = parse_time_control(content);
      engine.time.movetime_ms = movetime;
    }
    if (name == "movetime") {
      engine.time.movetime_ms = ParseInteger(content, "movetime");
      if (engine.time.movetime_ms < 1) throw UsageError{"movetime must be a positive number of milliseconds"};
    }
    if (name == "depth") {
      const long long depth = ParseInteger(content, "depth");
      if (depth < 1 || depth > 60) throw UsageError{"depth must be 1..60"};
      engine.depth = static_cast<int>(depth);
    }
  }
  if (engine.name.empty() || engine.name.find('"') != std::string::npos)
    throw UsageError{"--engine: the name must be plain text"};
  if (engine.command.empty()) throw UsageError{"--engine " + engine.name + ": cmd= is needed"};
  return engine;
}

long long movetime_for_clock(const dxp::TimeControl& clock) {
  // A whole game on one clock lasts about 80 moves at most.
  const long long moves = clock.moves > 0 ? clock.moves + 5 : 80;
  return std::max(10LL, clock.base_ms / moves + clock.increment_ms * 8 / 10);
}

std::vector<std::string> engine_launch_words(const std::vector<std::string>& command_words, const EngineSettings& engine,
                                             long long default_movetime_ms) {
  std::vector<std::string> words;
  if (command_words.empty()) return words;
  const std::vector<std::string> own(command_words.begin() + 1, command_words.end());
  words.push_back(command_words.front());
  words.push_back("dxp");
  words.push_back("listen");
  words.insert(words.end(), own.begin(), own.end());
  const auto add = [&](const std::string& option, const std::string& value) {
    if (has_word(own, option)) return;
    words.push_back(option);
    words.push_back(value);
  };
  if (engine.home) add("--home", *engine.home);
  add("--port", "0");
  add("--games", std::to_string(kMostGames));
  const dxp::TimeControl& time = engine.time;
  long long movetime = time.movetime_ms > 0 ? time.movetime_ms : default_movetime_ms;
  if (time.base_ms > 0) movetime = time.movetime_ms > 0 ? std::min(movetime_for_clock(time), movetime) : movetime_for_clock(time);
  add("--movetime", std::to_string(movetime));
  // The engine's own silence limit must not cut a long game short.
  const long long game_ms = time.base_ms > 0 ? 4 * (time.base_ms + 200 * time.increment_ms) : 600 * movetime;
  add("--game-limit", std::to_string(60 + game_ms / 1000));
  if (engine.depth > 0) add("--depth", std::to_string(engine.depth));
  return words;
}

MatchOptions TakeMatchOptions(Arguments& arguments) {
  MatchOptions options;
  TakeEngines(arguments, options);
  options.gauntlet = arguments.TakeFlag("--gauntlet");
  options.games = arguments.TakeInteger("--games", options.games);
  if (options.games < 1 || options.games > kMostGames) throw UsageError{"--games must be 1.." + std::to_string(kMostGames)};
  // Each opening is played with both colours.
  options.games += options.games % 2;
  options.movetime_ms = arguments.TakeInteger("--movetime", options.movetime_ms);
  if (options.movetime_ms < 1) throw UsageError{"--movetime must be a positive number of milliseconds"};
  for (EngineSettings& engine : options.engines)
    if (engine.time.base_ms == 0 && engine.time.movetime_ms == 0) engine.time.movetime_ms = options.movetime_ms;
  options.openings_file = arguments.TakeOption("--openings");
  if (const auto seed = arguments.TakeOption("--seed")) {
    const long long value = ParseInteger(*seed, "--seed");
    if (value < 0) throw UsageError{"--seed must be a number from 0 on"};
    options.seed = static_cast<std::uint64_t>(value);
  }
  options.concurrency = static_cast<int>(arguments.TakeInteger("--concurrency", 1));
  if (options.concurrency < 1 || options.concurrency > kMostConcurrency)
    throw UsageError{"--concurrency must be 1.." + std::to_string(kMostConcurrency)};
  if (const auto sprt = arguments.TakeOption("--sprt")) options.sprt = parse_sprt(*sprt);
  if (options.sprt && options.engines.size() != 2) throw UsageError{"--sprt needs exactly two engines"};
  options.out = arguments.TakeOption("--out").value_or(options.out);
  options.resume = arguments.TakeFlag("--resume");
  options.restart = arguments.TakeFlag("--restart");
  TakeReferee(arguments, options);
  if (!arguments.Positionals().empty()) throw UsageError{"unexpected argument " + arguments.Positionals().front()};
  return options;
}

}  // namespace velmora::cli
