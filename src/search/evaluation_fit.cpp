// The logistic fit of the piece-square weights.
#include "search/evaluation_fit.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "search/evaluation.h"

namespace velmora {
namespace {

constexpr int kSquareSlots = kSquareCount + 1;
constexpr int kKinds = 2;  // man, king
constexpr int kWeightCount = kStageCount * kKinds * kSquareSlots;

constexpr int Rotated(int square) { return kSquareCount + 1 - square; }
constexpr int WeightIndex(int stage, bool king, int square) {
  return ((stage - 1) * kKinds + (king ? 1 : 0)) * kSquareSlots + square;
}

using Flat = std::vector<double>;

Flat Flatten(const StageWeights& weights) {
  Flat flat(kWeightCount, 0.0);
  for (int stage = 1; stage <= kStageCount; ++stage) {
    for (int s = 1; s <= kSquareCount; ++s) {
      flat[WeightIndex(stage, false, s)] = weights.man[stage][s];
      flat[WeightIndex(stage, true, s)] = weights.king[stage][s];
    }
  }
  return flat;
}

StageWeights Unflatten(const Flat& flat) {
  StageWeights weights;
  for (int stage = 1; stage <= kStageCount; ++stage) {
    for (int s = 1; s <= kSquareCount; ++s) {
      weights.man[stage][s] = flat[WeightIndex(stage, false, s)];
      weights.king[stage][s] = flat[WeightIndex(stage, true, s)];
    }
  }
  return weights;
}

double Sigmoid(double x) { return 1.0 / (1.0 + std::exp(-x)); }

double EvaluationOf(const FitSample& sample, const Flat& weights) {
  double score = sample.fixed;
  for (int i = 0; i < sample.count; ++i) score += sample.sign[i] * weights[sample.index[i]];
  return score;
}

double ErrorOf(const std::vector<FitSample>& samples, const Flat& weights, double k, bool held_out) {
  double sum = 0.0;
  long long n = 0;
  for (const FitSample& sample : samples) {
    if (sample.held_out != held_out) continue;
    const double miss = sample.white_score - Sigmoid(k * EvaluationOf(sample, weights));
    sum += miss * miss;
    ++n;
  }
  return n == 0 ? 0.0 : sum / static_cast<double>(n);
}

// The gradient of the fitted samples' mean squared error.
Flat ErrorGradient(const std::vector<FitSample>& samples, const Flat& weights, double k) {
  Flat gradient(kWeightCount, 0.0);
  long long n = 0;
  for (const FitSample& sample : samples) {
    if (sample.held_out) continue;
    const double p = Sigmoid(k * EvaluationOf(sample, weights));
    const double slope = 2.0 * (p - sample.white_score) * p * (1.0 - p) * k;
    for (int i = 0; i < sample.count; ++i) gradient[sample.index[i]] += slope * sample.sign[i];
    ++n;
  }
  if (n > 0)
    for (double& g : gradient) g /= static_cast<double>(n);
  return gradient;
}

// Adam: each weight moves by about the learning rate while its gradient
// keeps its sign, however often its square occurs.
class AdamSteps {
 public:
  explicit AdamSteps(double rate) : rate_(rate), first_(kWeightCount, 0.0), second_(kWeightCount, 0.0) {}

  void Step(Flat& weights, const Flat& gradient, double rate_factor) {
    ++steps_;
    const double correction1 = 1.0 - std::pow(kBeta1, steps_);
    const double correction2 = 1.0 - std::pow(kBeta2, steps_);
    for (int j = 0; j < kWeightCount; ++j) {
      first_[j] = kBeta1 * first_[j] + (1.0 - kBeta1) * gradient[j];
      second_[j] = kBeta2 * second_[j] + (1.0 - kBeta2) * gradient[j] * gradient[j];
      const double step = (first_[j] / correction1) / (std::sqrt(second_[j] / correction2) + kEpsilon);
      weights[j] -= rate_ * rate_factor * step;
    }
  }

 private:
  static constexpr double kBeta1 = 0.9;
  static constexpr double kBeta2 = 0.999;
  static constexpr double kEpsilon = 1e-12;
  double rate_;
  Flat first_;
  Flat second_;
  int steps_ = 0;
};

// The mean man weight over the squares a man can stand on, all stages.
double MeanManWeight(const StageWeights& weights) {
  double sum = 0.0;
  int n = 0;
  for (int stage = 1; stage <= kStageCount; ++stage) {
    for (int s = 1; s <= kSquareCount - 4; ++s) {
      sum += weights.man[stage][s];
      ++n;
    }
  }
  return sum / n;
}

StageWeights Scaled(StageWeights weights, double factor) {
  for (int stage = 1; stage <= kStageCount; ++stage) {
    for (int s = 1; s <= kSquareCount; ++s) {
      weights.man[stage][s] *= factor;
      weights.king[stage][s] *= factor;
    }
  }
  return weights;
}

void WriteTable(std::ostringstream& out, const char* name, const std::array<StageWeights::BySquare, kStageCount + 1>& table,
                const char* comment) {
  out << "// " << comment << "\n";
  out << "inline constexpr std::array<std::array<int, 33>, 4> " << name << " = {{\n    {},\n";
  for (int stage = 1; stage <= kStageCount; ++stage) {
    out << "    {0,";
    for (int s = 1; s <= kSquareCount; ++s) {
      out << (s % 4 == 1 ? "\n     " : "") << ' ' << std::lround(table[stage][s]) << (s < kSquareCount ? "," : "");
    }
    out << "},\n";
  }
  out << "}};\n";
}

}  // namespace

StageWeights WeightsOf(const EvaluationTables& tables) {
  StageWeights weights;
  for (int stage = 1; stage <= kStageCount; ++stage) {
    for (int s = 1; s <= kSquareCount; ++s) {
      weights.man[stage][s] = tables.StageWeight(stage, kWhiteMan, s);
      weights.king[stage][s] = tables.StageWeight(stage, kWhiteKing, s);
    }
  }
  return weights;
}

std::vector<FitSample> MakeSamples(const std::vector<TrainingPosition>& positions, int validation_every) {
  std::vector<FitSample> samples;
  samples.reserve(positions.size());
  for (const TrainingPosition& training : positions) {
    const Position& p = training.position;
    FitSample sample;
    const int pieces = p.CountPieces(kWhite) + p.CountPieces(kBlack);
    const int stage = StageOf(pieces);
    for (int s = 1; s <= kSquareCount && sample.count < FitSample::kMostPieces; ++s) {
      if (p[s] == kEmpty) continue;
      const bool white = p[s] > 0;
      sample.index[sample.count] = static_cast<std::uint16_t>(WeightIndex(stage, IsKing(p[s]), white ? s : Rotated(s)));
      sample.sign[sample.count] = white ? 1 : -1;
      ++sample.count;
    }
    sample.fixed = static_cast<std::int16_t>(StructureTerm(p, pieces));
    sample.white_score = training.white_score;
    sample.held_out = validation_every > 0 && training.game % validation_every == 0;
    samples.push_back(sample);
  }
  return samples;
}

double EvaluationOf(const FitSample& sample, const StageWeights& weights) {
  return EvaluationOf(sample, Flatten(weights));
}

double MeanSquaredError(const std::vector<FitSample>& samples, const StageWeights& weights, double k, bool held_out) {
  return ErrorOf(samples, Flatten(weights), k, held_out);
}

double FitScale(const std::vector<FitSample>& samples, const StageWeights& weights) {
  const Flat flat = Flatten(weights);
  // Golden-section search over log K: the error is unimodal in K.
  double low = std::log(1e-5);
  double high = std::log(1.0);
  const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
  auto error_at = [&](double log_k) { return ErrorOf(samples, flat, std::exp(log_k), false); };
  double a = high - ratio * (high - low);
  double b = low + ratio * (high - low);
  double error_a = error_at(a);
  double error_b = error_at(b);
  for (int i = 0; i < 60; ++i) {
    if (error_a < error_b) {
      high = b;
      b = a;
      error_b = error_a;
      a = high - ratio * (high - low);
      error_a = error_at(a);
    } else {
      low = a;
      a = b;
      error_a = error_b;
      b = low + ratio * (high - low);
      error_b = error_at(b);
    }
  }
  return std::exp((low + high) / 2.0);
}

StageWeights FitWeights(const std::vector<FitSample>& samples, const StageWeights& start, const FitOptions& options,
                        FitReport& report) {
  report = FitReport{};
  for (const FitSample& sample : samples) (sample.held_out ? report.held_out_positions : report.train_positions)++;
  const double k = FitScale(samples, start);
  report.train_before = MeanSquaredError(samples, start, k, false);
  report.held_out_before = MeanSquaredError(samples, start, k, true);

  const Flat origin = Flatten(start);
  Flat weights = origin;
  AdamSteps adam(options.learning_rate);
  for (int t = 0; t < options.iterations; ++t) {
    Flat gradient = ErrorGradient(samples, weights, k);
    for (int j = 0; j < kWeightCount; ++j) gradient[j] += 2.0 * options.l2 * (weights[j] - origin[j]);
    // The steps shrink towards the end so that the weights settle.
    const double rate_factor = 1.0 - 0.9 * t / std::max(1, options.iterations);
    adam.Step(weights, gradient, rate_factor);
  }

  StageWeights fitted = Unflatten(weights);
  const double mean_man = MeanManWeight(fitted);
  report.rescaled_by = mean_man > 0 ? options.man_value / mean_man : 1.0;
  fitted = Scaled(fitted, report.rescaled_by);
  report.scale_k = FitScale(samples, fitted);
  report.train_after = MeanSquaredError(samples, fitted, report.scale_k, false);
  report.held_out_after = MeanSquaredError(samples, fitted, report.scale_k, true);
  return fitted;
}

std::string TunedWeightsHeader(const StageWeights& weights, const std::string& note) {
  std::ostringstream out;
  out << "// The piece-square weights of the ordinary game, made by `velmora-cli tune fit`\n"
         "// (scripts/tune-evaluation.sh remakes them); do not edit by hand.\n";
  std::istringstream lines(note);
  std::string line;
  while (std::getline(lines, line)) out << "// " << line << "\n";
  out << "#pragma once\n\n#include <array>\n\nnamespace velmora::tuned {\n\n";
  WriteTable(out, "kManWeights", weights.man, "White's man on squares 1..32 by stage 1..3; Black's are the rotated negatives.");
  out << "\n";
  WriteTable(out, "kKingWeights", weights.king, "White's king on squares 1..32 by stage 1..3.");
  out << "\n}  // namespace velmora::tuned\n";
  return out.str();
}

}  // namespace velmora
