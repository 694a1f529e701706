#include "search/evaluation_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "search/evaluation.h"
#include "support/build_paths.h"

namespace velmora {
namespace {

// A position men and kings could reach (no man on its own last row): pairs
// of the same piece for each side, and one more man for `extra_man`.
Position RandomPosition(std::mt19937& random, int pairs, int extra_man) {
  Position position = Position::Empty();
  auto place = [&](std::int8_t code) {
    for (;;) {
      const int square = 1 + static_cast<int>(random() % kSquareCount);
      const bool promoted_man = (code == kWhiteMan && square > 28) || (code == kBlackMan && square < 5);
      if (position[square] != kEmpty || promoted_man) continue;
      position[square] = code;
      return;
    }
  };
  for (int i = 0; i < pairs; ++i) {
    const bool king = random() % 4 == 0;
    place(king ? kWhiteKing : kWhiteMan);
    place(king ? kBlackKing : kBlackMan);
  }
  if (extra_man != 0) place(ManCode(extra_man));
  return position;
}

// Positions of every stage, a third of them a man up for White and a third
// for Black; each is a game of its own, so that one in ten is held out.
std::vector<TrainingPosition> RandomPositions(int count) {
  std::mt19937 random(5);
  std::vector<TrainingPosition> positions;
  for (int i = 0; i < count; ++i) positions.push_back({RandomPosition(random, 2 + i % 10, i % 3 - 1), kWhite, 0.5f, i});
  return positions;
}

double Sigmoid(double x) { return 1.0 / (1.0 + std::exp(-x)); }

// Results as a smooth law of `truth`: the chance that White wins.
void ScoreBy(std::vector<FitSample>& samples, const StageWeights& truth, double k) {
  for (FitSample& sample : samples) sample.white_score = static_cast<float>(Sigmoid(k * EvaluationOf(sample, truth)));
}

const StageWeights& PlayedWeights() {
  static const StageWeights weights = WeightsOf(Evaluator().tables());
  return weights;
}

TEST(EvaluationFit, ASampleScoresAsTheSearchLeavesDo) {
  const Evaluator evaluator;
  const std::vector<TrainingPosition> positions = RandomPositions(300);
  const std::vector<FitSample> samples = MakeSamples(positions, 10);
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const Position& p = positions[i].position;
    const int pieces = p.CountPieces(kWhite) + p.CountPieces(kBlack);
    EXPECT_EQ(EvaluationOf(samples[i], PlayedWeights()), evaluator.PieceSquareSum(p) + StructureTerm(p, pieces)) << i;
    EXPECT_EQ(samples[i].held_out, i % 10 == 0);
  }
}

TEST(EvaluationFit, TheScaleIsFoundWhereResultsFollowTheEvaluation) {
  std::vector<FitSample> samples = MakeSamples(RandomPositions(2000), 10);
  for (const double k : {0.002, 0.01}) {
    ScoreBy(samples, PlayedWeights(), k);
    EXPECT_NEAR(FitScale(samples, PlayedWeights()), k, k * 0.01);
  }
}

TEST(EvaluationFit, TheFitMovesTheWeightsTowardsTheOnesTheResultsFollow) {
  StageWeights truth = PlayedWeights();
  truth.man[2][14] += 80;   // a strong square in the middle game
  truth.king[3][1] -= 150;  // a weak corner for an endgame king
  std::vector<FitSample> samples = MakeSamples(RandomPositions(4000), 10);
  constexpr double kScale = 0.006;
  ScoreBy(samples, truth, kScale);

  FitOptions options;
  options.iterations = 300;
  options.l2 = 0;  // the results follow the truth exactly: nothing to hold back
  FitReport report;
  const StageWeights fitted = FitWeights(samples, PlayedWeights(), options, report);
  EXPECT_LT(report.train_after, report.train_before / 4);
  EXPECT_LT(report.held_out_after, report.held_out_before / 4);
  // Kings come in pairs here, so only their weights' differences count.
  auto gain = [&](const StageWeights& w) { return w.man[2][14] - w.man[2][15]; };
  auto corner = [&](const StageWeights& w) { return w.king[3][1] - w.king[3][15]; };
  EXPECT_NEAR(gain(fitted) - gain(PlayedWeights()), 80, 20);
  EXPECT_NEAR(corner(fitted) - corner(PlayedWeights()), -150, 30);
  EXPECT_NEAR(report.rescaled_by, 1.0, 0.02);
  EXPECT_NEAR(report.scale_k, kScale, kScale * 0.1);
}

// The header the fit writes is the one the build compiles in: its tables
// hold what the evaluation plays with, square by square and stage by stage.
TEST(EvaluationFit, TheCommittedHeaderIsWhatTheFitWritesForThePlayedWeights) {
  auto code_lines = [](const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    std::string code;
    while (std::getline(lines, line))
      if (!line.starts_with("//")) code += line + '\n';
    return code;
  };
  std::ifstream file(velmora::testing::TestDataFolder() + "/../../src/search/tuned_weights.h");
  ASSERT_TRUE(file);
  std::ostringstream committed;
  committed << file.rdbuf();
  EXPECT_EQ(code_lines(TunedWeightsHeader(PlayedWeights(), "a note\non two lines")), code_lines(committed.str()));
}

}  // namespace
}  // namespace velmora
