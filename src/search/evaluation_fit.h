// The logistic fit of the evaluation's piece-square weights to the results
// of games: the chance that White wins a position is taken to be
// sigmoid(K * evaluation); K is fitted first with the weights as they are,
// then the weights by gradient descent on the mean squared error of that
// chance against the game's result.
//
// The evaluation is linear in its weights: a position is the list of its
// pieces (White's man or king on a square of the stage, Black's as the
// same weight of the rotated square, negated) plus the structure term,
// which the fit keeps as it is.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "search/evaluation_tables.h"
#include "search/training_games.h"

namespace velmora {

// White's man and king weight on each square of each stage; Black's are
// the negated weights of the square rotated by 180 degrees.
struct StageWeights {
  using BySquare = std::array<double, kSquareCount + 1>;  // squares 1..32
  std::array<BySquare, kStageCount + 1> man{};             // stages 1..3
  std::array<BySquare, kStageCount + 1> king{};
};

// The weights of the ordinary game's stage tables.
StageWeights WeightsOf(const EvaluationTables& tables);

// A training position as the fit sees it: its pieces as indices into the
// weights with a sign, the fixed part of its evaluation and the result.
struct FitSample {
  static constexpr int kMostPieces = 24;
  std::array<std::uint16_t, kMostPieces> index{};
  std::array<std::int8_t, kMostPieces> sign{};
  std::uint8_t count = 0;
  std::int16_t fixed = 0;
  float white_score = 0.5f;
  bool held_out = false;  // in the validation games, not fitted on
};

struct FitOptions {
  int iterations = 2000;
  double learning_rate = 2.0;
  // Pull towards the starting weights: squares the data rarely show keep
  // their values. A penalty of l2 * (w - w0)^2 per weight.
  double l2 = 1e-9;
  // Every this-many-th game is held out to measure the fit on unseen games.
  int validation_every = 10;
  // The fitted weights are scaled so that the mean man weight is this: the
  // scale the reports and the search's margins count in.
  double man_value = 200.0;
};

struct FitReport {
  double scale_k = 0.0;         // K in sigmoid(K * evaluation), of the final weights
  double train_before = 0.0;    // mean squared error on the fitted games
  double train_after = 0.0;
  double held_out_before = 0.0; // on the held-out games
  double held_out_after = 0.0;
  long long train_positions = 0;
  long long held_out_positions = 0;
  double rescaled_by = 1.0;     // the factor applied to reach the man value
};

std::vector<FitSample> MakeSamples(const std::vector<TrainingPosition>& positions, int validation_every);

// The evaluation of a sample by `weights`: what the search's leaves get
// from the piece-square sum and the structure term.
double EvaluationOf(const FitSample& sample, const StageWeights& weights);

// The scale K that fits `weights` best (golden-section search on the
// error of the fitted samples).
double FitScale(const std::vector<FitSample>& samples, const StageWeights& weights);

// The mean squared error of sigmoid(K * evaluation) against the results,
// over the fitted samples (held_out false) or the held-out ones.
double MeanSquaredError(const std::vector<FitSample>& samples, const StageWeights& weights, double k, bool held_out);

// Fits the weights from `start` and fills `report`.
StageWeights FitWeights(const std::vector<FitSample>& samples, const StageWeights& start, const FitOptions& options,
                        FitReport& report);

// The weights rounded to integers as a C++ header the build compiles in
// (src/search/tuned_weights.h); `note` goes into its opening comment.
std::string TunedWeightsHeader(const StageWeights& weights, const std::string& note);

}  // namespace velmora
