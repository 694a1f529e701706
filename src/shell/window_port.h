// The only way the core reaches the user: questions, messages, progress,
// the window caption and letting the window process its events during
// long work. The desktop program implements it with Qt; tests use a
// recording fake that answers from a script; the command-line tool uses a
// silent one. Every method has a harmless default so that an
// implementation overrides only what it shows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class WindowPort {
 public:
  virtual ~WindowPort() = default;

  // A Yes/No question; true for Yes. The default answers No.
  virtual bool AskYesNo(std::string_view caption, std::string_view question) {
    (void)caption;
    (void)question;
    return false;
  }
  // A message the user acknowledges.
  virtual void Inform(std::string_view caption, std::string_view message) {
    (void)caption;
    (void)message;
  }
  // Picks one of several texts (for example capture routes); returns its
  // index, or -1 when the user cancels. The default takes the first.
  virtual int ChooseAmong(std::string_view caption, const std::vector<std::string>& choices) {
    (void)caption;
    return choices.empty() ? -1 : 0;
  }
  // Progress of a long operation: `done` of `total` (total 0 hides it).
  virtual void ShowProgress(std::string_view what, long long done, long long total) {
    (void)what;
    (void)done;
    (void)total;
  }
  // Lets the window process pending events (clicks on Stop, clock ticks).
  virtual void PumpEvents() {}
  // The main window's caption.
  virtual void SetCaption(std::string_view caption) { (void)caption; }
};

// The command-line tool's window: asks nothing, shows nothing.
class SilentWindow final : public WindowPort {};

}  // namespace velmora
