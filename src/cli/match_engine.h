// One engine of a match as the referee runs it: a `dxp listen` process on
// a free loopback port and the connection to it. What it prints on
// standard error is kept, so that a failure can be shown with the
// engine's own last words.
#pragma once

#include <QProcess>
#include <QTcpSocket>
#include <functional>
#include <string>

#include "cli/match_options.h"
#include "damexchange/message_framer.h"

namespace velmora::cli {

class MatchEngine {
 public:
  struct Events {
    std::function<void()> ready;                       // connected, games may start
    std::function<void(const std::string&)> message;   // one message without its terminator
    std::function<void(const std::string&)> gone;      // why: failed to start, crashed, ended
  };

  MatchEngine(const EngineSettings& settings, long long default_movetime_ms, Events events);
  ~MatchEngine();
  MatchEngine(const MatchEngine&) = delete;
  MatchEngine& operator=(const MatchEngine&) = delete;

  void Start();
  // Ends the connection; the engine is expected to end on its own.
  void Close();
  // Ends the connection and the process (the engine ends on its own when
  // the connection closes; it is killed when it does not).
  void Stop();
  bool ready() const { return connected_ && !gone_; }
  bool gone() const { return gone_; }
  bool started() const { return started_; }
  const EngineSettings& settings() const { return settings_; }
  void Send(const std::string& message);

 private:
  void ReadProcessErrors();
  void ReadMessages();
  void ProcessEnded(int exit_code, QProcess::ExitStatus status);
  void Gone(const std::string& why);
  std::string LastErrorLines() const;

  EngineSettings settings_;
  long long default_movetime_ms_;
  Events events_;
  QProcess process_;
  QTcpSocket socket_;
  dxp::MessageFramer framer_;
  std::string errors_;
  int port_ = 0;
  bool started_ = false;
  bool connected_ = false;
  bool gone_ = false;
  bool stopping_ = false;
};

}  // namespace velmora::cli
