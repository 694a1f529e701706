// The DamExchange game flow.
#include "damexchange/damexchange_link.h"

#include <algorithm>
#include <utility>
#include <variant>
#include <vector>

#include "control/clock_control.h"
#include "control/end_windows.h"
#include "control/game_end.h"
#include "control/game_start.h"
#include "control/human_move.h"
#include "records/game_record.h"
#include "records/notation.h"
#include "rules/move_execution.h"
#include "rules/move_generation.h"

namespace velmora::dxp {

namespace {

constexpr std::size_t kTitleCharacters = 5;
constexpr int kMostPiecesOfASide = 12;
// The codes of a refusing GAMEACC.
constexpr char kVersionRefused = '1';
constexpr char kPositionRefused = '2';
constexpr char kCancelCode = '3';

std::string flag(bool value) { return value ? "1" : "0"; }

// Turns the message colour into the side number the game uses. The two numbers are +1 and -1, so
// negating one gives the opponent, which the code below relies on.
int side_of(Colour colour) { return colour == Colour::White ? kWhite : kBlack; }

// A letter outside the four piece letters becomes an empty square instead of an error, so it does
// not by itself make a position unplayable.
int piece_of_letter(char letter) {
  switch (letter) {
    case 'w':
      return kWhiteMan;
    case 'z':
      return kBlackMan;
    case 'W':
      return kWhiteKing;
    case 'Z':
      return kBlackKing;
    default:
      return kEmpty;
  }
}

// The route of a capture as the game record keeps a chosen one.
std::string route_text(const Move& move, Notation notation) {
  // The separator stands before each square, the first one included: two captures give separator,
  // square, separator, square. A move without captures gives an empty text.
  std::string route;
  for (int i = 0; i < move.captured_count(); ++i) route += CaptureSeparator(notation) + square_text(move.captured(i), notation);
  return route;
}

// Takes its argument by value, so the caller's list keeps its own order. Sorting both sides lets
// two capture lists be compared as sets.
std::vector<int> sorted(std::vector<int> squares) {
  std::sort(squares.begin(), squares.end());
  return squares;
}

// The captured squares of a move record as numeric square numbers.
std::vector<int> captured_numbers(const Move& move) {
  std::vector<int> numbers;
  for (int i = 0; i < move.captured_count(); ++i) numbers.push_back(square_number(move.captured(i)));
  return numbers;
}

// The program is the sender of this reason, so its own win is SenderWins. The opposite direction
// is result_of_peer_reason(), where the peer is the sender and the two cases swap.
EndReason reason_for(ProgramResult result) {
  switch (result) {
    case ProgramResult::Win:
      return EndReason::SenderWins;
    case ProgramResult::Loss:
      return EndReason::SenderLoses;
    case ProgramResult::Draw:
      return EndReason::Draw;
    default:
      return EndReason::Unknown;
  }
}

// A peer's GAMEEND reason in words, for the record's comment.
std::string peer_reason_words(EndReason reason) {
  switch (reason) {
    case EndReason::SenderLoses:
      return "it loses";
    case EndReason::SenderWins:
      return "it wins";
    case EndReason::Draw:
      return "a draw";
    default:
      return "no result";
  }
}

ProgramResult program_result(ProvenResult proven, int program) {
  switch (proven) {
    case ProvenResult::WhiteWins:
      return program == kWhite ? ProgramResult::Win : ProgramResult::Loss;
    case ProvenResult::BlackWins:
      return program == kBlack ? ProgramResult::Win : ProgramResult::Loss;
    case ProvenResult::Draw:
      return ProgramResult::Draw;
    default:
      return ProgramResult::Unknown;
  }
}

// The half-moves the record holds, which is also the comment slot after
// the last of them.
int played_half_moves(const GameRecord& record) {
  int count = 0;
  for (int full_move = 1; full_move <= std::min(record.npxoda, kMaxFullMoves); ++full_move)
    for (const int side : {kWhite, kBlack})
      if (!is_blank_move_text(move_text_of(record, full_move, side))) ++count;
  return count;
}

}  // namespace

// Letter number 1 sits at index 0 of the text, and each number is mapped to its board square
// before the piece is placed. Both sides need at least one piece and at most twelve, otherwise
// nothing is returned and the request is refused.
std::optional<Position> position_of_request(const GameRequest& request) {
  if (!request.setup || request.setup_squares.size() != 32) return std::nullopt;
  Position position = Position::Empty();
  for (int number = 1; number <= 32; ++number) {
    const int square = square_from_number(number);
    position[square] = static_cast<std::int8_t>(piece_of_letter(request.setup_squares[static_cast<std::size_t>(number - 1)]));
  }
  const int white = position.CountPieces(kWhite);
  const int black = position.CountPieces(kBlack);
  if (white < 1 || black < 1 || white > kMostPiecesOfASide || black > kMostPiecesOfASide) return std::nullopt;
  // A man on its crowning row cannot stand there in any game.
  for (int s = 1; s <= kSquareCount; ++s) {
    // White men crown on squares 29 to 32 and Black men on 1 to 4. A White man on 30 therefore
    // refuses the whole position, while a White king there is fine.
    if ((position[s] == kWhiteMan && s >= 29) || (position[s] == kBlackMan && s <= 4)) return std::nullopt;
  }
  return position;
}

std::optional<int> peer_colour_for_mode(PlayingMode mode) {
  switch (mode) {
    case PlayingMode::PlayerComputer:
      return kWhite;
    case PlayingMode::ComputerPlayer:
      return kBlack;
    default:
      return std::nullopt;
  }
}

// The observer installed before is read during initialisation, before the body replaces it with
// this link. The session must outlive the link, since the link keeps a reference to it and the
// destructor writes to it.
DamExchangeLink::DamExchangeLink(GameSession& session, LinkDisplay& display)
    : session_(session),
      display_(display),
      previous_observer_(session.half_move_observer()),
      scratch_(WorkerTables::Create()) {
  session_.SetHalfMoveObserver(this);
  // The hook captures this object, so it has to be cleared before the link goes away; the
  // destructor does that.
  session_.hooks.read_peer_moves = [this] { ProcessPending(); };
}

// Undoes what the constructor installed and drops the two link flags, so the session no longer
// waits for a peer. It neither closes the transport nor calls on_closed.
DamExchangeLink::~DamExchangeLink() {
  session_.SetHalfMoveObserver(&previous_observer_);
  session_.hooks.read_peer_moves = nullptr;
  session_.flags.ip_connected = false;
  session_.flags.await_peer_move = false;
}

// --- The connection -----------------------------------------------------------

bool DamExchangeLink::BeginConnect(std::string_view host, int port) {
  // The log line is written before the check, so a refused attempt is recorded too.
  const std::string values = " ip_connected=" + flag(session_.flags.ip_connected) + " velm_client.Host=" + std::string(host);
  session_.Log(" dam_connectClick before velm_client.connect" + values);
  if (session_.flags.ip_connected || busy()) return false;
  session_.play.autocapture = false;
  session_.window.SetCaption("Velmora ready to DanExchange game...");
  // Kept for the log line of ConnectFailed(). No transport is set yet, so busy() stays false until
  // Connected() is called.
  host_ = std::string(host);
  port_ = port;
  return true;
}

void DamExchangeLink::ConnectFailed() {
  display_.SetCaption("Damexchange is not connected...");
  session_.flags.ip_connected = false;
  display_.ShowRequestPanel(false);
  display_.EnableChat(false);
  session_.Log(" dam_connectClick connect failed velm_client.Host=" + host_ + " port=" + std::to_string(port_));
}

void DamExchangeLink::Connected(Transport& transport, LinkSide side, std::string_view host, int port) {
  transport_ = &transport;
  side_ = side;
  host_ = std::string(host);
  port_ = port;
  framer_ = MessageFramer{};
  pending_.clear();
  awaiting_answer_ = in_game_ = end_sent_ = peer_end_received_ = request_received_ = false;
  session_.Log(" client connect");
  if (side == LinkSide::Listening) return;  // the request makes the listening side connected
  display_.SetCaption("Damexchange is connected! ip=" + host_ + " port=" + std::to_string(port_));
  display_.EnableChat(true);
  session_.flags.ip_connected = true;
  display_.ShowRequestPanel(true);
  session_.Log(" dam_connectClick AFTER velm_client.connect ip_connected=" + flag(true) + " velm_client.Host=" + host_);
}

void DamExchangeLink::Closed() {
  if (transport_ == nullptr) return;
  transport_ = nullptr;
  session_.Log(" client disconnect");
  session_.flags.ip_connected = false;
  session_.flags.await_peer_move = false;
  pending_.clear();
  awaiting_answer_ = false;
  // An unfinished game stays on the board as it is; the human may play on.
  if (in_game_) {
    if (session_.flags.game_over) {
      FinishGame(ResultOfRecord(), "rules", EndNotice::None);
    } else {
      InterruptGame("the connection ended");
    }
  }
  display_.EnableChat(false);
  display_.ShowRequestPanel(false);
  display_.SetCaption("Damexchange is not connected...");
  if (on_closed) on_closed();
}

void DamExchangeLink::Disconnect() {
  if (transport_ == nullptr) return;
  // The transport is closed while the pointer is still set; Closed() then clears it and does the
  // rest of the tidying.
  transport_->Close();
  Closed();
}

void DamExchangeLink::RequestWaitEnded() {
  if (transport_ == nullptr || side_ != LinkSide::Listening || request_received_) return;
  session_.Log(" DXP no game request within " + std::to_string(kRequestWaitMs / 1000) + " s; connection closed");
  display_.AddLogEntry("No game request: connection closed");
  Disconnect();
}

void DamExchangeLink::ListeningSwitched(bool on, int port) {
  session_.Log(" DAM CheckBox1Click damexchange.CheckBox1.checked=" + flag(on));
  display_.AddLogEntry(on ? "Waiting for connections on port " + std::to_string(port) : std::string("Refusing connections"));
}

// --- The user's actions -------------------------------------------------------

void DamExchangeLink::SetPeerColour(int colour) {
  if (colour == kWhite || colour == kBlack) ip_move_color_ = colour;
}

void DamExchangeLink::SendGameRequest(Colour peer_colour) {
  session_.Log(" GAMEREQ Me_Write ip_connected=" + flag(session_.flags.ip_connected) +
               " ip_move_color=" + std::to_string(side_of(peer_colour)));
  // On the listening side ip_connected is set only when StartGame() runs, so that side cannot send
  // a request before it has accepted one from the peer.
  if (!session_.flags.ip_connected || transport_ == nullptr) return;
  session_.Log(" after velm_client.host=" + host_);
  // Remembered until the answer comes: HandleAnswer() starts the game with this colour for the
  // peer, as the answer itself is not asked for one.
  ip_move_color_ = side_of(peer_colour);
  GameRequest request;
  request.name = std::string(kProgramName);
  request.follower_colour = peer_colour;  // the colour the receiving side plays
  const std::string text = encode(request);
  Send(text);
  display_.AddLogEntry(">" + text);
  session_.Log(" GAMEREQ Me_Write s=            1        2         3         4         5");
  session_.Log(" GAMEREQ Me_Write s=123456789 123456789 123456789 123456789 123456789 123456789");
  session_.Log(" GAMEREQ Me_Write s=" + text);
  session_.Log(" GAMEACC теперь ждем ответа от клиента или ходим сами s=");
  awaiting_answer_ = true;
  // Until the answer arrives no game counts as running, so a move received in between is reported
  // as wrong and not played.
  in_game_ = false;
  peer_end_received_ = false;
}

void DamExchangeLink::CancelRequest() {
  if (session_.flags.ip_connected && transport_ != nullptr) {
    const std::string text = encode(GameAccept{std::string(kProgramName), kCancelCode});
    Send(text);
    display_.AddLogEntry(">" + text);
  }
  display_.ShowRequestPanel(false);
}

void DamExchangeLink::SendChat(std::string_view text) {
  if (transport_ == nullptr) return;
  Send(encode(ChatMessage{std::string(text)}));
  display_.AddLogEntry(" chat>" + std::string(text));
}

// Every outgoing message passes through here. Without a connection it is dropped silently, yet
// callers may still write their entry in the message log.
void DamExchangeLink::Send(const std::string& message, std::string_view terminator) {
  if (transport_ == nullptr) return;
  transport_->Send(message + std::string(terminator));
}

// --- Incoming messages ----------------------------------------------------------

void DamExchangeLink::Received(std::string_view bytes) {
  const FramedInput input = framer_.Feed(bytes);
  for (int i = 0; i < input.refused_long; ++i)
    session_.Log(" DXP message longer than " + std::to_string(kMostMessageBytes) + " bytes refused");
  for (const std::string& message : input.messages) {
    if (message[0] == 'C') {
      // Chat is shown at once, as plain text, and changes nothing else.
      display_.AddLogEntry(" Chat<" + message.substr(1));
      continue;
    }
    display_.AddLogEntry("<" + message);
    DropSearchBeforeGameBoundary(message);
    Enqueue(message);
  }
  if (GameIsIdle()) ProcessPending();
}

void DamExchangeLink::DropSearchBeforeGameBoundary(const std::string& message) {
  const bool boundary = message[0] == 'E' || (message[0] == 'R' && side_ == LinkSide::Listening);
  if (!boundary || !in_game_ || !session_.flags.engine_thinking) return;
  session_.Log(" DXP search dropped: the peer ended the game or asked for a new one");
  session_.AbandonRunningDecision();
  session_.flags.engine_to_move = false;
}

void DamExchangeLink::Enqueue(std::string message) {
  // With 64 messages waiting the newest one is dropped, so those already queued keep their order.
  if (pending_.size() >= kMostPendingMessages) {
    session_.Log(" DXP too many messages waiting; dropped s=" + message.substr(0, 64));
    return;
  }
  pending_.push_back(std::move(message));
}

// True only when no message is being handled, the engine is not thinking, and no tick, move
// execution or recording is under way. Changing the game in the middle of one of these would alter
// the board beneath it.
bool DamExchangeLink::GameIsIdle() const {
  const ControllerFlags& flags = session_.flags;
  return !processing_ && !flags.engine_thinking && !flags.tick_busy && !flags.move_execution_running &&
         !session_.record().recording;
}

void DamExchangeLink::ProcessPending() {
  // Idleness is checked once, on entry. Inside the loop HandleMove() itself holds back a move that
  // arrives while the engine has still to answer.
  if (!GameIsIdle()) return;
  // Handlers run game code that may come back here through the hook or Received(). With this flag
  // set GameIsIdle() is false, so the nested call returns and messages are not handled out of
  // order.
  processing_ = true;
  while (!pending_.empty() && transport_ != nullptr) {
    // Taken out first: handling it may end the connection and clear the queue.
    std::string message = std::move(pending_.front());
    pending_.pop_front();
    // A message that must wait goes back to the front and stops the loop, so whatever came after
    // it waits as well, even a game end.
    if (!Handle(message)) {
      // A move waits while the engine is about to answer the last one.
      pending_.push_front(std::move(message));
      break;
    }
  }
  processing_ = false;
}

bool DamExchangeLink::Handle(const std::string& text) {
  const DecodeResult decoded = decode_message(text);
  if (!decoded.ok) {
    // A message that cannot be decoded counts as handled. Returning false would put it back at the
    // front and block the queue for good.
    HandleBadMessage(text, decoded.error);
    return true;
  }
  const Message& message = decoded.message;
  if (const auto* request = std::get_if<GameRequest>(&message)) {
    HandleRequest(*request);
  } else if (const auto* answer = std::get_if<GameAccept>(&message)) {
    HandleAnswer(*answer);
  } else if (const auto* move = std::get_if<MoveMessage>(&message)) {
    // The only branch that can ask for the message to be kept; all others finish with it at once.
    return HandleMove(*move);
  } else if (const auto* end = std::get_if<GameEnd>(&message)) {
    HandlePeerEnd(*end);
  } else if (std::holds_alternative<BackRequest>(message)) {
    // Take-back over the link is not built: the protocol's answer says so.
    Send(encode(BackAccept{kBackNotSupported}));
    display_.AddLogEntry(">" + encode(BackAccept{kBackNotSupported}));
  } else {
    session_.Log(" DXP message not acted upon s=" + text.substr(0, 64));
  }
  return true;
}

void DamExchangeLink::HandleBadMessage(const std::string& text, const std::string& error) {
  session_.Log(" DXP malformed message (" + error + ") s=" + text.substr(0, 64));
  // Only a broken message that starts as a move counts as a wrong move; others are just logged.
  // For an empty text the first character reads as zero, so the test is false.
  if (text[0] == 'M') WrongMove(error);
}

void DamExchangeLink::WrongMove(const std::string& why) {
  session_.Log(" wrong move");
  session_.Log(" DXP wrong move: " + why);
  ++wrong_moves_;
  // The peer may still send a proper move.
  if (in_game_ && !session_.flags.game_over) session_.flags.await_peer_move = true;
}

void DamExchangeLink::HandleRequest(const GameRequest& request) {
  peer_name_ = request.name;
  std::optional<Position> set_up;
  // A refused request leaves the wait for one running: the peer may send
  // a better one in time.
  if (!AcceptableRequest(request, set_up)) return;
  request_received_ = true;
  if (side_ == LinkSide::Connecting) {
    // A request to the connecting side fills the request panel; the user decides.
    display_.ShowPeerRequest(request);
    display_.ShowRequestPanel(true);
    return;
  }
  if (in_game_) {
    EndGameForNewRequest();
    // Whoever was told of that game may have ended the connection.
    if (transport_ == nullptr) return;
  }
  display_.SetCaption(request.name + " is connected. Waiting for game starting");
  // The colour field is the colour this side, the follower, plays.
  const int peer_colour = -side_of(request.follower_colour);
  const int side_to_move = set_up ? side_of(request.setup_side_to_move) : kWhite;
  const std::string answer = encode(GameAccept{std::string(kProgramName), '0'});
  Send(answer);
  display_.AddLogEntry(" >" + answer);
  StartGame(set_up.value_or(Position::Initial()), side_to_move, peer_colour);
  session_.Log(" velm_serverExecute after GAMEACC  s=" + answer + "===" + " ip_move_color=" + std::to_string(ip_move_color_));
  display_.SetCaption("Damexchange is connected!");
  display_.EnableChat(true);
  display_.ShowRequestPanel(false);
  if (session_.GenerateGameMoves() == 0) EndGameWithoutMoves();
}

bool DamExchangeLink::AcceptableRequest(const GameRequest& request, std::optional<Position>& set_up) {
  char refusal = 0;
  if (request.version != kProtocolVersion) {
    refusal = kVersionRefused;
    session_.Log(" DXP request refused: protocol version " + std::to_string(request.version) + " is not spoken");
  } else if (request.setup) {
    set_up = position_of_request(request);
    if (!set_up) {
      refusal = kPositionRefused;
      session_.Log(" DXP request refused: the position cannot be played");
    }
  }
  if (refusal == 0) return true;
  const std::string answer = encode(GameAccept{std::string(kProgramName), refusal});
  Send(answer);
  display_.AddLogEntry(" >" + answer);
  return false;
}

void DamExchangeLink::EndGameForNewRequest() {
  if (session_.flags.game_over) {
    // Over on the board, not yet announced: the peer has moved on.
    FinishGame(ResultOfRecord(), "rules", EndNotice::None);
    return;
  }
  session_.AbandonRunningDecision();
  session_.flags.engine_to_move = false;
  InterruptGame("a new game was requested");
}

void DamExchangeLink::EndGameWithoutMoves() {
  const int side = session_.side_to_move();
  session_.Log(" DXP the set-up position leaves no move colxod=" + std::to_string(side));
  session_.flags.engine_to_move = false;
  EndGameByNoMove(session_, side);
  FinishGame(ResultOfRecord(), "rules", EndNotice::Announce);
}

void DamExchangeLink::HandleAnswer(const GameAccept& answer) {
  session_.Log(" GAMEACC после TRY  s=" + encode(answer) + "===" + " colxod=" + std::to_string(session_.side_to_move()));
  // An answer counts only once per request. A second or unexpected one would otherwise restart the
  // game on the board.
  if (!awaiting_answer_) {
    session_.Log(" DXP answer without a request ignored");
    return;
  }
  awaiting_answer_ = false;
  peer_name_ = answer.name;
  if (!answer.accepted()) {
    session_.window.SetCaption("Velmora - " + peer_name_ + " DanExchange game is refusing. Code=" + std::string(1, answer.code));
    Disconnect();
    return;
  }
  display_.ShowRequestPanel(false);
  // The answer brings no position, so the game starts from the initial one with White to move.
  StartGame(Position::Initial(), kWhite, ip_move_color_);
  // After the start, which rebuilds the usual caption.
  session_.window.SetCaption("Velmora - " + peer_name_ + " DanExchange game is accepted");
}

void DamExchangeLink::StartGame(const Position& position, int side_to_move, int peer_colour) {
  ip_move_color_ = peer_colour;
  ControllerFlags& flags = session_.flags;
  session_.AbandonRunningDecision();
  // The peer takes the human's seat.
  flags.mode = peer_colour == kWhite ? PlayingMode::PlayerComputer : PlayingMode::ComputerPlayer;
  flags.setup_mode = false;
  session_.display.setup_panel_shown = false;
  session_.board() = position;
  session_.display.whites_begin = side_to_move == kWhite;
  Go(session_);
  GameHeader& header = session_.record().header;
  (peer_colour == kWhite ? header.white : header.black) = peer_name_;
  (peer_colour == kWhite ? header.black : header.white) = "Velmora";
  in_game_ = true;
  end_sent_ = false;
  peer_end_received_ = false;
  engine_moved_last_ = false;
  own_end_seen_ms_.reset();
  flags.ip_connected = true;
  flags.await_peer_move = side_to_move == peer_colour;
  session_.Log(" DXP game starts ip_move_color=" + std::to_string(ip_move_color_) +
               " colxod=" + std::to_string(side_to_move));
}

// --- Moves -------------------------------------------------------------------------

int DamExchangeLink::PlayedMoveIndex(const MoveMessage& move) {
  // Fills the move table of the game's ply, in which moves are numbered from 1; that leaves 0 free
  // to mean that no legal move fits. The index stays valid only until the moves are generated
  // again.
  const int count = session_.GenerateGameMoves();
  const WorkerTables& tables = session_.tables();
  const int from = square_from_number(move.from);
  const int to = square_from_number(move.to);
  std::vector<int> candidates;
  for (int i = 1; i <= count; ++i) {
    const Move& legal = tables.record(kGamePly, i);
    if (legal.from() != from || legal.to() != to) continue;
    // The peer may list captures in another order, so 22, 18 matches 18, 22. An empty list is no
    // objection: the two ends alone then decide.
    if (!move.captured.empty() && sorted(captured_numbers(legal)) != sorted(move.captured)) continue;
    candidates.push_back(i);
  }
  if (candidates.empty()) return 0;
  // Without the captured squares two captures with the same ends are one
  // guess: the last, as the window's drop would not know better.
  const int index = candidates.back();
  const Move& chosen = tables.record(kGamePly, index);
  bool shares_ends = false;
  for (int i = 1; i <= count; ++i) {
    const Move& other = tables.record(kGamePly, i);
    // Looks through all legal moves again, not just the candidates. Even when the peer's capture
    // list singled out one move, the record needs its route if another move has the same two ends.
    if (i != index && other.from() == from && other.to() == to) shares_ends = true;
  }
  if (shares_ends)
    remember_route(session_.record(), session_.record().npxoda, session_.side_to_move(),
                   route_text(chosen, session_.play.notation));
  return index;
}

bool DamExchangeLink::HandleMove(const MoveMessage& move) {
  ControllerFlags& flags = session_.flags;
  if (in_game_ && flags.game_over && engine_moved_last_) {
    // The program's move ended the game and the peer did not see it: now,
    // on the program's turn, is the moment to say so.
    session_.Log(" DXP move after the game's end; the program announces it");
    FinishGame(ResultOfRecord(), "rules", EndNotice::Announce);
    return true;
  }
  if (!in_game_ || flags.game_over) {
    WrongMove("no game is running");
    return true;
  }
  // The engine's own move comes first; the peer's reply to it waits.
  if (flags.engine_to_move || flags.engine_thinking) return false;
  if (session_.side_to_move() != ip_move_color_) {
    WrongMove("not the peer's turn");
    return true;
  }
  const int index = PlayedMoveIndex(move);
  if (index == 0) {
    WrongMove("no legal move " + std::to_string(move.from) + "-" + std::to_string(move.to));
    return true;
  }
  flags.await_peer_move = false;
  engine_moved_last_ = false;
  session_.menus.undo_enabled = false;
  const int side = session_.side_to_move();
  GivePeriodBonus(session_, side, session_.record().npxoda);
  const MoveTextResult text = move_text(session_.tables(), kGamePly, index, session_.play.notation);
  session_.window.SetApplicationTitle(text.text.substr(0, kTitleCharacters));
  flags.move_execution_running = true;
  EndOfHumanMove(session_, index);
  flags.move_execution_running = false;
  session_.menus.new_game_enabled = true;
  session_.menus.undo_enabled = true;
  if (flags.game_over) return true;
  flags.clock_running = true;
  if (!flags.player_player() && session_.engine_plays(session_.side_to_move())) flags.engine_to_move = true;
  return true;
}

// The engine's move just recorded, as a MOVE: its squares and captures
// found by replaying the stored position before it.
MoveMessage DamExchangeLink::EngineMoveMessage(const RecordedHalfMove& move) const {
  MoveMessage message;
  message.seconds = seconds_for_move(move.decision ? move.decision->elapsed_ms : 0);
  const BoardSquares* before = stored_position(session_.record(), move.full_move, move.side);
  if (before == nullptr) return message;
  // Separate tables, so that this replay does not overwrite the session's own generated moves.
  WorkerTables& tables = *scratch_;
  tables.position(1) = Position::FromSquares(*before);
  tables.SetSideToMove(1, move.side);
  GenerateMoveRecords(tables, 1, move.side);
  for (int i = 1; i <= tables.kvs(1); ++i) {
    MakeMoveRecord(tables, 1, i);
    if (!tables.position(2).SameSquares(session_.board())) continue;
    const Move& played = tables.record(1, i);
    message.from = square_number(played.from());
    message.to = square_number(played.to());
    message.captured = captured_numbers(played);
    break;
  }
  return message;
}

void DamExchangeLink::OnHalfMoveRecorded(const RecordedHalfMove& move) {
  previous_observer_.OnHalfMoveRecorded(move);
  if (!move.decision || !in_game_ || transport_ == nullptr || move.side == ip_move_color_) return;
  const MoveMessage message = EngineMoveMessage(move);
  if (message.from == 0) {
    session_.Log(" EXCEPT DAMEXCANGE_5 damexchange.velm_server.Active=" + flag(side_ == LinkSide::Listening) +
                 " s=" + move.move_text);
    session_.window.Inform("Velmora", "ERROR DAM002 !!!");
    return;
  }
  const std::string text = encode(message);
  Send(text);
  display_.AddLogEntry(">" + text);
  session_.Log("END send_move_ip передаем ход противнику s=" + text);
  session_.flags.await_peer_move = true;
  engine_moved_last_ = true;
}

// --- The end of a game ------------------------------------------------------------

ProgramResult DamExchangeLink::ResultOfRecord() const {
  // With the peer on Black (-1) the program is White (+1), so a White win in the record is a Win
  // and a Black win a Loss.
  const int program = -ip_move_color_;
  switch (session_.record().header.result) {
    case GameResult::WhiteWon:
      return program == kWhite ? ProgramResult::Win : ProgramResult::Loss;
    case GameResult::BlackWon:
      return program == kBlack ? ProgramResult::Win : ProgramResult::Loss;
    case GameResult::Draw:
      return ProgramResult::Draw;
    default:
      return ProgramResult::Unknown;
  }
}

void DamExchangeLink::CheckGameEnd() {
  ProcessPending();
  if (!in_game_ || !session_.flags.game_over) return;
  if (engine_moved_last_ && transport_ != nullptr) {
    // The peer has the move that ended the game: its GAMEEND, its next
    // move or a new request may be on the way.
    const std::int64_t now = session_.clock.NowMs();
    if (!own_end_seen_ms_) {
      own_end_seen_ms_ = now;
      session_.Log(" DXP the program's move ended the game; waiting for the peer");
      return;
    }
    if (now - *own_end_seen_ms_ < kPeerEndWaitMs) return;
  }
  FinishGame(ResultOfRecord(), "rules", EndNotice::Announce);
}

std::vector<GamePosition> DamExchangeLink::GamePositions() const {
  const GameRecord& record = session_.record();
  std::vector<GamePosition> game;
  for (int full_move = 1; full_move <= std::min(record.npxoda, kMaxFullMoves); ++full_move) {
    for (const int side : {kWhite, kBlack}) {
      if (is_blank_move_text(move_text_of(record, full_move, side))) continue;
      if (const BoardSquares* before = stored_position(record, full_move, side))
        game.push_back(GamePosition{Position::FromSquares(*before), side});
    }
  }
  game.push_back(GamePosition{session_.board(), session_.side_to_move()});
  return game;
}

void DamExchangeLink::SetEndgameFiles(EndgameFiles* files) {
  if (files == endgame_files_) return;
  endgame_files_ = files;
  prover_.reset();
}

ProvenEnd DamExchangeLink::ProveGameEnd() {
  if (!prover_) prover_ = std::make_unique<GameEndProver>(endgame_files_, session_.engine().giveaway());
  const std::vector<GamePosition> game = GamePositions();
  return prover_->Prove(game);
}

void DamExchangeLink::EndGameWith(ProgramResult result) {
  const int program = -ip_move_color_;
  if (result == ProgramResult::Draw) {
    ShowDrawWindow(session_, kDrawAgreed);
  } else {
    const int winner = result == ProgramResult::Win ? program : ip_move_color_;
    EndGameByWin(session_, winner == kWhite);
  }
}

void DamExchangeLink::CommentAfterLastMove(const std::string& text) {
  std::string& slot = session_.record().header.comments[static_cast<std::size_t>(played_half_moves(session_.record()))];
  slot += (slot.empty() ? "{" : " {") + text + "}";
}

// The peer's word on the result counts only where the game bears it out:
// what the rules or the databases prove, or its own resignation. Anything
// else stops the game without a result.
void DamExchangeLink::HandlePeerEnd(const GameEnd& end) {
  peer_end_received_ = true;
  if (!in_game_) {
    // The answer to the program's own GAMEEND.
    return;
  }
  session_.Log(" DXP GAMEEND from the peer s=" + encode(end));
  ControllerFlags& flags = session_.flags;
  if (flags.game_over) {
    // The rules ended it here already: it is scored by its own result.
    FinishGame(ResultOfRecord(), "rules", EndNotice::Answer);
    return;
  }
  session_.AbandonRunningDecision();
  flags.engine_to_move = false;
  const ProvenEnd proven = ProveGameEnd();
  if (proven) {
    const ProgramResult result = program_result(proven.result, -ip_move_color_);
    EndGameWith(result);
    FinishGame(result, "peer GAMEEND: " + proven.reason, EndNotice::Answer);
  } else if (end.reason == EndReason::SenderLoses) {
    EndGameWith(ProgramResult::Win);
    FinishGame(ProgramResult::Win, "peer resigned", EndNotice::Answer);
  } else {
    flags.game_over = true;
    flags.clock_running = false;
    CommentAfterLastMove("the peer ended the game (reason " + std::string(1, static_cast<char>(end.reason)) + ": " +
                         peer_reason_words(end.reason) + "); the position proves no result");
    FinishGame(ProgramResult::Unknown, "peer GAMEEND not proven", EndNotice::Answer);
  }
}

void DamExchangeLink::EndGameOnTimeLimit() {
  if (!in_game_ || session_.flags.game_over) return;
  const int silent = session_.side_to_move();
  session_.Log(" DXP game time limit reached; the side to move loses colxod=" + std::to_string(silent));
  session_.AbandonRunningDecision();
  session_.flags.engine_to_move = false;
  EndGameByWin(session_, silent != kWhite);
  FinishGame(ResultOfRecord(), "time limit", EndNotice::Announce);
}

void DamExchangeLink::InterruptGame(const std::string& reason) {
  if (!in_game_) return;
  // The local game may go on (the window's user plays on), the engine's
  // running search with it.
  session_.Log(" DXP game interrupted: " + reason);
  CommentAfterLastMove("game interrupted: " + reason);
  FinishGame(ProgramResult::Unknown, "interrupted: " + reason, EndNotice::None, true);
}

void DamExchangeLink::FinishGame(ProgramResult result, std::string how, EndNotice notice, bool interrupted) {
  in_game_ = false;
  engine_moved_last_ = false;
  own_end_seen_ms_.reset();
  session_.flags.await_peer_move = false;
  if (notice != EndNotice::None && !end_sent_) {
    end_sent_ = true;
    const EndReason reason = notice == EndNotice::Announce ? reason_for(result) : EndReason::Unknown;
    const std::string text = encode(GameEnd{reason, !wants_next_game_});
    Send(text);
    display_.AddLogEntry(">" + text);
  }
  session_.Log(" DXP game finished how=" + how);
  if (on_game_finished) on_game_finished(FinishedGame{result, std::move(how), interrupted});
}

}  // namespace velmora::dxp
