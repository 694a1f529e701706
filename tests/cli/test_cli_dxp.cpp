// velmora-cli dxp over real loopback connections: the program against
// itself for a whole game, and against small scripted peers for the
// refusal, the malformed move, the second connection, and the games kept
// when a run is cut short.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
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
#include <thread>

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
    const std::string command = "exec " + velmora::testing::CliPath() + " dxp listen --port 0 " + options + " 2>&1";
    int output[2] = {-1, -1};
    if (pipe(output) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(output[1], STDOUT_FILENO);
      close(output[0]);
      close(output[1]);
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(output[1]);
    output_pipe_ = fdopen(output[0], "r");
    std::array<char, 4096> line{};
    while (output_pipe_ != nullptr && fgets(line.data(), static_cast<int>(line.size()), output_pipe_) != nullptr) {
      output_ += line.data();
      if (std::sscanf(line.data(), "listening on port %d", &port_) == 1) break;
    }
  }
  ~ListeningProgram() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    Finish();
  }
  int port() const { return port_; }
  void Signal(int signal) const { kill(pid_, signal); }
  // Everything it printed, once it has ended; and its exit code.
  testing::CliOutput Finish() {
    std::array<char, 4096> line{};
    while (output_pipe_ != nullptr && fgets(line.data(), static_cast<int>(line.size()), output_pipe_) != nullptr)
      output_ += line.data();
    if (output_pipe_ != nullptr) fclose(output_pipe_);
    output_pipe_ = nullptr;
    int status = 0;
    if (pid_ > 0) waitpid(pid_, &status, 0);
    pid_ = -1;
    return {output_, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
  }

 private:
  pid_t pid_ = -1;
  FILE* output_pipe_ = nullptr;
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

TEST(CliDxp, AnOutputFileThatCannotBeWrittenStopsTheRunBeforeAnyGame) {
  TemporaryFolder folder;
  const std::string out = (folder.path() / "no such folder" / "games.pdn").string();
  const testing::CliOutput output = RunCli("dxp listen --port 0 --home " + folder.path().string() + " --out \"" + out + "\"");
  EXPECT_EQ(output.exit_code, 1) << output.text;
  EXPECT_NE(output.text.find("cannot write"), std::string::npos) << output.text;
  EXPECT_EQ(output.text.find("listening on port"), std::string::npos) << output.text;
}

// A scripted peer on the listening side: reads the request (and the chat
// before it: `request` gets them all, joined by "|"), answers with
// `answer`; then, when there is more to say, sends `then`, waits for the
// program's move and leaves, else waits until the program leaves.
testing::CliOutput ConnectToScriptedPeer(const std::string& answer, const std::string& then, const std::string& colour,
                                        std::string* request, const std::string& options = "") {
  const Socket server = Socket::Listening();
  std::future<std::string> peer = std::async(std::launch::async, [&server, answer, then] {
    const Socket connection = server.Accept();
    std::string received = connection.ReadMessage();
    for (std::string message = received; message.starts_with('C');) {
      message = connection.ReadMessage();
      received += "|" + message;
    }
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
  const testing::CliOutput output =
      ConnectToScriptedPeer("A" + kPeerName + "1" + std::string(1, '\0'), "", "Z", &request, "--chat \"hello there\"");
  // The chat goes before the request.
  EXPECT_EQ(request, "Chello there|R01Velmora Version 6.55.0.14       Z010000A");
  EXPECT_NE(output.text.find(">Chello there\n"), std::string::npos) << output.text;
  EXPECT_EQ(output.exit_code, 1) << output.text;
  EXPECT_NE(output.text.find("Velmora - Scripted peer DanExchange game is refusing. Code=1"), std::string::npos)
      << output.text;
  EXPECT_NE(output.text.find("summary games 0"), std::string::npos) << output.text;
}

TEST(CliDxp, AMalformedMoveIsLoggedAndThePeerWaitedFor) {
  TemporaryFolder folder;
  const std::filesystem::path pdn = folder.path() / "games.pdn";
  std::string request;
  const std::string nul(1, '\0');
  // The peer plays White (asked with colour W): its malformed first move is
  // refused, its second one played; then it leaves in mid-game.
  const testing::CliOutput output = ConnectToScriptedPeer(
      "A" + kPeerName + "0" + nul, "M00xx2217" "00" + nul + "M00012217" "00" + nul, "W", &request,
      "--out " + pdn.string());
  EXPECT_EQ(request, "R01Velmora Version 6.55.0.14       W010000A");
  EXPECT_NE(output.text.find(" wrong move"), std::string::npos) << output.text;
  EXPECT_NE(output.text.find("<M0001221700"), std::string::npos) << output.text;
  // The program answered the good move before the peer left.
  EXPECT_NE(output.text.find("\n>M"), std::string::npos) << output.text;
  EXPECT_NE(output.text.find("wrong 1"), std::string::npos) << output.text;
  // The game cut short is kept, without a result, the reason noted; and the
  // run, cut short, says so.
  EXPECT_NE(output.text.find("summary games 1 wins 0 draws 0 losses 0 wrong 1"), std::string::npos) << output.text;
  EXPECT_EQ(output.exit_code, 1) << output.text;
  const std::string games = ReadFile(pdn);
  EXPECT_NE(games.find("[Result \"*\"]"), std::string::npos) << games;
  EXPECT_NE(games.find("1.22-17 "), std::string::npos) << games;
  EXPECT_NE(games.find("{game interrupted: the connection ended}"), std::string::npos) << games;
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

const std::string kNul(1, '\0');
// The peer's request: the listening program (the follower) plays White.
const std::string kRequestFollowerWhite = "R01" + kPeerName + "W010000A";

TEST(CliDxp, AConnectionWithoutARequestLocksNobodyOutAndTheListenerGoesOn) {
  TemporaryFolder folder;
  ListeningProgram listener("--movetime 20 --game-limit 1 --home " + folder.path().string());
  ASSERT_NE(listener.port(), 0);
  {
    // It chats and leaves without asking for a game.
    const Socket chatting = Socket::ConnectedTo(listener.port());
    chatting.Write("Chello" + kNul);
  }
  // The wait for a request is not the game's time limit.
  const Socket peer = Socket::ConnectedTo(listener.port());
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  peer.Write(kRequestFollowerWhite + kNul);
  // The acceptance ends with NUL like every other message.
  EXPECT_EQ(peer.ReadMessage(), "AVelmora Version 6.55.0.14       0");
  EXPECT_EQ(peer.ReadMessage().substr(0, 1), "M");
  {
    const Socket third = Socket::ConnectedTo(listener.port());
    EXPECT_TRUE(third.ClosedByPeer());  // a game runs
  }
  // The peer resigns: its loss stands, and the answer carries reason 0.
  peer.Write("E10" + kNul);
  EXPECT_EQ(peer.ReadMessage(), "E01");
  const testing::CliOutput output = listener.Finish();
  EXPECT_EQ(output.exit_code, 0) << output.text;
  EXPECT_NE(output.text.find("<Chello"), std::string::npos) << output.text;
  EXPECT_NE(output.text.find("waiting for the next connection"), std::string::npos) << output.text;
  EXPECT_NE(output.text.find("summary games 1 wins 1 draws 0 losses 0 wrong 0"), std::string::npos) << output.text;
}

TEST(CliDxp, EachGameIsAppendedAsItEndsAndSigtermKeepsTheRunningOne) {
  TemporaryFolder folder;
  const std::filesystem::path pdn = folder.path() / "games.pdn";
  const std::string earlier = "[Event \"an earlier run\"]\n[Result \"1/2-1/2\"]\n\n1.22-17 1/2-1/2\n\n";
  {
    std::ofstream file(pdn, std::ios::binary);
    file << earlier;
  }
  ListeningProgram listener("--games 5 --movetime 20 --home " + folder.path().string() + " --out " + pdn.string());
  ASSERT_NE(listener.port(), 0);
  const Socket peer = Socket::ConnectedTo(listener.port());
  peer.Write(kRequestFollowerWhite + kNul);
  ASSERT_EQ(peer.ReadMessage().substr(0, 1), "A");
  ASSERT_EQ(peer.ReadMessage().substr(0, 1), "M");
  peer.Write("E10" + kNul);
  EXPECT_EQ(peer.ReadMessage(), "E00");  // another game is welcome
  // The finished game is in the file before the next one begins.
  std::string games = ReadFile(pdn);
  EXPECT_EQ(games.substr(0, earlier.size()), earlier);
  EXPECT_NE(games.find("[Result \"1-0\"]"), std::string::npos) << games;
  // A new request in mid-game: the running game is kept, not thrown away.
  peer.Write(kRequestFollowerWhite + kNul);
  ASSERT_EQ(peer.ReadMessage().substr(0, 1), "A");
  ASSERT_EQ(peer.ReadMessage().substr(0, 1), "M");
  peer.Write(kRequestFollowerWhite + kNul);
  ASSERT_EQ(peer.ReadMessage().substr(0, 1), "A");
  ASSERT_EQ(peer.ReadMessage().substr(0, 1), "M");
  listener.Signal(SIGTERM);
  const testing::CliOutput output = listener.Finish();
  EXPECT_NE(output.text.find("summary games 3 wins 1 draws 0 losses 0 wrong 0"), std::string::npos) << output.text;
  games = ReadFile(pdn);
  EXPECT_EQ(games.substr(0, earlier.size()), earlier);
  EXPECT_NE(games.find("{game interrupted: a new game was requested}"), std::string::npos) << games;
  EXPECT_NE(games.find("{game interrupted: the program was stopped}"), std::string::npos) << games;
  std::size_t unfinished = 0;
  for (std::size_t at = games.find("[Result \"*\"]"); at != std::string::npos; at = games.find("[Result \"*\"]", at + 1))
    ++unfinished;
  EXPECT_EQ(unfinished, 2u) << games;
}

}  // namespace
}  // namespace velmora
