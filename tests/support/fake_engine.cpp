// A small DamExchange engine that misbehaves on purpose, for the tests of
// the match's referee. It is started as an engine of `velmora-cli match`
// is ("PROGRAM dxp listen ... --port 0 --movetime MS ..."), listens on a
// loopback port, prints "listening on port N" and serves one connection.
// It plays the first legal move at once unless --behaviour says otherwise:
//
//   claim-win      accepts, then claims a win without moving
//   resign         resigns right after each of its own moves
//   bad-accept     answers the request with a malformed acceptance
//   crash          plays normally until the game --crash-at N, then dies
//   slow           thinks twice the --movetime it was given
//   silent         accepts, then never moves
//
// With --mark FILE it creates FILE once it has accepted a game.
//
// Whatever the behaviour, a game request that comes before the end of the
// running game was announced (the referee's GAMEEND) is a fault of the
// referee: the engine says so and ends with exit code 4.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <variant>

#include "damexchange/message_framer.h"
#include "damexchange/messages.h"
#include "records/notation.h"
#include "rules/move_execution.h"
#include "rules/move_generation.h"
#include "rules/worker_tables.h"

namespace {

using namespace velmora;
using namespace velmora::dxp;

constexpr int kPly = 1;

struct Settings {
  std::string behaviour = "normal";
  int crash_at = 0;
  long long movetime_ms = 100;
  std::string mark;
};

Settings read_settings(int argc, char** argv) {
  Settings settings;
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--behaviour") settings.behaviour = argv[i + 1];
    if (option == "--crash-at") settings.crash_at = std::atoi(argv[i + 1]);
    if (option == "--movetime") settings.movetime_ms = std::atoll(argv[i + 1]);
    if (option == "--mark") settings.mark = argv[i + 1];
  }
  return settings;
}

int listen_on_loopback(int& port) {
  const int server = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(server, 1) != 0) return -1;
  socklen_t length = sizeof address;
  ::getsockname(server, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return server;
}

class FakeEngine {
 public:
  FakeEngine(int connection, const Settings& settings)
      : connection_(connection), settings_(settings), tables_(WorkerTables::Create()) {}

  // Serves the connection until the referee closes it.
  int Serve() {
    char buffer[4096];
    while (true) {
      const ssize_t got = ::read(connection_, buffer, sizeof buffer);
      if (got <= 0) return 0;
      for (const std::string& message : framer_.Feed(std::string_view(buffer, static_cast<std::size_t>(got))).messages) {
        const int code = Handle(message);
        if (code >= 0) return code;
      }
    }
  }

 private:
  // -1 to go on, else the exit code.
  int Handle(const std::string& text) {
    const DecodeResult decoded = decode_message(text);
    if (!decoded.ok) return -1;
    if (const auto* request = std::get_if<GameRequest>(&decoded.message)) return Request(*request);
    if (const auto* move = std::get_if<MoveMessage>(&decoded.message)) {
      if (!in_game_) return -1;
      Apply(move->from, move->to);
      if (settings_.behaviour != "silent") Play();
    }
    if (std::holds_alternative<GameEnd>(decoded.message)) {
      // The answer to the referee's GAMEEND (none when this side ended the game).
      if (!end_sent_) Send(encode(GameEnd{EndReason::Unknown, false}));
      end_sent_ = true;
      in_game_ = false;
    }
    return -1;
  }

  int Request(const GameRequest& request) {
    if (in_game_) {
      std::cerr << "fake engine: a game request came in a running game\n";
      return 4;
    }
    ++games_;
    end_sent_ = false;
    if (settings_.behaviour == "crash" && games_ == settings_.crash_at) {
      std::cerr << "fake engine: crashing at game " << games_ << std::endl;
      std::abort();
    }
    if (settings_.behaviour == "bad-accept") {
      Send("A" + std::string("Fake"));
      return -1;
    }
    in_game_ = true;
    my_side_ = request.follower_colour == Colour::White ? kWhite : kBlack;
    side_to_move_ = request.setup_side_to_move == Colour::White ? kWhite : kBlack;
    position_ = Position::Empty();
    for (int n = 1; n <= 32; ++n) {
      const char c = request.setup_squares[static_cast<std::size_t>(n - 1)];
      position_[square_from_number(n)] = static_cast<std::int8_t>(c == 'w' ? kWhiteMan : c == 'z' ? kBlackMan : c == 'W' ? kWhiteKing : c == 'Z' ? kBlackKing : kEmpty);
    }
    Send(encode(GameAccept{"Fake engine", '0'}));
    if (!settings_.mark.empty()) std::ofstream(settings_.mark) << "accepted\n";
    if (settings_.behaviour == "claim-win") {
      end_sent_ = true;
      Send(encode(GameEnd{EndReason::SenderWins, false}));
      return -1;
    }
    if (settings_.behaviour != "silent") Play();
    return -1;
  }

  int Generate() {
    tables_->position(kPly) = position_;
    tables_->position(kPly)[0] = kBorder;
    tables_->SetSideToMove(kPly, side_to_move_);
    GenerateMoveRecords(*tables_, kPly, side_to_move_);
    return tables_->kvs(kPly);
  }

  void Apply(int from, int to) {
    const int count = Generate();
    for (int i = 1; i <= count; ++i) {
      const Move& move = tables_->record(kPly, i);
      if (square_number(move.from()) != from || square_number(move.to()) != to) continue;
      MakeMoveRecord(*tables_, kPly, i);
      position_ = Position::FromSquares(tables_->position(kPly + 1).Squares());
      side_to_move_ = -side_to_move_;
      return;
    }
  }

  // The first legal move, when it is this side's turn.
  void Play() {
    if (!in_game_ || side_to_move_ != my_side_) return;
    const int count = Generate();
    if (count == 0) return;
    if (settings_.behaviour == "slow")
      std::this_thread::sleep_for(std::chrono::milliseconds(2 * settings_.movetime_ms));
    const Move move = tables_->record(kPly, 1);
    MoveMessage message;
    message.from = square_number(move.from());
    message.to = square_number(move.to());
    for (int i = 0; i < move.captured_count(); ++i) message.captured.push_back(square_number(move.captured(i)));
    Apply(message.from, message.to);
    Send(encode(message));
    if (settings_.behaviour == "resign") {
      end_sent_ = true;
      Send(encode(GameEnd{EndReason::SenderLoses, false}));
    }
  }

  void Send(const std::string& message) {
    const std::string bytes = message + std::string(1, '\0');
    if (::write(connection_, bytes.data(), bytes.size()) < 0) std::exit(5);
  }

  int connection_;
  Settings settings_;
  std::unique_ptr<WorkerTables> tables_;
  MessageFramer framer_;
  Position position_ = Position::Initial();
  int side_to_move_ = kWhite;
  int my_side_ = kWhite;
  int games_ = 0;
  bool in_game_ = false;
  bool end_sent_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  const Settings settings = read_settings(argc, argv);
  int port = 0;
  const int server = listen_on_loopback(port);
  if (server < 0) {
    std::cerr << "fake engine: cannot listen\n";
    return 1;
  }
  std::cerr << "listening on port " << port << std::endl;
  const int connection = ::accept(server, nullptr, nullptr);
  if (connection < 0) return 1;
  FakeEngine engine(connection, settings);
  const int code = engine.Serve();
  ::close(connection);
  ::close(server);
  return code;
}
