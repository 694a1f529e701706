// tune: the evaluation's weights fitted to the results of the engine's own
// games. "tune openings" writes random openings for the games to be played
// from; "tune fit" reads the finished games and writes the fitted weights
// as the header the build compiles in.
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "cli/commands.h"
#include "search/evaluation.h"
#include "search/evaluation_fit.h"
#include "search/training_games.h"

namespace velmora::cli {
namespace {

constexpr long long kMostOpenings = 1'000'000;
constexpr long long kMostOpeningMoves = 30;

int RunOpenings(Arguments& arguments) {
  const long long count = arguments.TakeInteger("--count", 1000);
  const long long half_moves = arguments.TakeInteger("--plies", 6);
  const long long seed = arguments.TakeInteger("--seed", 1);
  if (count < 1 || count > kMostOpenings) throw UsageError{"--count must be 1.." + std::to_string(kMostOpenings)};
  if (half_moves < 1 || half_moves > kMostOpeningMoves)
    throw UsageError{"--plies must be 1.." + std::to_string(kMostOpeningMoves)};
  if (!arguments.Positionals().empty()) throw UsageError{"unexpected argument " + arguments.Positionals().front()};
  const std::vector<std::string> openings =
      RandomOpenings(static_cast<int>(count), static_cast<int>(half_moves), static_cast<std::uint64_t>(seed));
  for (const std::string& fen : openings) std::cout << fen << '\n';
  if (static_cast<long long>(openings.size()) < count)
    std::cerr << "velmora-cli tune openings: only " << openings.size() << " different openings found\n";
  return 0;
}

double TakeWeight(const std::string& text) {
  try {
    std::size_t used = 0;
    const double value = std::stod(text, &used);
    if (used == text.size() && value >= 0) return value;
  } catch (const std::exception&) {
  }
  throw UsageError{"--l2 must be a number of 0 or more, not " + text};
}

std::string ReadWhole(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw UsageError{"cannot read " + file};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string FitNote(const FitReport& report, int games, const FitOptions& options) {
  std::ostringstream note;
  note << std::setprecision(6) << "Fitted on " << report.train_positions << " quiet positions of " << games
       << " games (" << report.held_out_positions << " more held out), " << options.iterations
       << " steps, l2 " << options.l2 << "; K = " << report.scale_k << ".\n"
       << "Mean squared error: fitted games " << report.train_before << " -> " << report.train_after
       << ", held-out games " << report.held_out_before << " -> " << report.held_out_after << ".";
  return note.str();
}

int RunFit(Arguments& arguments) {
  const std::optional<std::string> out = arguments.TakeOption("--out");
  FitOptions options;
  options.iterations = static_cast<int>(arguments.TakeInteger("--iterations", options.iterations));
  if (options.iterations < 0 || options.iterations > 1'000'000) throw UsageError{"--iterations must be 0..1000000"};
  if (const auto l2 = arguments.TakeOption("--l2")) options.l2 = TakeWeight(*l2);
  TrainingSelection selection;
  selection.skip_half_moves = static_cast<int>(arguments.TakeInteger("--skip", selection.skip_half_moves));
  selection.fewest_pieces = static_cast<int>(arguments.TakeInteger("--fewest-pieces", selection.fewest_pieces));
  const std::vector<std::string> files = arguments.Positionals();
  if (files.empty()) throw UsageError{"tune fit needs the game files (PDN) to fit on"};

  std::vector<TrainingPosition> positions;
  int games = 0;
  for (const std::string& file : files) {
    const TrainingReport report = ReadTrainingGames(ReadWhole(file), selection, positions, games);
    games += report.games + report.games_unreadable;
    std::cout << file << ": games " << report.games << " unreadable " << report.games_unreadable << " positions "
              << report.positions << std::endl;
  }
  if (positions.empty()) {
    std::cerr << "velmora-cli tune fit: no position to fit on\n";
    return 1;
  }
  const std::vector<FitSample> samples = MakeSamples(positions, options.validation_every);
  const Evaluator evaluator;
  FitReport report;
  const StageWeights fitted = FitWeights(samples, WeightsOf(evaluator.tables()), options, report);
  const std::string note = FitNote(report, games, options);
  std::cout << note << '\n' << "rescaled by " << report.rescaled_by << std::endl;
  if (out) {
    std::ofstream file(*out, std::ios::binary | std::ios::trunc);
    file << TunedWeightsHeader(fitted, note);
    if (!file) {
      std::cerr << "velmora-cli tune fit: cannot write " << *out << '\n';
      return 1;
    }
  }
  return 0;
}

}  // namespace

int RunTune(Arguments& arguments) {
  const std::optional<std::string> what = arguments.TakeFirstWord();
  if (what == "openings") return RunOpenings(arguments);
  if (what == "fit") return RunFit(arguments);
  throw UsageError{"tune needs openings or fit"};
}

}  // namespace velmora::cli
