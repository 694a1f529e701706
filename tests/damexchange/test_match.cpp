// The match's referee, openings and figures.
#include <gtest/gtest.h>

#include <cmath>

#include "damexchange/game_end_claims.h"
#include "damexchange/match_statistics.h"
#include "damexchange/opening_files.h"
#include "endgame/egdb_generation.h"
#include "damexchange/refereed_game.h"
#include "records/notation.h"
#include "support/endgame_probing.h"
#include "support/temporary_folder.h"

namespace velmora::dxp {
namespace {

const std::array<std::string, 2> kNames = {"A", "B"};

// The figures below were worked out by hand from the published formulas:
// a sample's mean m and variance v, the interval m +- 1.96 sqrt(v / n)
// turned into Elo by -400 log10(1/s - 1), and the ratio
// n (s1 - s0) (2m - s0 - s1) / (2v) with empty pair counts as 0.001.
TEST(DxpMatchStatistics, EloIntervalsFromGamesAndFromPairs) {
  // 3 wins, 4 draws, 1 loss: m = 5/8, v = 0.171875.
  const EloEstimate games = estimate_elo(MatchScore{3, 4, 1});
  EXPECT_EQ(games.kind, EloEstimate::Kind::Interval);
  EXPECT_NEAR(games.elo, 88.74, 0.01);
  EXPECT_NEAR(games.lower, -73.46, 0.01);
  EXPECT_NEAR(games.upper, 307.08, 0.01);
  // Pairs 0-1-2-1-0: m = 0.5, v = 0.03125, interval [0.3268, 0.6732].
  const EloEstimate even = estimate_elo(PairScore{{0, 1, 2, 1, 0}});
  EXPECT_NEAR(even.elo, 0, 1e-9);
  EXPECT_NEAR(even.lower, -125.57, 0.01);
  EXPECT_NEAR(even.upper, 125.57, 0.01);
  const EloEstimate ahead = estimate_elo(PairScore{{0, 1, 1, 3, 1}});
  EXPECT_NEAR(ahead.elo, 120.41, 0.01);
  EXPECT_NEAR(ahead.lower, -15.25, 0.01);
  EXPECT_NEAR(ahead.upper, 308.61, 0.01);
  EXPECT_EQ(elo_text(ahead), "120.4 95% [-15.2, 308.6]");
}

TEST(DxpMatchStatistics, AOneSidedResultGivesABoundNotAPoint) {
  // 30-0-0: a score p with p^30 = 0.05 is the 95% bound.
  const EloEstimate sweep = estimate_elo(MatchScore{30, 0, 0});
  EXPECT_EQ(sweep.kind, EloEstimate::Kind::AtLeast);
  EXPECT_EQ(elo_text(sweep), "> 391.5 95%");
  EXPECT_EQ(elo_text(estimate_elo(MatchScore{0, 0, 30})), "< -391.5 95%");
  EXPECT_EQ(elo_text(estimate_elo(PairScore{{0, 0, 0, 0, 15}})).substr(0, 2), "> ");
  // One draw among wins: the upper side is open.
  EXPECT_EQ(elo_text(estimate_elo(MatchScore{29, 1, 0})).find("inf]") != std::string::npos, true);
  EXPECT_EQ(elo_text(estimate_elo(MatchScore{})), "- (no games)");
}

TEST(DxpMatchStatistics, SprtOnPairs) {
  struct Case {
    PairScore pairs;
    double llr;
    SprtVerdict verdict;
  };
  const Case cases[] = {
      {{{0, 1, 1, 3, 1}}, 0.2474, SprtVerdict::Continue},
      {{{1, 2, 3, 2, 1}}, -0.0112, SprtVerdict::Continue},
      // The most one-sided matches end the test at once.
      {{{0, 0, 0, 0, 15}}, 851.17, SprtVerdict::AcceptH1},
      {{{15, 0, 0, 0, 0}}, -876.02, SprtVerdict::AcceptH0},
  };
  for (const Case& c : cases) {
    const SprtResult result = sprt(c.pairs, 0, 10);
    EXPECT_NEAR(result.llr, c.llr, 0.01) << c.pairs.text();
    EXPECT_EQ(result.verdict, c.verdict) << c.pairs.text();
  }
  const SprtResult none = sprt(PairScore{}, 0, 10);
  EXPECT_EQ(none.verdict, SprtVerdict::Continue);
  EXPECT_NEAR(none.upper_bound, 2.944, 0.001);
  EXPECT_NEAR(none.lower_bound, -2.944, 0.001);
  PairScore counted;
  counted.Add(1, 0.5);
  counted.Add(0, 0);
  counted.Add(0.5, 0.5);
  EXPECT_EQ(counted.text(), "1-0-1-1-0");
}

TEST(DxpMatch, OpeningsAreBalancedAndReadFromMovesOrFen) {
  const std::vector<Opening> openings = built_in_openings();
  ASSERT_GT(openings.size(), 10u);
  for (const Opening& opening : openings) {
    EXPECT_EQ(opening.side_to_move, kBlack);
    EXPECT_EQ(opening.position.CountPieces(kWhite), opening.position.CountPieces(kBlack));
  }
  Opening read;
  std::string error;
  // 18x11 takes the man on 15 and 8x15 takes the one now on 11. That leaves 18 and 11 empty, a
  // black man on 15 and each side one man short.
  ASSERT_TRUE(read_opening("1. 22-18 11-15 2. 18x11 8x15", read, error)) << error;
  EXPECT_EQ(read.side_to_move, kWhite);
  EXPECT_EQ(read.position[square_from_number(18)], kEmpty);
  EXPECT_EQ(read.position[square_from_number(11)], kEmpty);
  EXPECT_EQ(read.position[square_from_number(15)], kBlackMan);
  EXPECT_EQ(read.position.CountPieces(kWhite), 11);
  // From 22 a white man can step only to 17 or 18.
  EXPECT_FALSE(read_opening("22-19", read, error));
  EXPECT_FALSE(read_opening("22-18 11-15 24-19", read, error));  // the capture 18x11 is compulsory
  EXPECT_FALSE(read_opening("W:W99:B1", read, error));
  // In a FEN the first letter sets the side to move, here Black.
  ASSERT_TRUE(read_opening("B:W18:B14", read, error)) << error;
  EXPECT_EQ(read.side_to_move, kBlack);
}

TEST(DxpMatch, OpeningFilesHoldPdnGamesOrOneOpeningALine) {
  const OpeningsRead pdn = read_openings_text(
      "[Event \"x\"]\n[FEN \"W:W21,22:B9,10\"]\n\n1. 22-18 {a comment} 10-14 (10-15 2. 21-17) *\n\n"
      "[Event \"y\"]\n1.22-18 11-15 2.18x11 8x15 1/2-1/2\n");
  ASSERT_TRUE(pdn.ok) << pdn.error;
  ASSERT_EQ(pdn.openings.size(), 2u);
  EXPECT_EQ(pdn.openings[0].side_to_move, kWhite);
  EXPECT_EQ(pdn.openings[0].position[square_from_number(18)], kWhiteMan);
  EXPECT_EQ(pdn.openings[0].position[square_from_number(14)], kBlackMan);
  EXPECT_EQ(pdn.openings[1].position.CountPieces(kWhite), 11);
  const OpeningsRead lines = read_openings_text("# two\nW:W21:B9\r\n\n22-18 11-15\n");
  ASSERT_TRUE(lines.ok) << lines.error;
  EXPECT_EQ(lines.openings.size(), 2u);
  EXPECT_EQ(read_openings_text("22-18\n22-19\n").error, "line 2: not a legal move: 22-19");
  EXPECT_EQ(read_openings_text("[Event \"x\"]\n1. 22-18 22-19 *\n").error, "game 1: not a legal move: 22-19");
  EXPECT_EQ(read_openings_text("# nothing\n").error, "no opening in it");

  // The seed decides the order, the same every time.
  std::vector<Opening> first = built_in_openings(), again = first, other = first;
  shuffle_openings(first, 7);
  shuffle_openings(again, 7);
  shuffle_openings(other, 8);
  const auto texts = [](const std::vector<Opening>& openings) {
    std::vector<std::string> t;
    for (const Opening& o : openings) t.push_back(o.text);
    return t;
  };
  EXPECT_EQ(texts(first), texts(again));
  EXPECT_NE(texts(first), texts(other));
  EXPECT_NE(texts(first), texts(built_in_openings()));
}

const std::string kAccept = "A" + padded_name("x") + "0";

Opening OpeningAt(std::string_view fen) {
  Opening opening;
  std::string error;
  EXPECT_TRUE(read_opening(fen, opening, error)) << error;
  return opening;
}

// A referee with both engines' acceptance in at time 0.
struct RefereeFixture {
  explicit RefereeFixture(const Opening& opening = Opening{}, int white_engine = 0, RefereeSettings settings = {})
      : game(opening, white_engine, kNames, settings, prover) {
    requests = game.Start(0);
    game.FromEngine(0, kAccept, 0);
    game.FromEngine(1, kAccept, 0);
  }
  GameEndProver prover;
  RefereedGame game;
  std::vector<Outgoing> requests;
};

TEST(DxpReferee, PassesLegalMovesOnAndALegalMoveOnlyInTurn) {
  RefereeFixture f(Opening{}, 1);  // B plays White
  ASSERT_EQ(f.requests.size(), 2u);
  EXPECT_EQ(f.requests[0].message.substr(35, 1), "Z");  // A plays Black
  EXPECT_EQ(f.requests[1].message.substr(35, 1), "W");
  EXPECT_EQ(f.requests[1].message.substr(42, 2), "BW");
  const std::vector<Outgoing> passed = f.game.FromEngine(1, "M00012217" "00", 10);
  ASSERT_EQ(passed.size(), 1u);
  EXPECT_EQ(passed[0].engine, 0);
  EXPECT_EQ(passed[0].message, "M00012217" "00");
  EXPECT_FALSE(f.game.finished());
  f.game.FromEngine(0, "M00010918" "00", 20);
  EXPECT_EQ(f.game.result(), RefereeResult::WhiteWins);
  EXPECT_EQ(f.game.how(), "A wrong move 9-18");
  EXPECT_EQ(f.game.points_of(1), 1.0);
  EXPECT_NE(f.game.Pdn("m", 1).find("1. 22-17 {A wrong move 9-18} 1-0"), std::string::npos);

  RefereeFixture out_of_turn(Opening{}, 1);
  out_of_turn.game.FromEngine(0, "M00010914" "00", 10);
  EXPECT_EQ(out_of_turn.game.result(), RefereeResult::WhiteWins);
  EXPECT_EQ(out_of_turn.game.how(), "A moved out of turn");
}

TEST(DxpReferee, AClaimTheGameDoesNotProveLosesForTheClaimant) {
  struct Case {
    std::string claim;
    RefereeResult result;
    std::string how;
  };
  // A plays White from the start; B claims at once.
  const Case cases[] = {
      {"E30", RefereeResult::WhiteWins, "B lost: Black claimed a win the position does not prove (not decided)"},
      {"E20", RefereeResult::WhiteWins, "B lost: Black claimed a draw the position does not prove (not decided)"},
      {"E00", RefereeResult::WhiteWins, "B lost: Black ended the game without a result"},
      {"E10", RefereeResult::WhiteWins, "B resigned"},
  };
  for (const Case& c : cases) {
    RefereeFixture f;
    f.game.FromEngine(1, c.claim, 5);
    EXPECT_EQ(f.game.result(), c.result) << c.claim;
    EXPECT_EQ(f.game.how(), c.how) << c.claim;
    EXPECT_TRUE(f.game.end_heard(1));
    EXPECT_FALSE(f.game.end_heard(0));
  }
  // Before its acceptance what an engine sends belongs to the game before:
  // its GAMEEND, or a move it made while that game's end was on its way.
  GameEndProver prover;
  RefereedGame early(Opening{}, 0, kNames, {}, prover);
  early.Start(0);
  early.FromEngine(1, "E30", 1);
  EXPECT_TRUE(early.FromEngine(0, "M00012217" "00", 2).empty());
  EXPECT_TRUE(early.FromEngine(1, "M00xx", 3).empty());
  EXPECT_FALSE(early.finished());
}

TEST(DxpReferee, AProvenClaimAndARuleDrawEndTheGame) {
  // The white king on 29 takes the black one on 22 across the long diagonal:
  // after it Black has no piece and White's claim is proven.
  RefereeFixture win(OpeningAt("W:WK29:BK22"));
  win.game.FromEngine(0, "M0001" "29" "18" "01" "22", 5);
  EXPECT_EQ(win.game.result(), RefereeResult::WhiteWins);
  EXPECT_EQ(win.game.how(), "no move left");
  // Two kings stepping to and fro: the third time the position stands the
  // referee ends the game, and a late claim changes nothing.
  RefereeFixture shuffle(OpeningAt("W:WK30:BK3"));
  const std::array<std::string, 4> cycle = {"M00003026" "00", "M00000307" "00", "M00002630" "00", "M00000703" "00"};
  for (int half_move = 0; half_move < 8; ++half_move)
    shuffle.game.FromEngine(half_move % 2, cycle[static_cast<std::size_t>(half_move % 4)], 10 * half_move);
  EXPECT_EQ(shuffle.game.result(), RefereeResult::Draw);
  EXPECT_EQ(shuffle.game.how(), "draw by rule: threefold repetition");
  shuffle.game.FromEngine(0, "E30", 100);
  EXPECT_EQ(shuffle.game.result(), RefereeResult::Draw);
  EXPECT_TRUE(shuffle.game.end_heard(0));
}

TEST(DxpReferee, AdjudicatesByTheDatabasesAndAfterTheHalfMovesAllowed) {
  testing::TemporaryFolder folder;
  GenerationOptions generation;
  generation.folder = folder.path();
  generation.max_pieces = 2;
  ASSERT_TRUE(GenerateEndgameDatabase(generation).ok);
  NullProtocol protocol;
  EndgameOpening opening = testing::OpenTestDatabases(folder.path(), protocol);
  GameEndProver prover(opening.databases.get());
  RefereeSettings settings;
  settings.adjudicate_by_databases = true;
  RefereedGame game(OpeningAt("B:WK29:BK22"), 0, kNames, settings, prover);
  game.Start(0);
  EXPECT_EQ(game.result(), RefereeResult::BlackWins);
  EXPECT_EQ(game.how(), "adjudicated by the endgame databases: a win for Black");

  RefereeSettings short_games;
  short_games.draw_after_half_moves = 2;
  RefereeFixture f(Opening{}, 0, short_games);
  f.game.FromEngine(0, "M00002217" "00", 1);
  EXPECT_FALSE(f.game.finished());
  f.game.FromEngine(1, "M00000914" "00", 2);
  EXPECT_EQ(f.game.result(), RefereeResult::Draw);
  EXPECT_EQ(f.game.how(), "adjudicated a draw after 2 half-moves");
}

TEST(DxpReferee, EachMoveIsTimedAgainstTheEnginesClock) {
  RefereeSettings settings;
  settings.time_margin_ms = 50;
  settings.clocks[0].movetime_ms = 100;                       // A: 100 ms a move
  settings.clocks[1] = TimeControl{1000, 500, 0, 0};          // B: 1 s + 0.5 s a move
  RefereeFixture f(Opening{}, 0, settings);
  f.game.FromEngine(0, "M00002217" "00", 150);                // within the margin
  f.game.FromEngine(1, "M00010914" "00", 150 + 1400);         // 1.4 s of 1 s: over
  EXPECT_EQ(f.game.result(), RefereeResult::WhiteWins);
  EXPECT_EQ(f.game.how(), "B lost on time: its clock ran out (0.400 s over)");

  RefereeFixture slow(Opening{}, 0, settings);
  slow.game.FromEngine(0, "M00002217" "00", 200);
  EXPECT_EQ(slow.game.how(), "A lost on time: 0.200 s for a move of 0.100 s");

  // The increment carries B through: 1 s - 0.9 s + 0.5 s leaves 0.6 s.
  RefereeFixture carried(Opening{}, 0, settings);
  carried.game.FromEngine(0, "M00002217" "00", 100);
  carried.game.FromEngine(1, "M00010914" "00", 1000);
  carried.game.FromEngine(0, "M00002318" "00", 1100);
  carried.game.CheckTime(1100 + 600);
  EXPECT_FALSE(carried.game.finished());
  carried.game.CheckTime(1100 + 651);
  EXPECT_EQ(carried.game.how(), "B lost on time: no move after 0.651 s");

  // An engine silent from the start never accepts.
  GameEndProver prover;
  RefereedGame silent(Opening{}, 0, kNames, settings, prover);
  silent.Start(0);
  silent.FromEngine(0, kAccept, 5);
  silent.CheckTime(settings.accept_limit_ms + 1);
  EXPECT_EQ(silent.how(), "B did not accept the game within 10.000 s");
}

TEST(DxpReferee, AMalformedAcceptanceFailsTheGameAndTheEndIsAnnouncedToBoth) {
  GameEndProver prover;
  RefereedGame game(Opening{}, 0, kNames, {}, prover);
  game.Start(0);
  game.FromEngine(0, kAccept, 1);
  game.FromEngine(1, "A" + padded_name("x") + "0\r\n", 2);
  EXPECT_EQ(game.result(), RefereeResult::WhiteWins);
  EXPECT_EQ(game.how().rfind("B sent a malformed game acceptance (", 0), 0u) << game.how();
  const std::vector<Outgoing> ends = game.EndMessages();
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(ends[0].message, "E10");  // to the winner: its opponent lost
  EXPECT_EQ(ends[1].message, "E30");
  game.FromEngine(1, "E00", 3);
  EXPECT_TRUE(game.end_heard(1));

  RefereedGame interrupted(Opening{}, 0, kNames, {}, prover);
  interrupted.Start(0);
  interrupted.Interrupt("the match was stopped");
  EXPECT_TRUE(interrupted.finished());
  const std::string pdn = interrupted.Pdn("m", 3);
  EXPECT_NE(pdn.find("[Result \"*\"]"), std::string::npos) << pdn;
  EXPECT_NE(pdn.find("{interrupted: the match was stopped} *"), std::string::npos) << pdn;
  EXPECT_EQ(interrupted.EndMessages()[0].message, "E00");
}

}  // namespace
}  // namespace velmora::dxp
