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

#include "shell/move_display.h"

namespace velmora {

// One side's clock as the window shows it: hours without a leading zero,
// minutes and seconds with two digits; red once the time has run out.
struct ClockFace {
  std::string hours = "0";
  std::string minutes = "00";
  std::string seconds = "00";
  bool overrun = false;
};

// The small draw window: its code selects the text; the engine's offer
// (code 1) asks Yes or No, every other code only informs.
struct DrawWindowContent {
  int code = 0;
  std::string caption;
  std::string text;
  bool yes_no = false;
  bool large_font = false;  // the plain " Draw... " of code 2
  std::string yes_text;
  std::string no_text;
};

// Closed: the user closed the window without pressing a button.
enum class DrawWindowAnswer { Yes, No, Ok, Closed };
struct HeaderDialogFields;

// What a file dialog shows: "filter" is "Name|*.ext|Name|*.ext" as the
// program's dialogs list their forms; indexes count from 1.
struct FileDialogRequest {
  std::string caption;
  std::string filter;
  std::string folder;
  std::string proposed_name;
  std::string default_extension;
  int filter_index = 1;
};

// The file the user chose (empty when cancelled) and the form he picked.
struct FileChoice {
  std::string path;
  int filter_index = 0;
  bool chosen() const { return !path.empty(); }
};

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

  // --- The game ---------------------------------------------------------
  // The draw window. The default closes it without a button.
  virtual DrawWindowAnswer ShowDrawWindow(const DrawWindowContent& content) {
    return content.yes_no ? DrawWindowAnswer::Closed : DrawWindowAnswer::Ok;
  }
  // The win window ("White has won !!!").
  virtual void ShowWinWindow(std::string_view caption, std::string_view text) {
    (void)caption;
    (void)text;
  }
  // The game's position, side to move or locks changed: redraw the board.
  virtual void RefreshBoard() {}
  // Highlights the given display squares as move hints; empty: no hints.
  virtual void ShowHints(const std::vector<int>& display_squares) { (void)display_squares; }
  // A move was just played in the game (by anyone): show it step by step
  // (shell/move_display.h). RefreshBoard follows at once; the board keeps
  // showing the steps until they are done.
  virtual void ShowPlayedMove(const PlayedMove& move) { (void)move; }
  // The two game clocks.
  virtual void ShowClocks(const ClockFace& white, const ClockFace& black) {
    (void)white;
    (void)black;
  }
  // The system beep (Sound on), and the move sound played `times` times
  // `gap_ms` apart (set-up input confirms pieces with it).
  virtual void Beep() {}
  virtual void PlayMoveSound(int times, int gap_ms) {
    (void)times;
    (void)gap_ms;
  }
  // The application's title in the task bar (the last move while thinking).
  virtual void SetApplicationTitle(std::string_view title) { (void)title; }
  // The text on the clipboard; empty when it holds none.
  virtual std::string ClipboardText() { return {}; }
  // The open and save dialogs. The default cancels.
  virtual FileChoice ChooseFileToOpen(const FileDialogRequest& request) {
    (void)request;
    return {};
  }
  virtual FileChoice ChooseFileToSave(const FileDialogRequest& request) {
    (void)request;
    return {};
  }
  // The header dialog of a game: shows `fields` and leaves the user's
  // edits in them; true when confirmed. The default cancels.
  virtual bool EditGameHeader(HeaderDialogFields& fields) {
    (void)fields;
    return false;
  }
};

// The command-line tool's window: asks nothing, shows nothing.
class SilentWindow final : public WindowPort {};

}  // namespace velmora
