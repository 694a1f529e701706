// The DamExchange game flow: one connection to another engine, on either
// side (the connecting side dials out, the listening side accepts), the
// game request and its answer, and the moves both ways. The peer takes
// the human's seat: its moves enter the game through the controller as a
// human's drop would, the engine's moves are sent as soon as the game has
// recorded them. Bytes come in through Received() and go out through the
// Transport, so the whole flow runs without a network in tests.
//
// Everything runs on the thread of the game. Messages that change the game
// (requests, moves, game ends) wait in a short queue until the game is
// idle: the controller tick's network step, CheckGameEnd() and Received()
// itself drain it. A game end or a new request that comes while the engine
// thinks drops that search: its move belongs to a game that is over.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "control/game_session.h"
#include "damexchange/game_end_claims.h"
#include "damexchange/link_ports.h"
#include "damexchange/message_framer.h"
#include "damexchange/messages.h"

namespace velmora::dxp {

inline constexpr int kDefaultPort = 27531;
inline constexpr int kConnectLimitMs = 500;
inline constexpr std::string_view kLoopbackHost = "127.0.0.1";
// Messages waiting for the game beyond this are dropped (a flooding peer).
inline constexpr std::size_t kMostPendingMessages = 64;
// The only protocol version spoken; a request of another is refused.
inline constexpr int kProtocolVersion = 1;
// A connection to the listening side that sends no game request within
// this time is closed, so that a silent peer holds nobody else up.
inline constexpr int kRequestWaitMs = 10'000;
// When the program's own move ended the game, the peer (or a referee) has
// this long to say so first before the program announces the end itself:
// a GAMEEND sent at once would cross the peer's answer or a new request.
inline constexpr std::int64_t kPeerEndWaitMs = 2000;

enum class LinkSide { Connecting, Listening };

// A finished game as the program scores it. Unknown is a game that ended
// without a result: the peer's unproven GAMEEND, or an interruption.
enum class ProgramResult { Win, Draw, Loss, Unknown };
struct FinishedGame {
  ProgramResult result = ProgramResult::Unknown;
  // "rules", "time limit", "peer resigned", "peer GAMEEND: <proof>",
  // "peer GAMEEND not proven", "interrupted: <reason>"
  std::string how;
  bool interrupted = false;
};

class DamExchangeLink final : public HalfMoveObserver {
 public:
  DamExchangeLink(GameSession& session, LinkDisplay& display);
  ~DamExchangeLink() override;
  DamExchangeLink(const DamExchangeLink&) = delete;
  DamExchangeLink& operator=(const DamExchangeLink&) = delete;

  // --- The connection ---------------------------------------------------------
  // Connect pressed: logs and prepares; false when a connection exists
  // already (nothing more is done). The caller then connects and reports
  // Connected() or ConnectFailed().
  bool BeginConnect(std::string_view host, int port);
  void ConnectFailed();
  // A connection exists: dialled out (Connecting) or accepted (Listening).
  void Connected(Transport& transport, LinkSide side, std::string_view host, int port);
  // Bytes read from the connection.
  void Received(std::string_view bytes);
  // The connection ended (by the peer, an error, or Disconnect()).
  void Closed();
  // Ends the connection from this side.
  void Disconnect();
  // The listening side's wait for a request is over: a connection that
  // has sent none is closed.
  void RequestWaitEnded();
  // The listening check box: entries of the message log and a protocol line.
  void ListeningSwitched(bool on, int port);
  // A connection exists; a second one is to be refused.
  bool busy() const { return transport_ != nullptr; }

  // --- The user's actions ----------------------------------------------------
  // Ок of the request panel: sends the program's request with the colour
  // the peer is to play.
  void SendGameRequest(Colour peer_colour);
  // Cancel of the request panel.
  void CancelRequest();
  void SendChat(std::string_view text);

  // --- Driving ------------------------------------------------------------------
  // Handles the waiting messages the game can take now (the tick's
  // network step calls it through the session's hook).
  void ProcessPending();
  // After every tick: the waiting messages the game can take now; then a
  // game the rules (or a resignation) ended is reported to the peer with
  // GAMEEND and scored.
  void CheckGameEnd();
  // The game went on too long: the side to move (the silent one) loses.
  void EndGameOnTimeLimit();
  // The running game ends without a result ("*"), `reason` noted in the
  // record as a comment after the last move (the program is stopping,
  // the peer left...). The game stays on the board as it is.
  void InterruptGame(const std::string& reason);
  // The endgame databases that may prove the result of a peer's GAMEEND;
  // without them only the rules do.
  void SetEndgameFiles(EndgameFiles* files);

  // --- State --------------------------------------------------------------------
  bool in_game() const { return in_game_; }
  bool awaiting_answer() const { return awaiting_answer_; }
  // The connection has sent a game request that was not refused (a
  // listening side closes one that does not in time).
  bool request_received() const { return request_received_; }
  // The peer's GAMEEND of the last game has arrived (or it ended otherwise).
  bool peer_end_received() const { return peer_end_received_; }
  // Whether the program would play another game after this one: the stop
  // code of its GAMEEND.
  void SetWantsNextGame(bool wants) { wants_next_game_ = wants; }
  int ip_move_color() const { return ip_move_color_; }
  // The colour the peer is to play in the program's next request (+1
  // White, -1 Black): the window sets it when it opens and the mode
  // switches set it to the human's seat. Anything else is ignored.
  void SetPeerColour(int colour);
  // The program's next request with the peer colour set above.
  void SendGameRequest() { SendGameRequest(ip_move_color_ == kWhite ? Colour::White : Colour::Black); }
  const std::string& peer_name() const { return peer_name_; }
  int wrong_moves() const { return wrong_moves_; }
  // Told of every finished game (after GAMEEND went out).
  std::function<void(const FinishedGame&)> on_game_finished;
  // Told when the connection has ended.
  std::function<void()> on_closed;

  // HalfMoveObserver: forwards to the observer installed before, then
  // sends the engine's move.
  void OnHalfMoveRecorded(const RecordedHalfMove& move) override;

 private:
  void Send(const std::string& message, std::string_view terminator = std::string_view("\0", 1));
  void Enqueue(std::string message);
  // A GAMEEND, or a new request on the listening side, stops the engine's
  // running search and throws its move away.
  void DropSearchBeforeGameBoundary(const std::string& message);
  bool GameIsIdle() const;
  // One message from the queue; false when it must wait for the game.
  bool Handle(const std::string& text);
  void HandleRequest(const GameRequest& request);
  void HandleAnswer(const GameAccept& answer);
  bool HandleMove(const MoveMessage& move);
  void HandlePeerEnd(const GameEnd& end);
  void HandleBadMessage(const std::string& text, const std::string& error);
  void WrongMove(const std::string& why);
  // Answers a request with a refusing code; false when it was refused.
  bool AcceptableRequest(const GameRequest& request, std::optional<Position>& set_up);
  // A new request ends the game still running: it is scored as it stands.
  void EndGameForNewRequest();
  // Starts the game of an accepted request: the position, who plays what.
  void StartGame(const Position& position, int side_to_move, int peer_colour);
  // A set-up game whose side to move has no move is over at once.
  void EndGameWithoutMoves();
  // What the program tells the peer of a game's end: its own result when
  // it announces the end, reason 0 when it answers the peer's GAMEEND,
  // nothing when the peer has moved on or is gone.
  enum class EndNotice { Announce, Answer, None };
  void FinishGame(ProgramResult result, std::string how, EndNotice notice, bool interrupted = false);
  ProgramResult ResultOfRecord() const;
  // The game so far as the rules see it: its positions from the start.
  std::vector<GamePosition> GamePositions() const;
  ProvenEnd ProveGameEnd();
  // Ends the game on the board with a known result.
  void EndGameWith(ProgramResult result);
  // A comment after the last move played (before the first when none was).
  void CommentAfterLastMove(const std::string& text);
  int PlayedMoveIndex(const MoveMessage& move);
  MoveMessage EngineMoveMessage(const RecordedHalfMove& move) const;

  GameSession& session_;
  LinkDisplay& display_;
  HalfMoveObserver& previous_observer_;
  Transport* transport_ = nullptr;
  LinkSide side_ = LinkSide::Connecting;
  std::string host_;
  int port_ = kDefaultPort;
  MessageFramer framer_;
  std::deque<std::string> pending_;
  bool processing_ = false;  // the reading flag: a nested call leaves the queue alone
  bool awaiting_answer_ = false;
  bool in_game_ = false;
  bool end_sent_ = false;
  bool peer_end_received_ = false;
  bool wants_next_game_ = false;
  bool request_received_ = false;
  // The program's own move was the last one: a game end it brought waits
  // a moment for the peer's word (kPeerEndWaitMs).
  bool engine_moved_last_ = false;
  std::optional<std::int64_t> own_end_seen_ms_;
  int ip_move_color_ = -1;
  std::string peer_name_;
  int wrong_moves_ = 0;
  std::unique_ptr<WorkerTables> scratch_;  // finds the captures of a played move
  EndgameFiles* endgame_files_ = nullptr;
  std::unique_ptr<GameEndProver> prover_;  // made when a peer's GAMEEND first needs it
};

// The colour the peer takes after a mode switch: the human's seat of
// Player - Computer (White) or Computer - Player (Black); nothing for the
// modes without exactly one human.
std::optional<int> peer_colour_for_mode(PlayingMode mode);

// Board position of a request's 32 square letters (numeric order); nullopt
// when the letters do not make a playable position.
std::optional<Position> position_of_request(const GameRequest& request);

}  // namespace velmora::dxp
