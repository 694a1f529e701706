// The window port the games browser hands to the core: questions, messages
// and dialogs go to the program's window port as always, while the
// progress of the browser's own long work (saving, exporting, analysing)
// goes to the browser's import panel, whose Stop the work obeys.
#pragma once

#include "shell/window_port.h"
#include "ui/load_progress_panel.h"

namespace velmora::ui {

class BrowserWindowPort final : public WindowPort {
 public:
  BrowserWindowPort(WindowPort& program_window, LoadProgressPanel& panel)
      : program_window_(program_window), panel_(panel) {}

  bool AskYesNo(std::string_view caption, std::string_view question) override {
    return program_window_.AskYesNo(caption, question);
  }
  void Inform(std::string_view caption, std::string_view message) override {
    program_window_.Inform(caption, message);
  }
  int ChooseAmong(std::string_view caption, const std::vector<std::string>& choices) override {
    return program_window_.ChooseAmong(caption, choices);
  }
  void ShowProgress(std::string_view what, long long done, long long total) override {
    panel_.ShowProgress(what, done, total);
    if (total > 0) program_window_.PumpEvents();
  }
  void PumpEvents() override { program_window_.PumpEvents(); }
  FileChoice ChooseFileToOpen(const FileDialogRequest& request) override {
    return program_window_.ChooseFileToOpen(request);
  }
  FileChoice ChooseFileToSave(const FileDialogRequest& request) override {
    return program_window_.ChooseFileToSave(request);
  }
  bool EditGameHeader(HeaderDialogFields& fields) override { return program_window_.EditGameHeader(fields); }

 private:
  WindowPort& program_window_;
  LoadProgressPanel& panel_;
};

}  // namespace velmora::ui
