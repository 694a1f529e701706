/*
 * Writes small pattern files into a temporary folder and checks what LoadPatterns makes of them
 * and how Evaluator scores the patterns. The fixture creates the folder before each test and
 * removes it afterwards, while its RecordingProtocol keeps the messages of loading. A line is made
 * of two-character fields: the number of squares, three squares, three piece codes and one extra
 * value.
 */
#include "search/pattern_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "search/evaluation.h"
#include "support/board_diagram.h"

namespace velmora {
namespace {

class PatternFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so tests of this fixture running at the same time do
    // not share a folder.
    folder_ = std::filesystem::temp_directory_path() /
              ("velmora_patterns_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The stream is a temporary that closes at the end of the statement, so the text is complete on
  // disk before LoadPatterns opens it. An existing file is replaced.
  void Write(const std::string& name, const std::string& text) { std::ofstream(folder_ / name) << text; }

  std::filesystem::path folder_;
  RecordingProtocol protocol_;
};

TEST_F(PatternFileTest, ReadsFixedWidthLinesAndSkipsBrokenOnes) {
  // The first line splits into 2, 14, 9, 0, then the codes 1, -1, 0 and the extra value 7. Fields
  // may touch, as in "3222627", so the spacing inside these strings matters.
  Write("Velmora_AI.vdb",
        " 214 9 0 1-1 0 7\r\n"  // white man on 14, black man on 9
        " 3222627 1 0-2 0\n"    // three squares
        "\n"                   // blank lines are allowed
        " 2xx 9 0 1-1 0 0\n"    // not a number
        " 4 1 2 3 1 1 1 0\n"   // four squares
        " 2 140 0 1 1 0 0\n");  // square 40 is off the board
  const PatternSet set = LoadPatterns(folder_, Variant::Normal, protocol_);
  ASSERT_EQ(set.count, 2);
  EXPECT_EQ(set.patterns[0].square_count, 2);
  EXPECT_EQ(set.patterns[0].squares[0], 14);
  EXPECT_EQ(set.patterns[0].squares[1], 9);
  EXPECT_EQ(set.patterns[0].codes[1], kBlackMan);
  EXPECT_EQ(set.patterns[0].extra, 7);
  EXPECT_EQ(set.patterns[1].squares[2], 27);
  EXPECT_EQ(set.patterns[1].codes[2], kBlackKing);
  const std::vector<std::string> lines = protocol_.lines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], " i=1белые- 14; черные- 9; пусто- ;");
  // The black king on 27 is in none of the three lists, although the pattern itself keeps it.
  EXPECT_EQ(lines[1], " i=2белые- 22; черные- ; пусто- 26;");
  EXPECT_NE(lines[2].find("ERROR Velmora_AI.vdb line 4"), std::string::npos) << lines[2];
  EXPECT_NE(lines[3].find("line 5"), std::string::npos) << lines[3];
  EXPECT_NE(lines[4].find("line 6"), std::string::npos) << lines[4];
}

TEST_F(PatternFileTest, TheGiveAwayGameReadsItsOwnFileAndAMissingFileGivesNone) {
  Write("Velmora_AI.vdb", " 214 9 0 1-1 0 0\n");
  EXPECT_EQ(LoadPatterns(folder_, Variant::GiveAway, protocol_).count, 0);
  // Two equal lines count as two patterns; duplicates are not merged.
  Write("Velmora_AI_p.vdb", " 214 9 0 1-1 0 0\n 214 9 0 1-1 0 0\n");
  EXPECT_EQ(LoadPatterns(folder_, Variant::GiveAway, protocol_).count, 2);
}

TEST_F(PatternFileTest, OnlyTwentyFivePatternsAreKept) {
  std::string text;
  for (int i = 0; i < 30; ++i) text += " 214 9 0 1-1 0 0\n";
  Write("Velmora_AI.vdb", text);
  EXPECT_EQ(LoadPatterns(folder_, Variant::Normal, protocol_).count, kMaxPatterns);
}

TEST_F(PatternFileTest, AMatchedPatternAndItsMirrorScoreOppositely) {
  Write("Velmora_AI.vdb", " 214 9 0 1-1 0 0\n");
  Evaluator evaluator;
  evaluator.SetPatterns(LoadPatterns(folder_, Variant::Normal, protocol_));
  Position position = Position::Empty();
  position[14] = kWhiteMan;
  position[9] = kBlackMan;
  EXPECT_EQ(evaluator.PatternTerm(position), kPatternScore);
  // Now the pattern and its mirror both match, and their scores cancel to 0. Further pieces on the
  // board do not prevent a match.
  position[19] = kBlackMan;  // the mirror: black man on 33-14, white man on 33-9
  position[24] = kWhiteMan;
  EXPECT_EQ(evaluator.PatternTerm(position), 0);
  // Without the man on 14 the pattern itself no longer matches and only the mirror is left, with
  // the opposite sign.
  position[14] = kEmpty;
  EXPECT_EQ(evaluator.PatternTerm(position), -kPatternScore);
}

}  // namespace
}  // namespace velmora
