/*
 * Pins the exact text that AssessmentText returns for a search result. Each test fills an
 * AssessmentRequest, mostly through Searched, changes the fields it is about and compares the
 * whole string, spaces included. Values are counted for White, so a positive one favours White,
 * and the pairing decides whether a side is called You, I, the engine's name or a colour. A
 * forecast as long as the search depth follows rules of its own, which the later tests cover.
 */
#include "search/assessment.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// In these mode names the first word is White's player and the second Black's, so PlayerComputer
// puts the human on White.
constexpr PlayingMode kHumanWhite = PlayingMode::PlayerComputer;
constexpr PlayingMode kHumanBlack = PlayingMode::ComputerPlayer;
constexpr PlayingMode kEngineBoth = PlayingMode::ComputerComputer;
constexpr PlayingMode kHumansBoth = PlayingMode::PlayerPlayer;

// A searched move whose forecast fell short of its depth: the plain verdicts.
AssessmentRequest Searched(int value, PlayingMode pairing = kEngineBoth) {
  AssessmentRequest request;
  request.deep = 14;
  // Nine plies of fourteen keep the request out of the full-length branch; a test that wants that
  // branch sets plies_filled equal to deep.
  request.plies_filled = 9;
  request.value = value;
  request.pairing = pairing;
  return request;
}

TEST(Assessment, ProvenResultsNameTheWinnerAndTheMovesLeft) {
  struct Case {
    int value;
    PlayingMode pairing;
    const char* text;
  };
  // The number of moves is half the distance to 30000, rounded down: 29991 is 9 plies from the end
  // and gives 4 moves, 29997 gives 1, and -29801 is 199 plies away and gives 99. At 29800, one ply
  // further, the count is dropped from the text, as it is for 29200 and -29000.
  const Case cases[] = {
      {29991, kHumanWhite, "Forecast: You will have a win after 4 Moves!!!"},
      {29991, kHumanBlack, "Forecast: Velmora will have a win after 4 Moves!!!"},
      {-29991, kHumanBlack, "Forecast: You will have a win after 4 Moves!!!"},
      {29997, kHumanWhite, "Forecast: You will have a win after 1 move!!!"},
      {29991, kEngineBoth, "White will have a win after 4 Moves!!!"},
      {-29801, kHumansBoth, "Black will have a win after 99 Moves!!!"},
      {29200, kEngineBoth, "White will have a win !!!"},
      {-29000, kHumanWhite, "Forecast: Velmora will have a win !!!"},
      {29800, kHumanWhite, "Forecast: You will have a win !!!"},
      // Only without a human does the win next move count its distance.
      {29998, kHumanWhite, "Forecast: You will have a win !!!"},
      // A win on this very move has no distance to count.
      {29998, kEngineBoth, "White will have a win !!!"},
      {-29999, kHumansBoth, "Black will have a win !!!"},
  };
  for (const Case& c : cases) {
    AssessmentRequest request = Searched(c.value, c.pairing);
    EXPECT_EQ(AssessmentText(request), c.text) << c.value;
  }
  // The same result in Russian: the language changes the wording but not the count, which is again
  // 4 for 29991.
  AssessmentRequest russian = Searched(29991, kHumanWhite);
  russian.language = Language::Russian;
  EXPECT_EQ(AssessmentText(russian), "Прогноз: Вы выиграете через 4 ходов!!!");
}

TEST(Assessment, VerdictsFollowTheThresholdsInBothVariants) {
  struct Case {
    int value;
    bool giveaway;
    const char* text;
  };
  // The cases sit on both sides of the limits. In the normal game 14 is still nearly equal, 15 a
  // little advantage, 28 an advantage, 61 a great one and 401 a very great one. The give-away
  // limits are the same steps times 20: 14 becomes 280, 15 becomes 300, 28 becomes 560, 60 becomes
  // 1200 and 400 becomes 8000. The value 28999 is the last before proven results begin.
  const Case cases[] = {
      {0, false, "Forecast: Equivalent position "},
      {14, false, "Forecast: Approximately equivalent position "},
      {-14, false, "Forecast: Approximately equivalent position "},
      {15, false, "Forecast: white have a little advantage"},
      {-27, false, "Forecast: Black have a little advantage"},
      {28, false, "Forecast: white have advantage"},
      {60, false, "Forecast: white have advantage"},
      {61, false, "Forecast: white have great advantage"},
      {-400, false, "Forecast: Black have great advantage"},
      {401, false, "Forecast: white have very great advantage"},
      {28999, false, "Forecast: white have very great advantage"},
      {280, true, "Forecast: Approximately equivalent position "},
      {300, true, "Forecast: white have a little advantage"},
      {559, true, "Forecast: white have a little advantage"},
      {560, true, "Forecast: white have advantage"},
      {1200, true, "Forecast: white have advantage"},
      {1201, true, "Forecast: white have great advantage"},
      {8001, true, "Forecast: white have very great advantage"},
  };
  for (const Case& c : cases) {
    // With the default pairing of two engines the sides are named by colour, which lets one table
    // of texts serve both signs.
    AssessmentRequest request = Searched(c.value);
    request.giveaway = c.giveaway;
    EXPECT_EQ(AssessmentText(request), c.text) << c.value << (c.giveaway ? " give-away" : "");
  }
}

TEST(Assessment, TheSubjectFollowsThePairing) {
  // The sign and the human's colour together pick the subject. Value 15 favours White: a human on
  // White reads You, a human on Black reads I, the engine speaking of itself. With two humans
  // nobody is You, so the colour is named.
  EXPECT_EQ(AssessmentText(Searched(15, kHumanWhite)), "Forecast: You have a little advantage");
  EXPECT_EQ(AssessmentText(Searched(-15, kHumanWhite)), "Forecast: I have a little advantage");
  EXPECT_EQ(AssessmentText(Searched(15, kHumanBlack)), "Forecast: I have a little advantage");
  EXPECT_EQ(AssessmentText(Searched(-15, kHumansBoth)), "Forecast: Black have a little advantage");
  AssessmentRequest russian = Searched(15, kHumanWhite);
  russian.language = Language::Russian;
  EXPECT_EQ(AssessmentText(russian), "Прогноз: У Вас небольшое преимущество");
}

TEST(Assessment, AFullLengthForecastLeavesTheGreatVerdictsToTheCaller) {
  // 500 lies above the 400 limit and would be very great for a shorter forecast. At full length
  // the text stops at plain advantage until verdicts_asked lifts that cap.
  AssessmentRequest request = Searched(500);
  request.plies_filled = request.deep;
  EXPECT_EQ(AssessmentText(request), "Forecast: white have advantage");
  request.verdicts_asked = true;
  EXPECT_EQ(AssessmentText(request), "Forecast: white have very great advantage");
}

TEST(Assessment, AFullLengthForecastStatesTheMaterialThatExplainsTheValue) {
  struct Case {
    int value;
    PieceCounts after;  // white men, white kings, black kings, black men
    PlayingMode pairing;
    const char* text;
  };
  // A row of counts runs men, kings, kings, men, with White's pair first: {3, 1, 0, 4} means White
  // is a king up and a man down. The statement needs a value that fits the difference. One extra
  // man explains 50, but 20 is too little for it and 200 too much, so those two rows fall back on
  // the verdict. With a human on Black the difference is told from Black's side.
  const Case cases[] = {
      {50, {5, 0, 0, 4}, kEngineBoth, "Forecast: White have on 1 pawn more"},
      {-110, {4, 0, 0, 6}, kEngineBoth, "Forecast: White have on 2 pawns less"},
      {250, {6, 0, 0, 1}, kEngineBoth, "Forecast: White have on 5 pawns more"},
      {140, {3, 1, 0, 3}, kEngineBoth, "Forecast: White have on 1 king more"},
      {-240, {3, 0, 2, 3}, kHumanBlack, "Forecast: You have on 2 kings more"},
      {180, {4, 1, 0, 3}, kEngineBoth, "Forecast: White have on 1 king more and on 1 pawn more"},
      {75, {3, 1, 0, 4}, kHumanWhite, "Forecast: You have on 1 king more, but on 1 pawn less"},
      // The material does not explain the value, or there is no difference: the verdict.
      {200, {5, 0, 0, 4}, kEngineBoth, "Forecast: white have advantage"},
      {50, {4, 0, 0, 4}, kEngineBoth, "Forecast: white have advantage"},
      {20, {5, 0, 0, 4}, kEngineBoth, "Forecast: white have a little advantage"},
  };
  for (const Case& c : cases) {
    AssessmentRequest request = Searched(c.value, c.pairing);
    // Full length is a condition for the material statement, so it is set for each row, including
    // those that end in a verdict.
    request.plies_filled = request.deep;
    request.after_forecast = c.after;
    EXPECT_EQ(AssessmentText(request), c.text) << c.value;
  }
  // A forecast cut short, or a caller that wants verdicts, gets no statement.
  AssessmentRequest short_line = Searched(50);
  // The counts differ by a king, but with 9 of 14 plies filled they are not consulted, and the
  // value 50 decides alone.
  short_line.after_forecast = {0, 4, 5, 0};
  EXPECT_EQ(AssessmentText(short_line), "Forecast: white have advantage");
}

TEST(Assessment, BookMovesDatabaseDrawsAndSilence) {
  AssessmentRequest book = Searched(10);
  // At depth 100 the opening's name replaces the verdict that a value of 10 would give. The name
  // is cut before the bracketed variant, together with the blanks in front of it, and English text
  // gets it in Latin letters.
  book.deep = 100;
  book.opening_name = "Городская партия  (вариант)";
  EXPECT_EQ(AssessmentText(book), "Forecast: The openning book \"Gorodskaja partija\"");
  book.language = Language::Russian;
  EXPECT_EQ(AssessmentText(book), "Прогноз: Дебютная книга \"Городская партия\"");
  // A move the book marks as refused is no book move.
  book.language = Language::English;
  book.value = -7760;
  EXPECT_EQ(AssessmentText(book), "Forecast: Black have very great advantage");

  AssessmentRequest solved = Searched(99);
  // At depth 99 a value of 99 reads as a draw, although the same number after an ordinary search
  // would be a great advantage. From 100 on the usual limits apply again.
  solved.deep = 99;
  EXPECT_EQ(AssessmentText(solved), "Forecast: Draw... ");
  solved.value = 100;
  EXPECT_EQ(AssessmentText(solved), "Forecast: white have great advantage");

  // Three separate reasons for an empty text: a depth of 1, a forecast without plies, and a timing
  // test. The request is rebuilt before each, so that one condition cannot hide a failure of the
  // next.
  AssessmentRequest silent = Searched(100);
  silent.deep = 1;
  EXPECT_EQ(AssessmentText(silent), "");
  silent = Searched(100);
  silent.plies_filled = 0;
  EXPECT_EQ(AssessmentText(silent), "");
  silent = Searched(100);
  silent.timing_test = true;
  EXPECT_EQ(AssessmentText(silent), "");
}

}  // namespace
}  // namespace velmora
