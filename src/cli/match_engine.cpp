// Starting, talking to and stopping one engine of a match.
#include "cli/match_engine.h"

#include <unistd.h>

#include <sstream>
#include <vector>

namespace velmora::cli {

namespace {

constexpr std::size_t kKeptErrorBytes = 8192;
constexpr int kShownErrorLines = 3;
constexpr int kEndWaitMs = 3000;
constexpr int kExitWaitMs = 500;
const std::string kPortAnnouncement = "listening on port ";

}  // namespace

MatchEngine::MatchEngine(const EngineSettings& settings, long long default_movetime_ms, Events events)
    : settings_(settings), default_movetime_ms_(default_movetime_ms), events_(std::move(events)) {
  process_.setStandardOutputFile(QProcess::nullDevice());
  // Its own process group: a Ctrl+C at the terminal stops the referee,
  // which then ends the games in order, and not the engines under it.
  process_.setChildProcessModifier([] { ::setpgid(0, 0); });
  QObject::connect(&process_, &QProcess::readyReadStandardError, [this] { ReadProcessErrors(); });
  QObject::connect(&process_, &QProcess::finished,
                   [this](int exit_code, QProcess::ExitStatus status) { ProcessEnded(exit_code, status); });
  QObject::connect(&process_, &QProcess::errorOccurred, [this](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) Gone("failed to start: " + process_.errorString().toStdString());
  });
  QObject::connect(&socket_, &QTcpSocket::connected, [this] {
    connected_ = true;
    if (!gone_) events_.ready();
  });
  QObject::connect(&socket_, &QTcpSocket::readyRead, [this] { ReadMessages(); });
  QObject::connect(&socket_, &QTcpSocket::disconnected, [this] {
    // A process that dies closes its connection first: its end tells more.
    if (!gone_ && !stopping_ && process_.waitForFinished(kExitWaitMs)) return;
    if (!gone_) Gone("closed the connection");
  });
}

MatchEngine::~MatchEngine() {
  socket_.disconnect();
  process_.disconnect();
  Stop();
}

void MatchEngine::Start() {
  std::vector<std::string> command;
  for (const QString& word : QProcess::splitCommand(QString::fromStdString(settings_.command))) command.push_back(word.toStdString());
  const std::vector<std::string> words = engine_launch_words(command, settings_, default_movetime_ms_);
  QStringList arguments;
  for (std::size_t i = 1; i < words.size(); ++i) arguments << QString::fromStdString(words[i]);
  // What is left of an earlier run goes first.
  stopping_ = true;
  socket_.abort();
  if (process_.state() != QProcess::NotRunning) {
    process_.kill();
    process_.waitForFinished(1000);
  }
  stopping_ = false;
  errors_.clear();
  port_ = 0;
  connected_ = gone_ = false;
  framer_ = dxp::MessageFramer{};
  started_ = true;
  process_.start(words.empty() ? QString() : QString::fromStdString(words.front()), arguments);
}

void MatchEngine::Close() {
  // The end the referee asked for is no failure of the engine.
  stopping_ = true;
  // What is still to be sent (the last GAMEEND) goes out first.
  socket_.flush();
  socket_.disconnectFromHost();
  if (socket_.state() != QAbstractSocket::UnconnectedState) socket_.waitForDisconnected(kExitWaitMs);
}

void MatchEngine::Stop() {
  Close();
  if (process_.state() == QProcess::NotRunning) return;
  if (!process_.waitForFinished(kEndWaitMs)) process_.kill();
  process_.waitForFinished(1000);
}

void MatchEngine::Send(const std::string& message) {
  if (!ready()) return;
  const std::string bytes = message + std::string(1, '\0');
  socket_.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void MatchEngine::ReadProcessErrors() {
  errors_ += process_.readAllStandardError().toStdString();
  if (port_ == 0) {
    const std::size_t at = errors_.find(kPortAnnouncement);
    if (at != std::string::npos && errors_.find('\n', at) != std::string::npos) {
      port_ = std::atoi(errors_.c_str() + at + kPortAnnouncement.size());
      socket_.connectToHost("127.0.0.1", static_cast<quint16>(port_));
    }
  }
  if (errors_.size() > 2 * kKeptErrorBytes) errors_.erase(0, errors_.size() - kKeptErrorBytes);
}

void MatchEngine::ReadMessages() {
  const QByteArray bytes = socket_.readAll();
  const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  for (const std::string& message : framer_.Feed(text).messages) {
    if (gone_) return;
    events_.message(message);
  }
}

void MatchEngine::ProcessEnded(int exit_code, QProcess::ExitStatus status) {
  ReadProcessErrors();
  const std::string how = status == QProcess::CrashExit ? "crashed" : "ended with exit code " + std::to_string(exit_code);
  Gone(connected_ ? how : "failed to start (" + how + ")");
}

void MatchEngine::Gone(const std::string& why) {
  if (gone_) return;
  gone_ = true;
  if (stopping_) return;
  const std::string last = LastErrorLines();
  events_.gone(last.empty() ? why : why + "; its last output: " + last);
}

std::string MatchEngine::LastErrorLines() const {
  std::vector<std::string> lines;
  std::istringstream text(errors_);
  std::string line;
  while (std::getline(text, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(' ') != std::string::npos && !line.starts_with(kPortAnnouncement)) lines.push_back(line);
  }
  std::string last;
  const std::size_t first = lines.size() > kShownErrorLines ? lines.size() - kShownErrorLines : 0;
  for (std::size_t i = first; i < lines.size(); ++i) last += (last.empty() ? "" : " | ") + lines[i];
  return last;
}

}  // namespace velmora::cli
