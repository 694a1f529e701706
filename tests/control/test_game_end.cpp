// The engine's answer to a draw offer, its own offers, the statistics and
// the texts of the win and draw windows.
#include <gtest/gtest.h>

#include "control/draw_offer.h"
#include "control/end_windows.h"
#include "control/game_statistics.h"

namespace velmora {
namespace {

// Checks the rules around the end of a game as plain functions, with no session or window. Offer
// builds the input for a draw offer with the engine as Black: the score is given from the engine's
// view and negated, because the input holds it from White's side. An odd piece count gives White
// the extra piece, so 3 means two against one. The other tests feed outcomes and window codes to
// the statistics and the window texts, and check what each answer leads to.
DrawOfferInput Offer(int pieces, int engine_view_score) {
  DrawOfferInput input;
  input.engine_side = kBlack;
  input.last_score = -engine_view_score;  // absolute: positive is good for White
  input.score_before = input.last_score;
  input.white_pieces = (pieces + 1) / 2;
  input.black_pieces = pieces / 2;
  input.legal_moves = 5;
  return input;
}

// Scores and piece counts work together: +50 is accepted with 3 or 4 pieces but not with 6, and
// -50 with 6 but not with 12. At -150 the number of pieces no longer matters.
TEST(DrawOffer, TheEngineAnswersByScoreAndMaterial) {
  struct Case {
    int pieces;
    int score;  // from the engine's side
    bool accepts;
  };
  const Case cases[] = {
      {3, +50, true},      // few pieces and no advantage worth playing for
      {12, -50, false},    // too much material to give up
      {24, -150, true},    // clearly worse: any material
      {3, -150, true},
      {6, +50, false},     // more than 4 pieces and ahead
      {6, -50, true},
      {4, +50, true},
      {3, +29500, false},  // a won game
  };
  for (const Case& c : cases)
    EXPECT_EQ(engine_accepts_draw(Offer(c.pieces, c.score)), c.accepts) << c.pieces << " pieces, " << c.score;
}

TEST(DrawOffer, AFinishedSearchScoreGivesWayToTheOneBefore) {
  DrawOfferInput input = Offer(3, 0);
  input.last_score = 29999;     // White (the human) just won by force: ignored
  // The input holds White's view, so 150 counts as -150 for the engine. With 29999 set aside, this
  // older score decides, and the engine accepts.
  input.score_before = 150;     // the engine (Black) stood worse
  EXPECT_TRUE(engine_accepts_draw(input));
  // Both scores 0 with unequal material: declined.
  DrawOfferInput level = Offer(3, 0);
  EXPECT_FALSE(engine_accepts_draw(level));
}

TEST(DrawOffer, TheEndgameDatabasesDecideWhereTheyReach) {
  // By score alone -500 would be accepted, so the refusals below show that the database result and
  // the count of legal moves come first.
  DrawOfferInput input = Offer(4, -500);
  input.endgame_covered = true;
  input.endgame_found = true;
  input.endgame_value = 0;
  EXPECT_TRUE(engine_accepts_draw(input));
  // The database value is still a draw, but with a single legal move the engine declines.
  input.legal_moves = 1;
  EXPECT_FALSE(engine_accepts_draw(input));
  input.legal_moves = 5;
  // A database value other than 0 is a decided game, and the offer is declined even though the
  // score still favours accepting.
  input.endgame_value = -29200;
  EXPECT_FALSE(engine_accepts_draw(input));
}

TEST(DrawOffer, TheEngineOffersEveryNinthMoveInsideTheDatabases) {
  // engine_offers_draw keeps its count in this variable from call to call, so the caller must pass
  // the same one throughout a game.
  int countdown = kDrawOfferInterval;
  int offers = 0;
  // Adds up the numbers of the moves with an offer instead of counting them, so offers on other
  // moves would normally show in the sum.
  for (int move = 1; move <= 18; ++move) offers += engine_offers_draw(countdown, true, false, 10) ? move : 0;
  EXPECT_EQ(offers, 9 + 18);
  EXPECT_FALSE(engine_offers_draw(countdown, false, false, 10));
  EXPECT_FALSE(engine_offers_draw(countdown, true, true, 10));     // not in the give-away game
  EXPECT_FALSE(engine_offers_draw(countdown, true, false, 29200));  // nor with a proven result
}

TEST(GameStatistics, TheHumanPlayingBlackWins) {
  GameStatistics stats;
  // The last argument tells whether the human plays White; here he is Black and wins.
  count_game(stats, GameOutcome::BlackWon, false);
  // Row 2 counts games, row 3 the human's wins and row 7 his games as Black. Each has its lasting
  // total ten places further on.
  for (const int row : {2, 3, 7}) {
    EXPECT_EQ(stats.game_stats[static_cast<std::size_t>(row)], 1u) << row;
    EXPECT_EQ(stats.game_stats[static_cast<std::size_t>(row + 10)], 1u) << row + 10;
  }
  EXPECT_EQ(stats.game_stats[4], 0u);
  count_game(stats, GameOutcome::Draw, true);
  EXPECT_EQ(stats.game_stats[5], 1u);
  EXPECT_EQ(stats.game_stats[6], 1u);
  // Clears the current column only. Row 12 keeps both games counted so far, the win and the draw.
  clear_statistics(stats);
  EXPECT_EQ(stats.game_stats[2], 0u);
  EXPECT_EQ(stats.game_stats[12], 2u);  // the total column stays

  Settings settings;
  store_statistics(stats, settings);
  // The settings number the totals from 0, so stats_total[0] holds row 12; reading them back must
  // restore the whole array.
  EXPECT_EQ(settings.stats_total[0], 2);
  EXPECT_EQ(statistics_from(settings).game_stats, stats.game_stats);
  const StatisticsWindow window = statistics_window(stats, InterfaceTexts());
  EXPECT_EQ(window.caption, "Statistic ");
  ASSERT_EQ(window.rows.size(), 6u);
  // The window lists rows 2 to 7 in order, so its index 5 is row 7, games as Black, with the one
  // game left in the total.
  EXPECT_EQ(window.rows[5].label, "You play Black");
  EXPECT_EQ(window.rows[5].total, 1u);
}

TEST(EndWindows, TextsAndCaptionsByCode) {
  const InterfaceTexts texts;
  struct Case {
    int code;
    const char* caption;
    const char* text;
  };
  const Case cases[] = {
      {1, " Draw... ", "It is Draw. Do You accept?"},
      {2, " Draw... ", " Draw... "},
      {117, "      It is Draw!", "A draw when the same position has occurred three times."},
      {118, "      It is Draw!", "      It is Draw!"},
      {119, "      It is Draw!", "A draw after 15 moves a piece not being captured or a man not being moved!"},
      {120, "    You offer Draw.", "A draw after 15 moves a piece notbeing captured and a man being moved!"},
      {122, "    You offer Draw.", "\nVelmora not accepts the draw."},
  };
  for (const Case& c : cases) {
    const DrawWindowContent content = draw_window_content(c.code, texts);
    EXPECT_EQ(content.caption, c.caption) << c.code;
    EXPECT_EQ(content.text, c.text) << c.code;
    // Code 1 alone is a question with two buttons; the other windows only inform.
    EXPECT_EQ(content.yes_no, c.code == 1) << c.code;
  }
  // The text of code 116 depends on the RuleDraw passed with it, which supplies the 30 moves and
  // the 4 pieces.
  const DrawWindowContent ending = draw_window_content(116, texts, RuleDraw{116, 30, 4});
  EXPECT_EQ(ending.text, "A draw after 30 moves a piece not being captured (4 pieces)");
  const DrawWindowContent russian = draw_window_content(1, InterfaceTexts(Language::Russian));
  EXPECT_EQ(russian.text, "Предлагаю ничью, Вы согласны?");
  EXPECT_EQ(russian.yes_text, "Да");
  EXPECT_EQ(russian.no_text, "Нет");
  EXPECT_EQ(win_window_content(false, texts).text, "Black has won !!!");
}

TEST(EndWindows, WhatTheAnswerMeans) {
  struct Case {
    int code;
    DrawWindowAnswer answer;
    bool agreed;
    bool drawn;
  };
  // Agreeing and recording are separate. Closing the question of code 1 counts as Yes. Code 117 is
  // a draw by rule, recorded without anyone agreeing, and code 122 reports a refusal, so it does
  // neither.
  const Case cases[] = {
      {1, DrawWindowAnswer::Yes, true, true},   {1, DrawWindowAnswer::No, false, false},
      {1, DrawWindowAnswer::Closed, true, true}, {2, DrawWindowAnswer::Ok, true, true},
      {117, DrawWindowAnswer::Ok, false, true}, {122, DrawWindowAnswer::Ok, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(draw_window_agrees(c.code, c.answer), c.agreed) << c.code;
    EXPECT_EQ(draw_window_records_draw(c.code, c.answer), c.drawn) << c.code;
  }
}

}  // namespace
}  // namespace velmora
