// The core's window port and its half-move observer, carried out by the
// main window and its dialogs. The game session calls these from
// inside its ticks (and from inside the engine's search, through the
// event pump); each call only shows something or asks the user.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "control/session_ports.h"
#include "shell/interface_texts.h"
#include "shell/window_port.h"

namespace velmora::ui {

class MainWindow;

// How the small windows behave: shown modally to the user, or answered at
// once with their default (while the program closes on a signal, and in
// widget tests, where nobody can press a button).
enum class DialogMode { Modal, AnswerAtOnce };

class WindowAdapter final : public WindowPort, public HalfMoveObserver {
 public:
  explicit WindowAdapter(MainWindow& window) : window_(window) {}

  void SetDialogMode(DialogMode mode) { dialog_mode_ = mode; }
  DialogMode dialog_mode() const { return dialog_mode_; }
  // Every message, question and small window shown, newest last.
  const std::vector<std::string>& shown_messages() const { return shown_messages_; }
  // The protocol writer the session had: every half-move still goes to it.
  void ChainHalfMoveObserver(HalfMoveObserver* next) { next_observer_ = next; }
  // How deep the event pump is nested right now (0: not inside a search).
  int pump_depth() const { return pump_depth_; }

  // WindowPort.
  bool AskYesNo(std::string_view caption, std::string_view question) override;
  void Inform(std::string_view caption, std::string_view message) override;
  int ChooseAmong(std::string_view caption, const std::vector<std::string>& choices) override;
  void ShowProgress(std::string_view what, long long done, long long total) override;
  void PumpEvents() override;
  void SetCaption(std::string_view caption) override;
  DrawWindowAnswer ShowDrawWindow(const DrawWindowContent& content) override;
  void ShowWinWindow(std::string_view caption, std::string_view text) override;
  void RefreshBoard() override;
  void ShowHints(const std::vector<int>& display_squares) override;
  void ShowPlayedMove(const PlayedMove& move) override;
  void ShowClocks(const ClockFace& white, const ClockFace& black) override;
  void Beep() override;
  void PlayMoveSound(int times, int gap_ms) override;
  void SetApplicationTitle(std::string_view title) override;
  std::string ClipboardText() override;
  FileChoice ChooseFileToOpen(const FileDialogRequest& request) override;
  FileChoice ChooseFileToSave(const FileDialogRequest& request) override;
  bool EditGameHeader(HeaderDialogFields& fields) override;

  // HalfMoveObserver.
  void OnHalfMoveRecorded(const RecordedHalfMove& move) override;

 private:
  void Remember(std::string_view caption, std::string_view text);
  // The texts of the user's language; null before start-up.
  const InterfaceTexts* Texts() const;

  MainWindow& window_;
  DialogMode dialog_mode_ = DialogMode::Modal;
  std::vector<std::string> shown_messages_;
  HalfMoveObserver* next_observer_ = nullptr;
  int pump_depth_ = 0;
};

}  // namespace velmora::ui
