// SIGTERM (a session logout) and SIGINT (Ctrl+C in the terminal that
// started the program) turned into a readable file descriptor: the
// window's event loop watches it and runs the orderly shut-down, without
// questions, outside the signal handler where almost nothing is allowed.
#pragma once

namespace velmora {

class TerminationSignals {
 public:
  // Installs the handlers. One object at a time in a process: a signal
  // handler can only reach a descriptor kept in a static variable.
  TerminationSignals();
  // Restores the handlers that were there before.
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // False when the handlers could not be installed.
  bool installed() const { return read_fd_ >= 0; }
  // Becomes readable when a signal has arrived (for a socket notifier).
  int read_fd() const { return read_fd_; }
  // Empties the descriptor; true when a signal had arrived.
  bool Take();

 private:
  int read_fd_ = -1;
  int write_fd_ = -1;
};

}  // namespace velmora
