// velmora-cli dxp over real loopback connections: the program against
// itself for a whole game, and against small scripted peers for the
// refusal, the malformed move and the second connection.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include "support/build_paths.h"
#include "support/cli_runner.h"
#include "support/temporary_folder.h"

namespace velmora {
namespace {

using testing::ReadFile;
using testing::RunCli;
using testing::TemporaryFolder;

const std::string kPeerName = "Scripted peer                   ";  // 32 characters

// A started `velmora-cli dxp listen --port 0 ...`, its port read from the
// line it prints once it listens; the rest of its output read at the end.
class ListeningProgram {
 public:
  explicit ListeningProgram(const std::string& options) {
    const std::string command = velmora::testing::CliPath() + " dxp listen --port 0 " + options + " 2>&1";
    pipe_ = popen(command.c_str(), "r");
    std::array<char, 4096> line{};
    while (pipe_ != nullptr && fgets(line.data(), static_cast<int>(line.size()), pipe_) != nullptr) {
      output_ += line.data();
      if (std::sscanf(line.data(), "listening on port %d", &port_) == 1) break;
    }
  }
  ~ListeningProgram() {
    if (pipe_ != nullptr) pclose(pipe_);
  }
  int port() const { return port_; }
  // Everything it printed, once it has ended; and its exit code.
  testing::CliOutput Finish() {
    std::array<char, 4096> line{};
    while (fgets(line.data(), static_cast<int>(line.size()), pipe_) != nullptr) output_ += line.data();
    const int status = pclose(pipe_);
    pipe_ = nullptr;
    return {output_, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
  }

 private:
  FILE* pipe_ = nullptr;
  std::string output_;
  int port_ = 0;
};

// A loopback socket: a listening one (port() names it) or a connected one.
class Socket {
 public:
  Socket() : fd_(socket(AF_INET, SOCK_STREAM, 0)) { LimitReads(); }
  ~Socket() {
    if (fd_ >= 0) close(fd_);
  }
  Socket(Socket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  static Socket Listening() {
    Socket server;
    sockaddr_in address = Loopback(0);
    bind(server.fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(server.fd_, 4);
    return server;
  }
  static Socket ConnectedTo(int port) {
    Socket client;
    sockaddr_in address = Loopback(port);
    connect(client.fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    return client;
  }
  int port() const {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
  }
  Socket Accept() const {
    Socket accepted(accept(fd_, nullptr, nullptr));
    return accepted;
  }
  void Write(const std::string& bytes) const { (void)!write(fd_, bytes.data(), bytes.size()); }
  // Reads up to and without the next NUL; empty when the connection ended.
  std::string ReadMessage() const {
    std::string message;
    char c = 0;
    while (read(fd_, &c, 1) == 1) {
      if (c == '\0') return message;
      message += c;
    }
    return message;
  }
  // Waits until the other side closes (or resets) the connection; false
  // when it is still open after the read limit.
  bool ClosedByPeer() const {
    char c = 0;
    ssize_t got = 0;
    while ((got = read(fd_, &c, 1)) == 1) {
    }
    return got == 0 || errno != EAGAIN;
  }

 private:
  explicit Socket(int fd) : fd_(fd) { LimitReads(); }
  // No read waits longer than this: a fault shows as a failure, not a hang.
  void LimitReads() const {
    timeval limit{.tv_sec = 30, .tv_usec = 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  }
  static sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
  }
  int fd_;
};

struct Summary {
  int games = -1, wins = -1, draws = -1, losses = -1, wrong = -1;
};
// The summary line of a dxp run; all -1 when it printed none.
Summary SummaryOf(const std::string& output) {
  Summary summary;
  const std::size_t at = output.find("summary games ");
  if (at != std::string::npos)
    std::sscanf(output.c_str() + at, "summary games %d wins %d draws %d losses %d wrong %d", &summary.games,
                &summary.wins, &summary.draws, &summary.losses, &summary.wrong);
  return summary;
}

TEST(CliDxp, TheProgramPlaysItselfAWholeGameOverLoopback) {
  TemporaryFolder folder;
  const std::string home = " --home " + folder.path().string();
  ListeningProgram listener("--movetime 20" + home + " --out " + (folder.path() / "listen.pdn").string());
  ASSERT_NE(listener.port(), 0);
  const testing::CliOutput connecting = RunCli("dxp connect 127.0.0.1 --port " + std::to_string(listener.port()) +
                                               " --movetime 20" + home + " --out " + (folder.path() / "connect.pdn").string());
  const testing::CliOutput listening = listener.Finish();
  ASSERT_EQ(connecting.exit_code, 0) << connecting.text;
  ASSERT_EQ(listening.exit_code, 0) << listening.text;
  EXPECT_NE(connecting.text.find(">R01Velmora Version 6.55.0.14       Z010000A\n"), std::string::npos);
  EXPECT_NE(connecting.text.find("<AVelmora Version 6.55.0.14       0\n"), std::string::npos);
  EXPECT_NE(listening.text.find("<R01Velmora Version 6.55.0.14       Z010000A\n"), std::string::npos);
  EXPECT_NE(listening.text.find(">M"), std::string::npos);
  // One game each, the results mirrored, no wrong move.
  const Summary white = SummaryOf(connecting.text);
  const Summary black = SummaryOf(listening.text);
  EXPECT_EQ(white.games, 1) << connecting.text;
  EXPECT_EQ(black.games, 1) << listening.text;
  EXPECT_EQ(white.wins, black.losses);
  EXPECT_EQ(white.draws, black.draws);
  EXPECT_EQ(white.losses, black.wins);
  EXPECT_EQ(white.wins + white.draws + white.losses, 1);
  EXPECT_EQ(white.wrong + black.wrong, 0);
  const std::string white_pdn = ReadFile(folder.path() / "connect.pdn");
  const std::string black_pdn = ReadFile(folder.path() / "listen.pdn");
  EXPECT_NE(white_pdn.find("[Black \"Velmora Version 6.55.0.14\"]"), std::string::npos) << white_pdn;
  EXPECT_NE(black_pdn.find("1."), std::string::npos) << black_pdn;
}

TEST(CliDxp, ConnectingWhereNothingListensFailsAtOnce) {
  const int free_port = Socket::Listening().port();  // closed again: nothing listens there
  const auto start = std::chrono::steady_clock::now();
  const testing::CliOutput output = RunCli("dxp connect 127.0.0.1 --port " + std::to_string(free_port));
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(output.exit_code, 1) << output.text;
  EXPECT_NE(output.text.find("cannot connect"), std::string::npos) << output.text;
  EXPECT_NE(output.text.find("Damexchange is not connected..."), std::string::npos) << output.text;
  // Only a bound against hanging: the limit itself is 500 ms.
  EXPECT_LT(elapsed, std::chrono::seconds(10));
}

// A scripted peer on the listening side: reads the request, answers with
// `answer`; then, when there is more to say, sends `then`, waits for the
// program's move and leaves, else waits until the program leaves.
testing::CliOutput ConnectToScriptedPeer(const std::string& answer, const std::string& then, const std::string& colour,
                                        std::string* request, const std::string& options = "") {
  const Socket server = Socket::Listening();
  std::future<std::string> peer = std::async(std::launch::async, [&server, answer, then] {
    const Socket connection = server.Accept();
    const std::string received = connection.ReadMessage();
    connection.Write(answer);
    if (then.empty()) {
      connection.ClosedByPeer();
      return received;
    }
    connection.Write(then);
    for (std::string message = connection.ReadMessage(); !message.empty() && message[0] != 'M';
         message = connection.ReadMessage()) {
    }
    return received;
  });
  testing::CliOutput output =
      RunCli("dxp connect 127.0.0.1 --port " + std::to_string(server.port()) + " --color " + colour + " --movetime 20 " + options);
  *request = peer.get();
  return output;
}

TEST(CliDxp, ARefusingAnswerEndsTheConnection) {
  std::string request;
  const testing::CliOutput output = ConnectToScriptedPeer("A" + kPeerName + "1" + std::string(1, '\0'), "", "Z", &request);
  EXPECT_EQ(request, "R01Velmora Version 6.55.0.14       Z010000A");
  EXPECT_EQ(output.exit_code, 1) << output.text;
  EXPECT_NE(output.text.find("Velmora - Scripted peer DanExchange game is refusing. Code=1"), std::string::npos)
      << output.text;
  EXPECT_NE(output.text.find("summary games 0"), std::string::npos) << output.text;
}

TEST(CliDxp, AMalformedMoveIsLoggedAndThePeerWaitedFor) {
  std::string request;
  const std::string nul(1, '\0');
  // The peer plays White (asked with colour W): its malformed first move is
  // refused, its second one played; then it leaves.
  const testing::CliOutput output = ConnectToScriptedPeer(
      "A" + kPeerName + "0" + nul, "M00xx2217" "00" + nul + "M00012217" "00" + nul, "W", &request);
  EXPECT_EQ(request, "R01Velmora Version 6.55.0.14       W010000A");
  EXPECT_NE(output.text.find(" wrong move"), std::string::npos) << output.text;
  EXPECT_NE(output.text.find("<M0001221700"), std::string::npos) << output.text;
  // The program answered the good move before the peer left.
  EXPECT_NE(output.text.find("\n>M"), std::string::npos) << output.text;
  EXPECT_NE(output.text.find("wrong 1"), std::string::npos) << output.text;
}

TEST(CliDxp, ASilentPeerLosesTheGameOnTheTimeLimit) {
  std::string request;
  // The peer is to play White and never moves.
  const testing::CliOutput output =
      ConnectToScriptedPeer("A" + kPeerName + "0" + std::string(1, '\0'), "", "W", &request, "--game-limit 1");
  EXPECT_EQ(output.exit_code, 0) << output.text;
  EXPECT_NE(output.text.find("time limit"), std::string::npos) << output.text;
  EXPECT_NE(output.text.find(">E31\n"), std::string::npos) << output.text;
  EXPECT_NE(output.text.find("summary games 1 wins 1 draws 0 losses 0 wrong 0"), std::string::npos) << output.text;
}

TEST(CliDxp, ASecondConnectionIsRefusedWhileOneLasts) {
  TemporaryFolder folder;
  ListeningProgram listener("--home " + folder.path().string());
  ASSERT_NE(listener.port(), 0);
  {
    const Socket first = Socket::ConnectedTo(listener.port());
    first.Write("Chello" + std::string(1, '\0'));
    const Socket second = Socket::ConnectedTo(listener.port());
    EXPECT_TRUE(second.ClosedByPeer());
  }
  const testing::CliOutput output = listener.Finish();
  EXPECT_EQ(output.exit_code, 0) << output.text;
  EXPECT_NE(output.text.find("<Chello"), std::string::npos) << output.text;
  EXPECT_NE(output.text.find("summary games 0 wins 0 draws 0 losses 0 wrong 0"), std::string::npos) << output.text;
}

}  // namespace
}  // namespace velmora
