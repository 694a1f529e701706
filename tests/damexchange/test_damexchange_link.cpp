// The DamExchange game flow, headless: bytes in through Received(), bytes
// out through a recording wire, the game through a real session.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "control/controller_tick.h"
#include "damexchange/damexchange_link.h"
#include "endgame/egdb_generation.h"
#include "support/endgame_probing.h"
#include "support/game_session_setup.h"
#include "support/temporary_folder.h"

namespace velmora::dxp {
namespace {

using testing::SessionHarness;

const std::string kOwnName = padded_name(kProgramName);
const std::string kNul(1, '\0');

struct Wire final : Transport {
  std::string sent;
  bool closed = false;
  void Send(std::string_view bytes) override { sent += bytes; }
  void Close() override { closed = true; }
  std::string Take() { return std::exchange(sent, {}); }
};

struct RecordingLinkDisplay final : LinkDisplay {
  std::vector<std::string> entries;
  std::vector<std::string> captions;
  void AddLogEntry(std::string_view entry) override { entries.emplace_back(entry); }
  void SetCaption(std::string_view caption) override { captions.emplace_back(caption); }
  bool Logged(const std::string& entry) const { return std::find(entries.begin(), entries.end(), entry) != entries.end(); }
};

// Whether the main window's caption was ever set to `caption`.
bool Captioned(const testing::RecordingWindow& window, const std::string& caption) {
  return std::find(window.captions.begin(), window.captions.end(), caption) != window.captions.end();
}

std::string Request(char colour, const std::string& start = "A") {
  return "R01" + padded_name("Peer") + colour + "010000" + start;
}

// One side of a link over a recording wire, its session in a mode where
// nothing moves before a game is agreed.
struct LinkHarness {
  SessionHarness game;
  RecordingLinkDisplay display;
  Wire wire;
  DamExchangeLink link{*game, display};
  std::vector<FinishedGame> finished;

  explicit LinkHarness(int fixed_depth = 2) : game(PlayingMode::PlayerPlayer, fixed_depth) {
    link.on_game_finished = [this](const FinishedGame& result) { finished.push_back(result); };
  }
  void Listen() { link.Connected(wire, LinkSide::Listening, "127.0.0.1", kDefaultPort); }
  void Dial() {
    ASSERT_TRUE(link.BeginConnect("127.0.0.1", kDefaultPort));
    link.Connected(wire, LinkSide::Connecting, "127.0.0.1", kDefaultPort);
  }
  GameSession& session() { return *game; }
  bool Logged(const char* line) const { return game.protocol.Contains(line); }
  int SquareNumbered(int n) const { return square_from_number(n); }
};

TEST(DxpLink, ListeningSidePlaysTheColourTheRequestGivesTheFollower) {
  struct Case {
    char colour;
    int peer;
    bool engine_moves_first;
  };
  for (const Case& c : {Case{'Z', kWhite, false}, Case{'W', kBlack, true}, Case{'w', kBlack, true}}) {
    LinkHarness side;
    side.Listen();
    side.link.Received(Request(c.colour) + "\r\n");
    EXPECT_EQ(side.wire.sent, "A" + kOwnName + "0" + kNul) << c.colour;
    EXPECT_TRUE(side.display.Logged("<" + Request(c.colour)));
    EXPECT_TRUE(side.display.Logged(" >A" + kOwnName + "0"));
    EXPECT_EQ(side.link.ip_move_color(), c.peer) << c.colour;
    EXPECT_TRUE(side.session().flags.ip_connected);
    EXPECT_EQ(side.session().flags.await_peer_move, !c.engine_moves_first) << c.colour;
    EXPECT_EQ(side.session().flags.engine_to_move, c.engine_moves_first) << c.colour;
    EXPECT_EQ(c.peer == kWhite ? side.session().record().header.white : side.session().record().header.black, "Peer");
  }
}

TEST(DxpLink, RequestWithAPositionSetsTheBoardSquareBySquare) {
  LinkHarness side;
  side.Listen();
  // Numeric square 1 a black king, 5 a black man, 30 a white man, 32 a white king; Black to move.
  std::string squares(32, 'e');
  squares[0] = 'Z';
  squares[4] = 'z';
  squares[29] = 'w';
  squares[31] = 'W';
  side.link.Received(Request('W', "BZ" + squares) + kNul);
  ASSERT_EQ(side.wire.sent, "A" + kOwnName + "0" + kNul);
  const Position& board = side.session().board();
  EXPECT_EQ(board[side.SquareNumbered(1)], kBlackKing);
  EXPECT_EQ(board[side.SquareNumbered(5)], kBlackMan);
  EXPECT_EQ(board[side.SquareNumbered(30)], kWhiteMan);
  EXPECT_EQ(board[side.SquareNumbered(32)], kWhiteKing);
  EXPECT_EQ(board.CountPieces(kWhite) + board.CountPieces(kBlack), 4);
  EXPECT_EQ(side.session().side_to_move(), kBlack);
  EXPECT_TRUE(side.session().flags.await_peer_move);  // the peer plays Black here
}

TEST(DxpLink, RequestsThatCannotBePlayedAreRefusedWithTheirCode) {
  struct Case {
    const char* what;
    std::string request;
    char code;
  };
  std::string man_on_crowning_row(32, 'e');
  man_on_crowning_row[0] = 'w';  // numeric 1 is White's crowning row
  man_on_crowning_row[20] = 'z';
  const Case cases[] = {
      {"another version", "R99" + padded_name("Peer") + "W010000A", '1'},
      {"no white piece", Request('W', "BW" + std::string(12, 'z') + std::string(20, 'e')), '2'},
      {"a man on its crowning row", Request('W', "BW" + man_on_crowning_row), '2'},
  };
  for (const Case& c : cases) {
    LinkHarness side;
    side.Listen();
    side.link.Received(c.request + kNul);
    EXPECT_EQ(side.wire.sent, "A" + kOwnName + c.code + kNul) << c.what;
    EXPECT_FALSE(side.link.in_game()) << c.what;
    EXPECT_FALSE(side.session().flags.ip_connected) << c.what;
    EXPECT_TRUE(side.session().board().SameSquares(Position::Initial())) << c.what;
  }
}

TEST(DxpLink, ASetUpWhoseSideToMoveHasNoMoveEndsAtOnce) {
  // Numeric 29 (a1) holds a white man walled in by black men on 25 and 22.
  std::string walled_in(32, 'e');
  walled_in[28] = 'w';
  walled_in[24] = 'z';
  walled_in[21] = 'z';
  struct Case {
    char follower_colour;  // the program's colour
    std::string end;       // its GAMEEND, wanting no further game
    ProgramResult result;
  };
  for (const Case& c : {Case{'Z', "E31", ProgramResult::Win}, Case{'W', "E11", ProgramResult::Loss}}) {
    LinkHarness side;
    side.Listen();
    side.link.Received(Request(c.follower_colour, "BW" + walled_in) + kNul);
    EXPECT_EQ(side.wire.Take(), "A" + kOwnName + "0" + kNul + c.end + kNul) << c.follower_colour;
    ASSERT_EQ(side.finished.size(), 1u);
    EXPECT_EQ(side.finished[0].result, c.result);
    EXPECT_EQ(side.session().record().header.result, GameResult::BlackWon);
    EXPECT_FALSE(side.session().flags.await_peer_move);
    EXPECT_FALSE(side.session().flags.engine_to_move);
  }
}

TEST(DxpLink, ConnectingSideSendsItsRequestAndObeysTheAnswer) {
  LinkHarness refused;
  refused.Dial();
  refused.link.SendGameRequest(Colour::Black);
  EXPECT_EQ(refused.wire.Take(), "R01" + kOwnName + "Z010000A" + kNul);
  EXPECT_TRUE(refused.display.Logged(">R01" + kOwnName + "Z010000A"));
  refused.link.Received("A" + padded_name("Peer") + "1" + kNul);
  EXPECT_TRUE(refused.wire.closed);
  EXPECT_FALSE(refused.session().flags.ip_connected);
  EXPECT_TRUE(Captioned(refused.game.window, "Velmora - Peer DanExchange game is refusing. Code=1"));

  LinkHarness accepted;
  accepted.Dial();
  accepted.link.SendGameRequest(Colour::Black);
  accepted.wire.Take();
  accepted.link.Received("A" + padded_name("Peer") + "0" + kNul);
  ASSERT_FALSE(accepted.game.window.captions.empty());
  EXPECT_EQ(accepted.game.window.captions.back(), "Velmora - Peer DanExchange game is accepted");
  EXPECT_TRUE(accepted.link.in_game());
  EXPECT_TRUE(accepted.session().flags.engine_to_move);  // the program plays White
  EXPECT_EQ(accepted.session().record().header.black, "Peer");
  // The engine's move goes out NUL-ended as soon as the game recorded it.
  ControllerTick(accepted.session());
  const std::string sent = accepted.wire.Take();
  ASSERT_EQ(sent.size(), 12u) << sent;
  EXPECT_EQ(sent[0], 'M');
  EXPECT_EQ(sent.back(), '\0');
  EXPECT_TRUE(accepted.session().flags.await_peer_move);
}

TEST(DxpLink, PeerColourSetBeforeTheRequestIsTheColourItNames) {
  // The mode switches put the peer in the human's seat; the other modes and
  // values that are no colour leave the setting alone.
  EXPECT_EQ(peer_colour_for_mode(PlayingMode::PlayerComputer), kWhite);
  EXPECT_EQ(peer_colour_for_mode(PlayingMode::ComputerPlayer), kBlack);
  EXPECT_FALSE(peer_colour_for_mode(PlayingMode::PlayerPlayer));
  EXPECT_FALSE(peer_colour_for_mode(PlayingMode::ComputerComputer));

  LinkHarness side;
  side.Dial();
  EXPECT_EQ(side.link.ip_move_color(), kBlack);  // by default the program plays White
  side.link.SetPeerColour(kWhite);
  side.link.SetPeerColour(0);
  EXPECT_EQ(side.link.ip_move_color(), kWhite);
  side.link.SendGameRequest();
  EXPECT_EQ(side.wire.Take(), "R01" + kOwnName + "W010000A" + kNul);
  side.link.Received("A" + padded_name("Peer") + "0" + kNul);
  ASSERT_TRUE(side.link.in_game());
  EXPECT_EQ(side.session().flags.mode, PlayingMode::PlayerComputer);
  EXPECT_TRUE(side.session().flags.await_peer_move);  // the peer opens with White
  EXPECT_FALSE(side.session().flags.engine_to_move);
  EXPECT_EQ(side.session().record().header.white, "Peer");
}

TEST(DxpLink, WrongMovesAreLoggedAndThePeerIsWaitedForAgain) {
  LinkHarness side;
  side.Listen();
  side.link.Received(Request('Z') + kNul);  // the peer plays White
  side.wire.Take();
  side.link.Received("M0001xx17" "00" + kNul);  // squares that do not parse
  side.link.Received("M00012224" "00" + kNul);  // no such move
  side.link.Received("M00013329" "00" + kNul);  // off the board
  EXPECT_TRUE(side.Logged(" wrong move"));
  EXPECT_EQ(side.link.wrong_moves(), 3);
  EXPECT_TRUE(side.session().flags.await_peer_move);
  EXPECT_EQ(side.session().side_to_move(), kWhite);
  EXPECT_EQ(side.session().board()[side.SquareNumbered(22)], kWhiteMan);

  side.link.Received("M00012217" "00" + kNul);
  EXPECT_EQ(side.session().board()[side.SquareNumbered(22)], kEmpty);
  EXPECT_EQ(side.session().board()[side.SquareNumbered(17)], kWhiteMan);
  EXPECT_EQ(side.session().side_to_move(), kBlack);
  EXPECT_TRUE(side.session().flags.engine_to_move);
  EXPECT_FALSE(side.session().flags.await_peer_move);
}

TEST(DxpLink, CapturedSquaresTellTwoCapturesWithTheSameEndsApart) {
  // The white king on h4 takes three men and lands on e1 either by c5 or
  // by d4: the same ends, different captured men.
  using testing::Sq;
  const auto number = [](const char* square) {
    const int n = square_number(Sq(square));
    return std::string(n < 10 ? "0" : "") + std::to_string(n);
  };
  for (const char* taken : {"d4", "c5"}) {
    LinkHarness side;
    side.Listen();
    side.link.Received(Request('Z') + kNul);  // the peer plays White
    side.game.SetUp(testing::Pieces({{"h4", kWhiteKing}, {"d2", kBlackMan}, {"d4", kBlackMan}, {"c5", kBlackMan},
                                     {"g5", kBlackMan}}),
                    kWhite);
    side.session().flags.await_peer_move = true;
    const char* spared = std::string(taken) == "d4" ? "c5" : "d4";
    // The captured squares may come in any order.
    side.link.Received("M0001" + number("h4") + number("e1") + "03" + number("d2") + number(taken) + number("g5") + kNul);
    EXPECT_EQ(side.link.wrong_moves(), 0) << taken;
    EXPECT_EQ(side.session().board()[Sq("e1")], kWhiteKing) << taken;
    EXPECT_EQ(side.session().board()[Sq(taken)], kEmpty) << taken;
    EXPECT_EQ(side.session().board()[Sq(spared)], kBlackMan) << taken;
  }
}

// Numeric squares to the 32 letters of a set-up request.
std::string SetUpSquares(std::initializer_list<std::pair<int, char>> pieces) {
  std::string squares(32, 'e');
  for (const auto& [number, letter] : pieces) squares[static_cast<std::size_t>(number - 1)] = letter;
  return squares;
}

TEST(DxpLink, PeerGameEndStandsOnlyWhereTheGameBearsItOut) {
  testing::TemporaryFolder folder;
  GenerationOptions generation;
  generation.folder = folder.path();
  generation.max_pieces = 2;
  ASSERT_TRUE(GenerateEndgameDatabase(generation).ok);
  NullProtocol protocol;
  EndgameOpening databases = testing::OpenTestDatabases(folder.path(), protocol);
  ASSERT_NE(databases.databases, nullptr);
  // White's king on 29 takes Black's on 22 at once: a database win for White.
  const std::string lost_for_black = "BW" + SetUpSquares({{29, 'W'}, {22, 'Z'}});
  struct Case {
    const char* what;
    std::string start;
    std::string peer_end;  // the peer plays White
    ProgramResult result;
    GameResult recorded;
  };
  const Case cases[] = {
      {"resignation", "A", "E10", ProgramResult::Win, GameResult::BlackWon},
      {"a win claimed at the start", "A", "E30", ProgramResult::Unknown, GameResult::Unknown},
      {"a draw claimed at the start", "A", "E20", ProgramResult::Unknown, GameResult::Unknown},
      {"no result given", "A", "E00", ProgramResult::Unknown, GameResult::Unknown},
      {"a win the databases prove", lost_for_black, "E30", ProgramResult::Loss, GameResult::WhiteWon},
      {"a draw where the databases prove a win", lost_for_black, "E20", ProgramResult::Loss, GameResult::WhiteWon},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LinkHarness side;
    side.link.SetEndgameFiles(databases.databases.get());
    side.Listen();
    side.link.Received(Request('Z', c.start) + kNul);
    side.wire.Take();
    side.link.Received(c.peer_end + kNul);
    EXPECT_TRUE(side.session().flags.game_over);
    EXPECT_EQ(side.session().record().header.result, c.recorded);
    // The answer carries reason 0; the program wants no further game.
    EXPECT_EQ(side.wire.Take(), "E01" + kNul);
    ASSERT_EQ(side.finished.size(), 1u);
    EXPECT_EQ(side.finished[0].result, c.result);
    const std::string& comment = comment_of(side.session().record(), 0);
    if (c.result == ProgramResult::Unknown) {
      EXPECT_NE(comment.find("(reason " + c.peer_end.substr(1, 1)), std::string::npos) << comment;
    } else {
      EXPECT_EQ(comment, "");
    }
    // A late GAMEEND after the game is not answered again.
    side.link.Received("E10" + kNul);
    EXPECT_EQ(side.wire.sent, "");
  }
}

TEST(DxpLink, TakeBackRequestsAreAnsweredNotSupported) {
  LinkHarness side;
  side.Listen();
  side.link.Received(Request('Z') + kNul);
  side.wire.Take();
  side.link.Received("B005W" + kNul);
  EXPECT_EQ(side.wire.Take(), "K1" + kNul);
}

// The messages of a wire's bytes.
std::vector<std::string> Messages(const std::string& bytes) {
  std::vector<std::string> messages;
  std::size_t begin = 0;
  for (std::size_t end = bytes.find('\0'); end != std::string::npos; end = bytes.find('\0', begin)) {
    messages.push_back(bytes.substr(begin, end - begin));
    begin = end + 1;
  }
  return messages;
}

TEST(DxpLink, AGameEndOrANewRequestWhileTheEngineThinksDropsItsMove) {
  for (const std::string& boundary : {std::string("E01"), Request('W')}) {
    SCOPED_TRACE(boundary);
    LinkHarness side(8);
    side.Listen();
    side.link.Received(Request('W') + kNul);  // the program plays White and moves first
    side.wire.Take();
    bool sent_in_search = false;
    side.game.window.on_pump = [&] {
      if (sent_in_search || !side.session().flags.engine_thinking) return;
      sent_in_search = true;
      side.link.Received(boundary + kNul);
    };
    ControllerTick(side.session());
    side.game.window.on_pump = nullptr;
    ASSERT_TRUE(sent_in_search);
    side.link.CheckGameEnd();
    for (const std::string& message : Messages(side.wire.Take())) EXPECT_NE(message[0], 'M') << message;
    EXPECT_TRUE(side.session().board().SameSquares(Position::Initial()));
    EXPECT_EQ(side.game.MoveText(1, kWhite), " ");
    ASSERT_EQ(side.finished.size(), 1u);
    EXPECT_EQ(side.finished[0].result, ProgramResult::Unknown);
    // A new request starts the new game, the engine to move in it.
    EXPECT_EQ(side.link.in_game(), boundary[0] == 'R');
    EXPECT_EQ(side.session().flags.engine_to_move, boundary[0] == 'R');
  }
}

TEST(DxpLink, AGameEndedByTheProgramsOwnMoveWaitsForThePeerFirst) {
  // The program (White) takes Black's last man: 22x15 (numeric).
  const std::string last_capture = "BW" + SetUpSquares({{22, 'w'}, {18, 'z'}});
  struct Case {
    const char* what;
    std::string peer_says;  // after the wait, or nothing
    std::int64_t wait_ms;
    std::string program_says;
    bool new_game;
  };
  const Case cases[] = {
      {"the peer's GAMEEND is answered", "E10", 0, "E01", false},
      {"a new request: no GAMEEND", Request('W'), 0, "A" + kOwnName + "0", true},
      {"the peer plays on: announced", "M00011814" "00", 0, "E31", false},
      {"the peer stays silent: announced", "", kPeerEndWaitMs, "E31", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LinkHarness side;
    side.Listen();
    side.link.Received(Request('W', last_capture) + kNul);
    side.wire.Take();
    ControllerTick(side.session());
    ASSERT_TRUE(side.session().flags.game_over);
    side.link.CheckGameEnd();
    side.game.clock.Advance(kPeerEndWaitMs - 1);
    side.link.CheckGameEnd();
    ASSERT_EQ(Messages(side.wire.Take()).size(), 1u);  // the move only
    ASSERT_TRUE(side.finished.empty());
    if (!c.peer_says.empty()) side.link.Received(c.peer_says + kNul);
    side.game.clock.Advance(c.wait_ms);
    side.link.CheckGameEnd();
    const std::vector<std::string> sent = Messages(side.wire.Take());
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0], c.program_says);
    ASSERT_EQ(side.finished.size(), 1u);
    EXPECT_EQ(side.finished[0].result, ProgramResult::Win);
    EXPECT_EQ(side.link.wrong_moves(), 0);
    EXPECT_EQ(side.link.in_game(), c.new_game);
  }
}

TEST(DxpLink, ChatIsShownAsItCameAndChangesNothing) {
  LinkHarness side;
  side.Listen();
  side.link.Received("C<b>hi</b> & M00012217" + kNul);
  EXPECT_TRUE(side.display.Logged(" Chat<<b>hi</b> & M00012217"));
  EXPECT_EQ(side.wire.sent, "");
  side.link.SendChat("hello");
  EXPECT_EQ(side.wire.Take(), "Chello" + kNul);
  EXPECT_TRUE(side.display.Logged(" chat>hello"));
}

TEST(DxpLink, GarbageFloodAndCloseLeaveTheGameAndItsRecord) {
  LinkHarness side;
  side.Listen();
  EXPECT_TRUE(side.link.busy());  // a second connection is refused while this one lasts
  side.link.Received(Request('Z') + kNul);
  side.link.Received("M00012217" "00" + kNul);
  ControllerTick(side.session());  // the engine answers
  const std::string before = std::string(side.game.MoveText(1, kBlack));
  ASSERT_FALSE(before.empty());
  std::string flood;
  for (int i = 0; i < 5000; ++i) flood += std::string("X\xff\x01garbage") + kNul + "M99" + kNul;
  flood += std::string(200000, 'M');  // one endless line
  side.link.Received(flood);
  side.link.Received(std::string(1, '\0') + "E2");  // cut off: never complete
  EXPECT_TRUE(side.Logged("bytes refused"));
  EXPECT_TRUE(side.Logged(" too many messages waiting"));
  side.link.Closed();
  EXPECT_FALSE(side.session().flags.ip_connected);
  EXPECT_FALSE(side.session().flags.await_peer_move);
  EXPECT_FALSE(side.link.busy());
  EXPECT_EQ(side.game.MoveText(1, kBlack), before);
  EXPECT_FALSE(side.session().flags.game_over);
  // The game is over for the link: reported without a result, the reason noted.
  ASSERT_EQ(side.finished.size(), 1u);
  EXPECT_TRUE(side.finished[0].interrupted);
  EXPECT_EQ(side.session().record().header.result, GameResult::Unknown);
  EXPECT_EQ(comment_of(side.session().record(), 2), "{game interrupted: the connection ended}");
}

// Both sides of the link in one process, the wire carried by hand: a whole
// game from the request to both GAMEENDs.
TEST(DxpLink, TwoProgramsPlayAWholeGame) {
  LinkHarness white;
  LinkHarness black;
  black.Listen();
  white.Dial();
  white.link.SendGameRequest(Colour::Black);
  for (int step = 0; step < 2000 && (white.finished.empty() || black.finished.empty()); ++step) {
    if (!white.wire.sent.empty()) black.link.Received(white.wire.Take());
    if (!black.wire.sent.empty()) white.link.Received(black.wire.Take());
    for (LinkHarness* side : {&white, &black}) {
      ControllerTick(side->session());
      side->link.CheckGameEnd();
    }
  }
  ASSERT_EQ(white.finished.size(), 1u);
  ASSERT_EQ(black.finished.size(), 1u);
  const auto mirrored_result = [](ProgramResult r) {
    return r == ProgramResult::Win ? ProgramResult::Loss : r == ProgramResult::Loss ? ProgramResult::Win : r;
  };
  EXPECT_EQ(black.finished[0].result, mirrored_result(white.finished[0].result));
  EXPECT_NE(white.finished[0].result, ProgramResult::Unknown);
  EXPECT_EQ(white.link.wrong_moves() + black.link.wrong_moves(), 0);
  EXPECT_TRUE(white.session().board().SameSquares(black.session().board()));
  EXPECT_EQ(white.session().record().header.result, black.session().record().header.result);
}

}  // namespace
}  // namespace velmora::dxp
