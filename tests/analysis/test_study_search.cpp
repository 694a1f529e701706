// The study searches around the chain walk: which finds are kept and how
// they are named, the generated material, the search loop with its seed,
// progress and stop, and the bookkeeping of a branching study.
#include "analysis/study_search.h"

#include <gtest/gtest.h>

#include "analysis/scripted_results.h"
#include "rules/piece_counts.h"
#include "support/temporary_folder.h"

namespace velmora {
namespace {

using testing::ScriptedResults;

// Stands in for a real saver and keeps just the names, so a test sees which finds the recorder
// passed on, and in what order, without touching files.
class KeptFinds final : public StudyFindSaver {
 public:
  void Save(const StudyFind& find) override { names.push_back(find.picture_name); }
  std::vector<std::string> names;
};

// A chain of 22 found after a longer one is still kept; 21 is not.
TEST(StudyRecorder, KeepsTheLongestSoFarAndEveryChainAbove21) {
  RecordingProtocol protocol;
  KeptFinds saver;
  StudyRecorder recorder("win_white_", protocol, saver);
  const Position start = Position::Initial();
  // Traced: 5 is the longest so far and becomes find 1; 30 beats it and becomes 2; 22 is shorter
  // but above 21, so it becomes 3; 21 meets neither rule; the second 30 is no new record but is
  // above 21, so it becomes 4; 10 is dropped. The number in the name counts the finds kept, not
  // the chains offered.
  for (const int length : {5, 30, 22, 21, 30, 10}) recorder.Offer(start, length, "1.c3-d4 ");
  EXPECT_EQ(saver.names, (std::vector<std::string>{"win_white_1_5.png", "win_white_2_30.png", "win_white_3_22.png",
                                                   "win_white_4_30.png"}));
  EXPECT_EQ(recorder.longest(), 30);
  EXPECT_TRUE(protocol.Contains(" длина цепочки 22 name=win_white_3_22.png   tr=1.c3-d4 "));
}

TEST(FenListSaver, AppendsNamePositionAndChain) {
  testing::TemporaryFolder folder;
  NullProtocol protocol;
  FenListSaver saver(folder.path(), protocol);
  StudyFind find;
  find.picture_name = "draw_white_1_3.png";
  find.position = fen_to_position("W:W21:B12").position;
  find.chain_text = "1.c3-d4 ";
  saver.Save(find);
  // Saving the same find twice must give two equal lines: the saver adds to the end and neither
  // replaces the file nor filters duplicates.
  saver.Save(find);
  const std::string expected = "draw_white_1_3.png\t" + position_to_fen(find.position, kWhite) + "\t1.c3-d4 \n";
  EXPECT_EQ(testing::ReadFile(folder / FenListSaver::kFileName), expected + expected);
}

// Men and kings are counted for one side, so pieces is twice their sum: 3 men and 1 king give 8.
// An odd database size is rounded down to keep the sides equal, as 7 gives 6. Smaller sizes take
// away men and leave the kings as they are.
TEST(StudyMaterial, KeepsTheShapeWithOneManFewerASideForTwoPiecesLess) {
  struct Case {
    StudyKind kind;
    int complete;
    int pieces, men, kings;
  };
  const Case cases[] = {
      {StudyKind::WinChains, 8, 8, 3, 1},        {StudyKind::DrawChains, 8, 8, 4, 0},
      {StudyKind::BranchingStudies, 8, 8, 4, 0}, {StudyKind::WinChains, 7, 6, 2, 1},
      {StudyKind::WinChains, 6, 6, 2, 1},        {StudyKind::DrawChains, 6, 6, 3, 0},
      {StudyKind::WinChains, 4, 4, 1, 1},        {StudyKind::DrawChains, 4, 4, 2, 0},
  };
  for (const Case& c : cases) {
    const std::optional<StudyMaterial> material = MaterialFor(c.kind, c.complete);
    ASSERT_TRUE(material) << c.complete;
    EXPECT_EQ(material->pieces, c.pieces) << c.complete;
    EXPECT_EQ(material->men, c.men) << c.complete;
    EXPECT_EQ(material->kings, c.kings) << c.complete;
  }
  // Three pieces cannot give both sides two, so there is no material and the optional is empty.
  EXPECT_FALSE(MaterialFor(StudyKind::WinChains, 3));
  EXPECT_FALSE(StudySearchesAvailable(0));
}

TEST(StudyMaterial, PlacesMenOffTheirCrowningRowsAndRepeatsWithTheSeed) {
  const StudyMaterial material = *MaterialFor(StudyKind::WinChains, 8);
  // Two generators with one seed are advanced in step, one placement from each per round. An extra
  // draw from either would shift its sequence and break the comparison.
  StudyRandom random(11), again(11);
  for (int i = 0; i < 2000; ++i) {
    const Position position = PlaceStudyMaterial(material, random);
    ASSERT_TRUE(position.SameSquares(PlaceStudyMaterial(material, again)));
    const PieceCounts counts = CountPieces(position);
    // These are upper bounds, not exact counts, because two pieces may be placed on the same
    // square and one of them is then lost.
    ASSERT_LE(counts.wm, 3);
    ASSERT_LE(counts.bk, 1);
    // White men crown on squares 29 to 32 and Black men on 1 to 4, so a man standing there would
    // be an impossible position.
    for (int s = 29; s <= 32; ++s) ASSERT_NE(position[s], kWhiteMan);
    for (int s = 1; s <= 4; ++s) ASSERT_NE(position[s], kBlackMan);
  }
}

// Holds everything one search needs. Use a new one for each run: the stop flag stays raised once
// set, and the reported counts add up.
struct SearchRun {
  RecordingProtocol protocol;
  SilentWindow window;
  KeptFinds saver;
  std::atomic<bool> stop{false};
  std::vector<long long> reported;

  StudySearchOutcome Run(EndgameResults& results, int complete, StudyKind kind, std::uint32_t seed,
                         long long positions, long long stop_after = 0) {
    StudySearchContext context{results, complete, protocol, window, saver, stop,
                               [&](const StudyProgress& progress) {
                                 reported.push_back(progress.accepted);
                                 // Progress is reported as positions are accepted, so the default
                                 // stop_after of 0 matches no report and the search runs to its
                                 // full count.
                                 if (progress.accepted == stop_after) stop = true;
                               }};
    StudySearchOptions options;
    options.positions = positions;
    options.seed = seed;
    return RunStudySearch(kind, context, options);
  }
};

// The search must give up before its title line and before its first probe, hence the empty
// protocol and the zero probe count.
TEST(StudySearch, DoesNothingWithoutADatabaseOfFourPieces) {
  ScriptedResults results(kWhiteWins);
  SearchRun run;
  const StudySearchOutcome outcome = run.Run(results, 3, StudyKind::WinChains, 1, 10);
  EXPECT_FALSE(outcome.ran);
  EXPECT_TRUE(run.protocol.lines().empty());
  EXPECT_EQ(results.probes, 0);
}

TEST(StudySearch, ExaminesItsCountOfPositionsTheSameWayForTheSameSeed) {
  // Each run has its own results object, so that the probe counts can be compared between runs.
  ScriptedResults results(kWhiteWins), again(kWhiteWins), other(kWhiteWins);
  SearchRun first, second, third;
  const StudySearchOutcome a = first.Run(results, 6, StudyKind::WinChains, 7, 20);
  const StudySearchOutcome b = second.Run(again, 6, StudyKind::WinChains, 7, 20);
  const StudySearchOutcome c = third.Run(other, 6, StudyKind::WinChains, 8, 20);
  EXPECT_TRUE(a.ran);
  EXPECT_EQ(a.material.pieces, 6);
  EXPECT_EQ(a.progress.accepted, 20);
  EXPECT_EQ(first.reported.size(), 20u);
  EXPECT_GT(a.progress.tried, 20);  // placements that lost a piece to a shared square
  EXPECT_EQ(a.progress.tried, b.progress.tried);
  EXPECT_EQ(results.probes, again.probes);
  // This holds for the seeds 7 and 8 used here; two other seeds could reach the same count by
  // chance.
  EXPECT_NE(a.progress.tried, c.progress.tried);
  EXPECT_EQ(first.protocol.lines().front(), " Поиск цепочек одновариантных ходов, ведущих к выигрышу");
}

TEST(StudySearch, StopsWhenAsked) {
  ScriptedResults results(kDrawn);
  SearchRun run;
  // The stop is raised from the report of the fifth position, out of 1000 asked for. The count
  // must stay at exactly 5, so the flag is read before another position is accepted.
  const StudySearchOutcome outcome = run.Run(results, 8, StudyKind::DrawChains, 3, 1000, 5);
  EXPECT_TRUE(outcome.stopped);
  EXPECT_EQ(outcome.progress.accepted, 5);
}

// White's single winning first move meets two replies: one leaves two
// winning answers (a line of one ply), the other a single one (two plies).
TEST(BranchingStudy, LogsItsLinesAndOffersTheLongest) {
  ScriptedResults results(kDrawn);
  // Positions not set here stay drawn, which makes c3-d4 the only winning first move. After f8-e7
  // both d4-c5 and d4-e5 win; after f8-g7 only d4-c5 does.
  results.Set("B:Wd4:Bf8", kWhiteWins);
  results.Set("W:Wd4:Be7", kWhiteWins);
  results.Set("B:Wc5:Be7", kWhiteWins);
  results.Set("B:We5:Be7", kWhiteWins);
  results.Set("W:Wd4:Bg7", kWhiteWins);
  results.Set("B:Wc5:Bg7", kWhiteWins);
  RecordingProtocol protocol;
  KeptFinds saver;
  StudyRecorder recorder("win_white_", protocol, saver);
  auto tables = WorkerTables::Create();
  ExamineBranchingStudy(fen_to_position("W:Wc3:Bf8").position, results, *tables, recorder, protocol,
                        Notation::Chess);
  EXPECT_TRUE(protocol.Contains(" к-во вариантов 0 d="));
  EXPECT_TRUE(protocol.Contains(" m=2"));
  // The name carries find number 1 and length 2, the longer of the two lines; the study is offered
  // once, not once per line.
  EXPECT_TRUE(protocol.Contains(" макс. длина цепочки 2 name=win_white_1_2.png"));
  ASSERT_EQ(recorder.finds().size(), 1u);
  const std::string& study = recorder.finds().front().chain_text;
  EXPECT_EQ(study.substr(0, 8), "1.c3-d4 ");
  EXPECT_NE(study.find("f8-g7 2.d4-c5"), std::string::npos) << study;
  EXPECT_NE(study.find(", "), std::string::npos) << study;
  EXPECT_FALSE(protocol.Contains(" dl="));  // no complete study: the lines are short
}

}  // namespace
}  // namespace velmora
