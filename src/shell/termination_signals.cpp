/*
 * Turns SIGTERM and SIGINT into a flag that ordinary code can poll: the handler writes a byte into
 * a pipe, and Take empties the pipe and tells whether anything was there. Several signals between
 * two calls count as one.
 */
#include "shell/termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace velmora {

namespace {

// The only state a signal handler can reach.
volatile std::sig_atomic_t signal_write_fd = -1;
struct sigaction previous_term{};
struct sigaction previous_int{};

void NoteSignal(int) {
  // The interrupted code may be about to read errno, which write can change.
  const int saved_errno = errno;
  const char byte = 1;
  // A full pipe already says that a signal came.
  [[maybe_unused]] const ssize_t ignored = ::write(signal_write_fd, &byte, 1);
  errno = saved_errno;
}

}  // namespace

TerminationSignals::TerminationSignals() {
  int fds[2];
  // Non-blocking ends keep the handler from hanging on a full pipe and let Take return on an empty
  // one.
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  read_fd_ = fds[0];
  write_fd_ = fds[1];
  // Set before the handlers are installed, so that the first signal already finds the pipe.
  signal_write_fd = write_fd_;
  struct sigaction action{};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, &previous_term);
  ::sigaction(SIGINT, &action, &previous_int);
}

TerminationSignals::~TerminationSignals() {
  if (read_fd_ < 0) return;
  ::sigaction(SIGTERM, &previous_term, nullptr);
  ::sigaction(SIGINT, &previous_int, nullptr);
  // The previous handlers are back by now, so later signals no longer use the descriptors about to
  // be closed.
  signal_write_fd = -1;
  ::close(read_fd_);
  ::close(write_fd_);
}

bool TerminationSignals::Take() {
  if (read_fd_ < 0) return false;
  bool arrived = false;
  char buffer[64];
  for (;;) {
    const ssize_t got = ::read(read_fd_, buffer, sizeof buffer);
    if (got > 0) {
      arrived = true;
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    return arrived;
  }
}

}  // namespace velmora
