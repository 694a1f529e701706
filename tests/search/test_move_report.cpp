/*
 * Runs DecideMove on a small engine and checks what is made of its result: the assessment
 * sentence, the forecast, the best line and the line written to the game protocol.
 * ReportDecidedMove turns a decision into a MoveReport, ProtocolMoveOfDecision joins that report
 * with the recorded move, and protocol_move_line formats the outcome for ProtocolLog. The first
 * two tests look at single reports, with hand-made results where no search is needed. The last
 * plays a short game and reads the log back column by column, so it depends on the order of
 * deciding, recording and writing.
 */
#include "search/move_report.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "records/game_record.h"
#include "rules/move_generation.h"
#include "search/engine.h"
#include "shell/protocol_log.h"
#include "support/board_diagram.h"
#include "support/search_setup.h"
#include "support/temporary_folder.h"

namespace velmora {
namespace {

using testing::FromDiagram;
using testing::SmallEngine;

// White to move wins by force: c3-b4 leaves Black's man only losing moves.
const Position kForcedWin = FromDiagram(".\n.\n.\n..b.....\n.\nw.w.....\n");

// The searched value picks the wording and request.position supplies the moves. Each rfind with
// position 0 is a prefix test, so the number of moves after "win after " is left open.
TEST(MoveReport, AForcedWinNamesTheWinnerAndItsLineLeadsThere) {
  NullProtocol protocol;
  Engine engine(protocol, SmallEngine());
  engine.settings().report.notation = Notation::Chess;
  DecisionRequest request;
  request.position = kForcedWin;
  request.max_depth = 8;
  const DecisionResult result = DecideMove(engine, request);
  // Without a winning value the expected sentences below would not apply, so the test ends here
  // instead of failing on each of them.
  ASSERT_GT(result.value, 29800);
  const MoveReport report = ReportDecidedMove(engine, request, result, {.full_move = 7});
  EXPECT_EQ(report.assessment.rfind("White will have a win after ", 0), 0u) << report.assessment;
  ASSERT_GE(report.forecast.plies_filled(), 1);
  // A win is worth less than kInfinity by its distance in plies, so a line that leads to the win
  // cannot hold more plies than that difference.
  EXPECT_LE(report.forecast.plies_filled(), kInfinity - result.value);
  EXPECT_EQ(report.forecast.moves[0].text, "c3-b4");
  EXPECT_EQ(report.best_line.rfind("7.c3-b4 ", 0), 0u) << report.best_line;

  // With the human playing White it is his win; in the tournament model no line.
  const MoveReport human =
      ReportDecidedMove(engine, request, result, {.pairing = PlayingMode::PlayerComputer, .tournament = true});
  EXPECT_EQ(human.assessment.rfind("Forecast: You will have a win after ", 0), 0u) << human.assessment;
  EXPECT_EQ(human.best_line, "---");
}

TEST(MoveReport, ProtocolFiguresAndWhereTheForecastIsLeftOut) {
  // A result filled by hand as a book move would leave it: depth 100 stays, while the old seldepth
  // of 17 must come out as 0. A default DecisionResult counts as no depth reached.
  DecisionResult book;
  book.depth = 100;
  book.seldepth = 17;  // left over from an earlier search
  book.value = 5;
  book.nodes = 12;
  const EngineMoveFigures figures = ProtocolFigures(book);
  EXPECT_TRUE(figures.depth_reached);
  EXPECT_EQ(figures.depth, 100);
  EXPECT_EQ(figures.selective_depth, 0);
  EXPECT_FALSE(ProtocolFigures(DecisionResult{}).depth_reached);

  MoveReport report;
  report.full_move = 12;
  report.forecast.root_side = kBlack;
  // The line starts with Black at full move 12, so its first move gets two dots, "12..f6-e5".
  // White's reply opens the next full move and becomes "13.c3-d4".
  report.forecast.moves = {{0, 0, "f6-e5"}, {0, 0, "c3-d4"}};
  const ProtocolMove move{.full_move = 12, .side = kBlack, .move_text = "f6-e5 "};
  // The last argument is the side to move after the half-move. Black has just moved, hence kWhite.
  const ProtocolMove shown = ProtocolMoveOfDecision(move, book, report, PlayingMode::ComputerComputer, kWhite);
  ASSERT_TRUE(shown.forecast.has_value());
  EXPECT_EQ(*shown.forecast, (std::vector<std::string>{"12..f6-e5", "13.c3-d4"}));

  // The engine plays Black against the human: its own line, written with
  // the human to move, has no forecast; the human's reply carries it.
  const ProtocolMove engine_line = ProtocolMoveOfDecision(move, book, report, PlayingMode::PlayerComputer, kWhite);
  EXPECT_FALSE(engine_line.forecast);
  EXPECT_TRUE(engine_line.engine);
  // With Black, the engine's side, to move, the same report yields the forecast again. Between two
  // human players there is none.
  EXPECT_EQ(ProtocolForecast(report, PlayingMode::PlayerComputer, kBlack), shown.forecast);
  EXPECT_FALSE(ProtocolForecast(report, PlayingMode::PlayerPlayer, kBlack));
}

// Splits at each CR LF and drops whatever follows the last one. A final line without its
// terminator is therefore missing from the result and shows up as a wrong line count.
std::vector<std::string> ProtocolLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  for (std::size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", begin)) {
    lines.push_back(text.substr(begin, end - begin));
    begin = end + 2;
  }
  return lines;
}

// Fills with spaces on the left, so "7" at width 3 becomes two spaces and "7". The comparison
// comes before the subtraction because the sizes are unsigned; a text that is too long is returned
// whole.
std::string PaddedLeft(const std::string& text, std::size_t width) {
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// What the game controller does after each of the engine's half-moves:
// decide, record the move, then write its line with the side to move of
// the game at that moment.
struct PlayedHalfMove {
  int full_move = 0;
  int side = 0;
  std::string move_text{};
  DecisionResult result{};
  // Kept as text because the report it comes from lives for one pass of the loop only.
  std::string first_forecast_move{};
};

TEST(MoveReport, AGameProtocolHasOneFormattedLinePerHalfMove) {
  testing::TemporaryFolder folder;
  ProtocolLog log(folder.path());
  ASSERT_TRUE(log.Open());
  NullProtocol quiet;
  Engine engine(quiet, SmallEngine());
  engine.settings().report.notation = Notation::Chess;
  GameRecord record;
  // The game has its own tables, apart from those the engine searches in, so a search cannot
  // disturb the position being played.
  const std::unique_ptr<WorkerTables> game = WorkerTables::Create();
  reset_record(record, *game);

  constexpr int kHalfMoves = 6;
  std::vector<PlayedHalfMove> played;
  for (int half = 0; half < kHalfMoves; ++half) {
    // Number and side are read before record_half_move advances the record; afterwards they would
    // describe the opponent's turn.
    PlayedHalfMove move{record.npxoda, record.colxod};
    DecisionRequest request;
    request.position = game->position(kGamePly);
    request.side = move.side;
    request.max_depth = 4;
    move.result = DecideMove(engine, request);
    ASSERT_TRUE(move.result.has_move);
    const MoveReport report =
        ReportDecidedMove(engine, request, move.result, {.pairing = PlayingMode::ComputerComputer, .full_move = move.full_move});
    move.first_forecast_move = report.forecast.moves.at(0).text;

    // The decision names only squares, while record_half_move wants an index into the move list of
    // the game's own tables, so the list is generated here and searched. It counts from 1, and
    // chosen stays 0 if nothing matches. Of several records with the same two squares the last is
    // taken.
    GenerateMoveRecords(*game, kGamePly, move.side);
    int chosen = 0;
    for (int n = 1; n <= game->kvs(kGamePly); ++n)
      if (game->record(kGamePly, n).from() == move.result.from && game->record(kGamePly, n).to() == move.result.to)
        chosen = n;
    ASSERT_TRUE(record_half_move(record, *game, chosen, {.notation = Notation::Chess}, quiet));
    move.move_text = std::string(move_text_of(record, move.full_move, move.side));

    const ProtocolMove line{.full_move = move.full_move, .side = move.side, .move_text = move.move_text};
    // record.colxod has already passed to the other side here, which is the side to move that the
    // forecast rule expects.
    log.WriteLine(protocol_move_line(
        ProtocolMoveOfDecision(line, move.result, report, PlayingMode::ComputerComputer, record.colxod)));
    played.push_back(move);
  }

  // The log is still open at this point, so WriteLine must already have brought its text to the
  // file.
  const std::vector<std::string> lines = ProtocolLines(testing::ReadFile(folder / "protocol.vmr"));
  ASSERT_EQ(lines.size(), played.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const PlayedHalfMove& move = played[i];
    SCOPED_TRACE(line);
    // The columns below are cut at offsets up to 51, and substr throws when the offset lies beyond
    // the end.
    ASSERT_GT(line.size(), 52u);
    EXPECT_EQ(line.substr(0, 5), PaddedLeft(std::to_string(move.full_move), 3) + ". ");
    // White's moves in the first column, Black's seven places further right.
    const std::string expected_column = move.side == kWhite ? move.move_text + std::string(7, ' ')
                                                            : std::string(7, ' ') + move.move_text;
    EXPECT_EQ(line.substr(5, 13), expected_column);
    // The value is right-aligned in columns 18 to 25. Then come the depth limit of 4 and seldepth
    // in brackets, and the node count in 15 places up to column 50.
    EXPECT_EQ(line.substr(18, 8), PaddedLeft(std::to_string(move.result.value), 8));
    EXPECT_EQ(line.substr(26, 8), " (  4," + PaddedLeft(std::to_string(move.result.seldepth), 2));
    EXPECT_EQ(line.substr(34, 2), ") ");
    EXPECT_EQ(line.substr(36, 15), PaddedLeft(number_format(move.result.nodes), 15));
    // The forecast, from the move itself, numbered like the game.
    const std::string numbered = std::to_string(move.full_move) + (move.side == kWhite ? "." : "..");
    EXPECT_EQ(line.substr(51, 1 + numbered.size() + move.first_forecast_move.size()),
              " " + numbered + move.first_forecast_move);
    // The recorded move text carries one trailing space that the forecast text lacks.
    EXPECT_EQ(move.first_forecast_move + " ", move.move_text);
    EXPECT_EQ(line.substr(line.size() - 2), "  ");
  }
}

}  // namespace
}  // namespace velmora
