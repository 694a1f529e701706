// Whole games through the controller: the human's moves by drop and by
// clicks, the engine's answers at the ticks, undo, draw offers, the clocks
// of the tournament model, Go, Autocapture, mode switches, pondering and
// the ends of a game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/clock_control.h"
#include "control/controller_tick.h"
#include "control/engine_turn.h"
#include "control/game_end.h"
#include "control/human_move.h"
#include "control/mode_switch.h"
#include "control/move_input.h"
#include "control/playing_model.h"
#include "control/undo_repeat.h"
#include "support/game_session_setup.h"

namespace velmora {
namespace {

using testing::Pieces;
using testing::SessionHarness;
using testing::Sq;

// A legal move of the side to move whose piece has at least two moves, so
// that a click on the piece alone plays nothing. The games below open with
// a3-b4, whose answer at the harness's depth offers White no exchange.
std::pair<int, int> MoveOfAPieceWithChoices(GameSession& session) {
  const int count = session.GenerateGameMoves();
  for (int i = 1; i <= count; ++i) {
    const Move& move = session.tables().record(kGamePly, i);
    int from_here = 0;
    for (int j = 1; j <= count; ++j) from_here += session.tables().record(kGamePly, j).from() == move.from();
    if (from_here >= 2) return {move.from(), move.to()};
  }
  return {0, 0};
}

TEST(GameSession, PlayerComputerGameByDropAndByClicks) {
  SessionHarness h(PlayingMode::PlayerComputer);
  h->play.autocapture = false;
  EXPECT_FALSE(h->flags.engine_to_move);
  EXPECT_TRUE(h->flags.count_in_stats);

  // The human's first move, dragged.
  Drop(*h, Sq("a3"), Sq("b4"));
  EXPECT_EQ(h.MoveText(1, kWhite), "a3-b4 ");
  EXPECT_EQ(h->side_to_move(), kBlack);
  EXPECT_TRUE(h->flags.engine_to_move);
  EXPECT_TRUE(h->flags.clock_running);

  // The engine answers at the next tick, then thinks on the human's time.
  ControllerTick(*h);
  EXPECT_NE(h.MoveText(1, kBlack), " ");
  EXPECT_EQ(h->side_to_move(), kWhite);
  EXPECT_EQ(h->record().npxoda, 2);
  EXPECT_FALSE(h->display.board_locked);
  EXPECT_TRUE(h->flags.ponder_result_ready);  // the shallow ponder search ended by itself

  // The second move by two clicks: the tick plays it and the engine answers.
  const auto [from, to] = MoveOfAPieceWithChoices(*h);
  ASSERT_NE(from, 0);
  ClickSquare(*h, from);
  EXPECT_FALSE(h->flags.req_drop);
  ClickSquare(*h, to);
  ASSERT_TRUE(h->flags.req_drop);
  EXPECT_EQ(h->flags.drop_from, from);
  EXPECT_EQ(h->flags.drop_to, to);
  ControllerTick(*h);
  EXPECT_EQ(h->record().npxoda, 3);
  EXPECT_EQ(h.MoveText(2, kWhite).substr(0, 2), square_text(from, Notation::Chess));
  EXPECT_NE(h.MoveText(2, kBlack), " ");
  EXPECT_TRUE(h.protocol.Contains("  1. a3-b4 "));
}

// The protocol's lines of played half-moves ("  1. a3-b4 ..."), without
// the other lines the game writes.
std::vector<std::string> HalfMoveLines(const RecordingProtocol& protocol) {
  std::vector<std::string> lines;
  for (const std::string& line : protocol.lines()) {
    const std::size_t dot = line.find(". ");
    if (dot == 3 && line.find_first_not_of(" 0123456789") == dot) lines.push_back(line);
  }
  return lines;
}

// Against the human the engine's line carries its figures, and its
// forecast goes on the human's reply (the human is to move when the
// engine's own line is written); after the engine's move the label shows
// its assessment and the best line starts with that move.
TEST(GameSession, ProtocolLinesOfAPlayerComputerGame) {
  SessionHarness h(PlayingMode::PlayerComputer);
  h->play.autocapture = false;
  Drop(*h, Sq("a3"), Sq("b4"));
  ControllerTick(*h);
  const std::string engine_move = h.MoveText(1, kBlack);
  ASSERT_EQ(engine_move.size(), 6u);
  EXPECT_EQ(h->display.forecast_label.rfind("Forecast: ", 0), 0u) << h->display.forecast_label;
  EXPECT_EQ(h->display.best_line.rfind("1..." + engine_move, 0), 0u) << h->display.best_line;
  const auto [from, to] = MoveOfAPieceWithChoices(*h);
  DropOnBoard(*h, from, to);
  const std::string human_move = h.MoveText(2, kWhite);

  const std::vector<std::string> lines = HalfMoveLines(h.protocol);
  ASSERT_EQ(lines.size(), 3u);
  // The human's first move: nothing decided yet, so no forecast.
  EXPECT_EQ(lines[0], "  1. a3-b4        ");
  // The engine's answer in Black's column: value, depths and nodes only.
  EXPECT_EQ(lines[1].substr(0, 18), "  1.        " + engine_move);
  EXPECT_EQ(lines[1].find(" (  2,"), 26u) << lines[1];
  EXPECT_EQ(lines[1].size(), 51u) << lines[1];
  // The human's reply: the engine's forecast, numbered from its move.
  EXPECT_EQ(lines[2].rfind("  2. " + human_move + "       " + " 1.." + engine_move, 0), 0u) << lines[2];
  EXPECT_EQ(lines[2].substr(lines[2].size() - 2), "  ");
}

TEST(GameSession, UndoAfterTheEnginesReplyTakesBackBothHalfMoves) {
  SessionHarness h(PlayingMode::PlayerComputer);
  Drop(*h, Sq("a3"), Sq("b4"));
  ControllerTick(*h);
  ASSERT_EQ(h->record().npxoda, 2);
  UndoCommand(*h);
  EXPECT_FALSE(h->flags.count_in_stats);
  UndoRepeatTick(*h);
  EXPECT_EQ(h->record().npxoda, 1);
  EXPECT_EQ(h->side_to_move(), kWhite);
  EXPECT_TRUE(h->board().SameSquares(Position::Initial()));
  EXPECT_TRUE(h.protocol.Contains("---< move undo  "));
  EXPECT_FALSE(h->flags.engine_to_move);
  EXPECT_TRUE(h->menus.repeat_enabled);
  EXPECT_FALSE(h->menus.undo_enabled);

  // Repeat move replays the human's move from the record.
  RepeatCommand(*h);
  UndoRepeatTick(*h);
  EXPECT_EQ(h->side_to_move(), kBlack);
  EXPECT_EQ(h->board()[Sq("b4")], kWhiteMan);
}

TEST(GameSession, UndoDoesNothingInTheTournamentModel) {
  SessionHarness h(PlayingMode::PlayerComputer);
  ModelCommand(*h, GameModel::Tournament);
  EXPECT_FALSE(h->menus.undo_visible);
  Drop(*h, Sq("c3"), Sq("d4"));
  ControllerTick(*h);
  UndoCommand(*h);
  UndoRepeatTick(*h);
  EXPECT_EQ(h->record().npxoda, 2);
}

// Two full moves, so that a draw may be offered.
void PlayTwoMoves(SessionHarness& h) {
  h->play.autocapture = false;
  Drop(*h, Sq("a3"), Sq("b4"));
  ControllerTick(*h);
  const auto [from, to] = MoveOfAPieceWithChoices(*h);
  DropOnBoard(*h, from, to);
  ControllerTick(*h);
  ASSERT_EQ(h->record().npxoda, 3);
  ASSERT_EQ(h->side_to_move(), kWhite);
}

TEST(GameSession, DrawOfferAnsweredByTheScoreAndTheMaterial) {
  struct Case {
    int engine_score;  // from the engine's side (Black)
    bool accepted;
  };
  // All 24 pieces still stand: only a clearly worse engine accepts.
  for (const Case c : {Case{-150, true}, Case{-50, false}, Case{+50, false}}) {
    SessionHarness h(PlayingMode::PlayerComputer);
    PlayTwoMoves(h);
    h->engine().last_score = -c.engine_score;  // absolute: positive is good for White
    OfferDrawCommand(*h);
    ASSERT_TRUE(h->flags.req_draw_offer);
    ControllerTick(*h);
    ASSERT_FALSE(h.window.draw_windows.empty());
    const DrawWindowContent& shown = h.window.draw_windows.back();
    if (c.accepted) {
      EXPECT_EQ(shown.code, 2);
      EXPECT_EQ(shown.caption, " Draw... ");
      EXPECT_TRUE(h->flags.game_over);
      EXPECT_EQ(h->record().header.result, GameResult::Draw);
      EXPECT_EQ(h->stats.game_stats[5], 1u);  // draws
    } else {
      EXPECT_EQ(shown.code, 122);
      EXPECT_EQ(shown.text, "\nVelmora not accepts the draw.");
      EXPECT_FALSE(h->flags.game_over);
      EXPECT_EQ(h->record().header.result, GameResult::Unknown);
      EXPECT_FALSE(h->display.board_locked);
    }
  }
}

TEST(GameSession, DrawOfferIgnoredBeforeMoveThreeAndBetweenHumans) {
  SessionHarness h(PlayingMode::PlayerComputer);
  OfferDrawCommand(*h);
  EXPECT_FALSE(h->flags.req_draw_offer);
  SessionHarness players(PlayingMode::PlayerPlayer);
  players->record().npxoda = 5;
  OfferDrawCommand(*players);
  EXPECT_FALSE(players->flags.req_draw_offer);
}

TEST(GameSession, TournamentModelLosesOnTime) {
  struct Case {
    int loser;
    std::int64_t left;
    std::int64_t first_overrun;  // still playing at this many ms over
    const char* win_text;
  };
  for (const Case c : {Case{kBlack, 1000, 0, "Win: White has won !!!"}, Case{kWhite, 1000, 899, "Win: Black has won !!!"}}) {
    SessionHarness h(PlayingMode::PlayerComputer);
    ModelCommand(*h, GameModel::Tournament);
    h->play.autocapture = false;
    Drop(*h, Sq("c3"), Sq("d4"));  // the clocks run; Black to move
    if (c.loser == kWhite) ControllerTick(*h);  // the engine answers: White to move
    ASSERT_EQ(h->side_to_move(), c.loser);
    ClockTick(*h);
    h->clocks.RemainingOf(c.loser) = c.left;
    h.clock.Advance(c.left + c.first_overrun);
    ClockTick(*h);
    EXPECT_TRUE(h.window.win_windows.empty()) << c.loser;
    h.clock.Advance(1);
    ClockTick(*h);
    ASSERT_EQ(h.window.win_windows.size(), 1u);
    EXPECT_EQ(h.window.win_windows[0], c.win_text);
    EXPECT_TRUE(h->flags.game_over);
    EXPECT_TRUE(h->flags.setup_mode);  // the set-up command stops play
    EXPECT_EQ(h->clocks.white_remaining, 60000);
    EXPECT_EQ(h->clocks.black_remaining, 60000);
    EXPECT_EQ(h->stats.game_stats[2], 0u);  // an overrun game is not counted
  }
}

TEST(GameSession, UsualModelPlaysOnAfterTheTimeRanOut) {
  SessionHarness h(PlayingMode::PlayerComputer);
  h->play.autocapture = false;
  Drop(*h, Sq("c3"), Sq("d4"));
  ClockTick(*h);
  h->clocks.black_remaining = 100;
  h.clock.Advance(5000);
  ClockTick(*h);
  EXPECT_TRUE(h.window.black_clock.overrun);
  EXPECT_EQ(h.window.black_clock.seconds, "05");
  EXPECT_FALSE(h->flags.game_over);
  EXPECT_FALSE(h->flags.count_in_stats);
  EXPECT_TRUE(h->flags.engine_to_move);
}

TEST(GameSession, GoFromAPositionNoGameCanReachStartsANewGame) {
  Position thirteen = Position::Initial();
  thirteen[Sq("b4")] = kWhiteMan;
  Position crowning_row_man = Position::Initial();  // a white man on b8, where it would be a king
  crowning_row_man[Sq("a1")] = kEmpty;
  crowning_row_man[Sq("b8")] = kWhiteMan;
  for (const Position& position : {thirteen, crowning_row_man}) {
    SessionHarness h(PlayingMode::PlayerComputer);
    h.SetUp(position, kWhite);
    ASSERT_FALSE(h.window.messages.empty());
    EXPECT_EQ(h.window.messages.back(), "Velmora: Incorrect position!");
    EXPECT_TRUE(h->board().SameSquares(Position::Initial()));
    EXPECT_FALSE(h->flags.setup_mode);
    EXPECT_TRUE(h->flags.count_in_stats);
  }
}

TEST(GameSession, ComputerPlayerEngineOpensAtTheNextTick) {
  SessionHarness h(PlayingMode::ComputerPlayer);
  EXPECT_TRUE(h->flags.engine_to_move);
  ControllerTick(*h);
  EXPECT_NE(h.MoveText(1, kWhite), " ");
  EXPECT_EQ(h->side_to_move(), kBlack);
}

TEST(GameSession, AutocapturePlaysTheHumansOnlyCapture) {
  SessionHarness h(PlayingMode::PlayerComputer);
  // Black's only move a5-b4 leaves White one move: c3 takes b4.
  h.SetUp(Pieces({{"c3", kWhiteMan}, {"a5", kBlackMan}}), kBlack);
  ASSERT_TRUE(h->flags.engine_to_move);
  ControllerTick(*h);  // the engine's only move, then the human's only capture
  EXPECT_EQ(h.MoveText(1, kBlack), "a5-b4 ");
  EXPECT_EQ(h.MoveText(2, kWhite), "c3:a5 ");
  EXPECT_TRUE(h->flags.game_over);  // Black has nothing left
  ASSERT_EQ(h.window.win_windows.size(), 1u);
  EXPECT_EQ(h.window.win_windows[0], "Win: White has won !!!");
  EXPECT_EQ(h->record().header.result, GameResult::WhiteWon);
}

TEST(GameSession, UndoAfterTheEndOfTheGamePlaysOn) {
  SessionHarness h(PlayingMode::PlayerComputer);
  h->play.autocapture = false;
  h.SetUp(Pieces({{"c3", kWhiteMan}, {"a5", kBlackMan}}), kBlack);
  ControllerTick(*h);  // a5-b4
  ASSERT_TRUE(DropOnBoard(*h, Sq("c3"), Sq("a5")));
  ASSERT_EQ(h->record().header.result, GameResult::WhiteWon);
  UndoCommand(*h);
  UndoRepeatTick(*h);
  EXPECT_FALSE(h->flags.game_over);
  EXPECT_EQ(h->record().header.result, GameResult::Unknown);
  EXPECT_EQ(h->side_to_move(), kWhite);
  EXPECT_EQ(h->board()[Sq("b4")], kBlackMan);
  EXPECT_FALSE(h->last_report);  // the forecast of a move taken back is gone
}

TEST(GameSession, RepetitionDrawsTheGame) {
  SessionHarness h(PlayingMode::PlayerPlayer);
  // Kings to and fro while the men stand: the third occurrence draws.
  h.SetUp(Pieces({{"c1", kWhiteKing}, {"e1", kWhiteMan}, {"g1", kWhiteMan}, {"h2", kWhiteMan},
                  {"h8", kBlackKing}, {"b8", kBlackMan}, {"d8", kBlackMan}, {"a7", kBlackMan}}),
          kWhite);
  const char* cycle[][2] = {{"c1", "d2"}, {"h8", "g7"}, {"d2", "c1"}, {"g7", "h8"}};
  for (int round = 0; round < 2; ++round) {
    for (const auto& move : cycle) {
      ASSERT_FALSE(h->flags.game_over);
      ASSERT_TRUE(DropOnBoard(*h, Sq(move[0]), Sq(move[1]))) << move[0] << "-" << move[1];
    }
  }
  EXPECT_TRUE(h->flags.game_over);
  ASSERT_EQ(h.window.draw_windows.size(), 1u);
  EXPECT_EQ(h.window.draw_windows[0].code, 117);
  EXPECT_EQ(h.window.draw_windows[0].text, "A draw when the same position has occurred three times.");
  EXPECT_EQ(h.window.draw_windows[0].caption, "      It is Draw!");
  EXPECT_EQ(h->record().header.result, GameResult::Draw);
  EXPECT_FALSE(h->flags.clock_running);
}

TEST(GameSession, SwitchingToPlayerComputerHandsBlackToTheEngineAtOnce) {
  SessionHarness h(PlayingMode::PlayerPlayer);
  DropOnBoard(*h, Sq("c3"), Sq("d4"));
  ModeCommand(*h, PlayingMode::PlayerComputer);
  ControllerTick(*h);  // the switch, then the engine's move for Black
  EXPECT_NE(h.MoveText(1, kBlack), " ");
  EXPECT_TRUE(h.protocol.Contains(" F5 from user!"));
  EXPECT_TRUE(h.protocol.Contains("White - You; Black - Velmora"));

  SessionHarness waiting(PlayingMode::PlayerPlayer);
  ModeCommand(*waiting, PlayingMode::PlayerComputer);
  ControllerTick(*waiting);
  EXPECT_FALSE(waiting->flags.engine_to_move);
  EXPECT_EQ(waiting->record().npxoda, 1);
}

TEST(GameSession, ResignAsksFirstThenLosesForTheSideToMoveInPlayerPlayer) {
  SessionHarness h(PlayingMode::PlayerPlayer);
  h.window.yes_no_answers = {false, true};
  ResignCommand(*h);  // "No": play goes on
  EXPECT_TRUE(h.window.win_windows.empty());
  EXPECT_FALSE(h->flags.game_over);
  ResignCommand(*h);
  ASSERT_EQ(h.window.win_windows.size(), 1u);
  EXPECT_EQ(h.window.win_windows[0], "Win: Black has won !!!");
  EXPECT_EQ(h->record().header.result, GameResult::BlackWon);
  EXPECT_EQ(h->stats.game_stats[2], 0u);
}

TEST(GameSession, OnlyGamesAgainstTheEngineFromTheStartAreCounted) {
  SessionHarness counted(PlayingMode::PlayerComputer);
  counted.window.yes_no_answers = {true};
  ResignCommand(*counted);
  const auto& stats = counted->stats.game_stats;
  EXPECT_EQ(stats[2], 1u);   // games
  EXPECT_EQ(stats[4], 1u);   // engine wins
  EXPECT_EQ(stats[6], 1u);   // you played White
  EXPECT_EQ(stats[12], 1u);  // and in the total column
  EXPECT_EQ(stats[14], 1u);

  SessionHarness set_up(PlayingMode::PlayerComputer);
  set_up.SetUp(Pieces({{"c3", kWhiteMan}, {"e3", kWhiteMan}, {"f6", kBlackMan}}), kWhite);
  EXPECT_FALSE(set_up->flags.count_in_stats);
  set_up.window.yes_no_answers = {true};
  ResignCommand(*set_up);
  EXPECT_EQ(set_up->stats.game_stats[2], 0u);
}

TEST(GameSession, EveryModePlaysAGameToItsEnd) {
  for (const PlayingMode mode : {PlayingMode::PlayerComputer, PlayingMode::ComputerPlayer, PlayingMode::PlayerPlayer,
                                 PlayingMode::ComputerComputer}) {
    SessionHarness h(mode, 1);
    for (int step = 0; step < 2000 && !h->flags.game_over; ++step) {
      if (!h->engine_plays(h->side_to_move())) {
        // The human plays the first move of his list.
        ASSERT_GT(h->GenerateGameMoves(), 0);
        const Move& move = h->tables().record(kGamePly, 1);
        DropOnBoard(*h, move.from(), move.to());
      }
      ControllerTick(*h);
      UndoRepeatTick(*h);
    }
    EXPECT_TRUE(h->flags.game_over) << static_cast<int>(mode);
    EXPECT_NE(h->record().header.result, GameResult::Unknown) << static_cast<int>(mode);
  }
}

// A ponder search under way when the human moves: the predicted move
// turns it into the engine's real search, any other stops it.
TEST(GameSession, PonderingHitAndMiss) {
  for (const bool play_predicted : {true, false}) {
    SessionHarness h(PlayingMode::PlayerComputer, 0);
    h->play.autocapture = false;
    h->time.game_clock_mode = false;
    h->time.time_for_move_ms = 200;
    Drop(*h, Sq("a3"), Sq("b4"));
    bool moved = false;
    h.window.on_pump = [&] {
      if (moved || !h->flags.pondering_now) return;
      moved = true;
      const int count = h->GenerateGameMoves();
      for (int i = 1; i <= count; ++i) {
        MakeMoveRecord(h->tables(), kGamePly, i);
        const bool predicted = h->tables().position(kGamePly + 1).SameSquares(h->ponder_position);
        if (predicted != play_predicted) continue;
        const Move move = h->tables().record(kGamePly, i);
        DropOnBoard(*h, move.from(), move.to());
        return;
      }
      ADD_FAILURE() << "no move to play among " << count;
      h->engine().RequestStop();
    };
    ControllerTick(*h);  // the engine's reply, then pondering until the human moves
    ASSERT_TRUE(moved);
    if (play_predicted) {
      // The ponder search went on as the engine's search and its move is made.
      EXPECT_EQ(h->record().npxoda, 3) << "hit";
      EXPECT_NE(h.MoveText(2, kBlack), " ");
      EXPECT_FALSE(h->flags.ponder_miss);
    } else {
      EXPECT_TRUE(h->flags.ponder_miss);
      EXPECT_TRUE(h->flags.engine_to_move);
      EXPECT_EQ(h.MoveText(2, kBlack), " ");
      // The next ponder search is stopped at once, as by a user's Stop.
      h.window.on_pump = [&] {
        if (h->flags.pondering_now) h->engine().RequestStop();
      };
      ControllerTick(*h);
      EXPECT_NE(h.MoveText(2, kBlack), " ") << "the engine starts afresh";
    }
    EXPECT_FALSE(h->flags.engine_thinking);
  }
}

// An engine inside its endgame databases offers a draw every ninth move;
// in Computer - Computer the offer counts as accepted.
class EverythingCovered final : public EndgameDatabases {
 public:
  bool InScope8(const WorkerTables&, int) const override { return true; }
};

TEST(GameSession, EngineOffersADrawInTheEndgameDatabases) {
  SessionHarness h(PlayingMode::ComputerComputer, 1);
  EverythingCovered endgames;
  h->engine().SetEndgameDatabases(&endgames);
  for (int tick = 0; tick < 40 && !h->flags.game_over; ++tick) ControllerTick(*h);
  h->engine().SetEndgameDatabases(nullptr);
  ASSERT_TRUE(h->flags.game_over);
  ASSERT_FALSE(h.window.draw_windows.empty());
  EXPECT_EQ(h.window.draw_windows.back().code, 2);
  // The ninth engine move was White's fifth.
  EXPECT_EQ(h->record().npxoda, 5);
  EXPECT_EQ(h->side_to_move(), kBlack);
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

using testing::SessionHarness;

TEST(GameSessionSettings, ReadSettingsTakeEffectAndAreWrittenBack) {
  SessionHarness h(PlayingMode::PlayerComputer);
  Settings read = default_settings(ScreenSize{});
  read.velm_vs_you = true;
  read.you_vs_velm = false;
  read.model_of_game = GameModel::Analytic;
  read.time_for_move = 3000;
  read.play_easy = true;
  read.play_hard = false;
  read.chess_note = false;
  read.autocapture = false;
  read.stats[0] = 7;
  h->ApplySettings(read);
  EXPECT_EQ(h->flags.mode, PlayingMode::ComputerPlayer);
  EXPECT_FALSE(h->time.game_clock_mode);  // the analytic model thinks a time per move
  EXPECT_EQ(h->time.time_for_move_ms, 3000);
  EXPECT_EQ(h->engine().level(), Level::Easy);
  EXPECT_EQ(h->play.notation, Notation::Numeric);
  EXPECT_EQ(h->stats.game_stats[2], 7u);

  h->stats.game_stats[2] = 8;
  const Settings written = h->current_settings();
  EXPECT_TRUE(written.velm_vs_you);
  EXPECT_FALSE(written.you_vs_velm);
  EXPECT_TRUE(written.play_easy);
  EXPECT_FALSE(written.autocapture);
  EXPECT_EQ(written.time_for_move, 3000);
  EXPECT_EQ(written.stats[0], 8);
}

TEST(GameSessionSettings, SetTimeDialogChangesTheClocksAndTheCaption) {
  SessionHarness h(PlayingMode::PlayerComputer);
  SetTimeFields fields = open_set_time_dialog(h->time);
  fields.first_moves = 0;
  fields.first_minutes = 5;
  ConfirmSetTime(*h, fields);
  EXPECT_EQ(h->clocks.white_remaining, 300000);
  EXPECT_TRUE(h.protocol.Contains("Time for game: 5 minutes."));
  ASSERT_FALSE(h.window.captions.empty());
  EXPECT_NE(h.window.captions.back().find("Time for game 05:00"), std::string::npos) << h.window.captions.back();
}

}  // namespace
}  // namespace velmora
