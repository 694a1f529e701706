// A WindowPort for tests: records every call and answers questions and
// choices from queues the test fills (No and the first choice when empty).
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "records/game_header.h"
#include "shell/window_port.h"

namespace velmora::testing {

class RecordingWindow : public WindowPort {
 public:
  std::deque<bool> yes_no_answers;
  std::deque<int> choice_answers;
  std::vector<std::string> questions;
  std::vector<std::string> messages;
  std::vector<std::string> captions;
  int pumps = 0;
  // The clipboard's text, the files the dialogs give (cancel when empty)
  // and the header dialog's answers (nullopt: cancel; else the fields the
  // user leaves in it).
  std::string clipboard;
  std::deque<FileChoice> file_choices;
  std::vector<FileDialogRequest> file_requests;
  std::deque<std::optional<HeaderDialogFields>> header_answers;
  std::vector<HeaderDialogFields> headers_shown;

  bool AskYesNo(std::string_view caption, std::string_view question) override {
    questions.push_back(std::string(caption) + ": " + std::string(question));
    if (yes_no_answers.empty()) return false;
    const bool answer = yes_no_answers.front();
    yes_no_answers.pop_front();
    return answer;
  }
  void Inform(std::string_view caption, std::string_view message) override {
    messages.push_back(std::string(caption) + ": " + std::string(message));
  }
  int ChooseAmong(std::string_view caption, const std::vector<std::string>& choices) override {
    questions.push_back(std::string(caption));
    if (choice_answers.empty()) return choices.empty() ? -1 : 0;
    const int answer = choice_answers.front();
    choice_answers.pop_front();
    return answer;
  }
  void PumpEvents() override { ++pumps; }
  void SetCaption(std::string_view caption) override { captions.emplace_back(caption); }
  std::string ClipboardText() override { return clipboard; }
  FileChoice ChooseFileToOpen(const FileDialogRequest& request) override { return NextFile(request); }
  FileChoice ChooseFileToSave(const FileDialogRequest& request) override { return NextFile(request); }
  bool EditGameHeader(HeaderDialogFields& fields) override {
    headers_shown.push_back(fields);
    if (header_answers.empty() || !header_answers.front()) {
      if (!header_answers.empty()) header_answers.pop_front();
      return false;
    }
    fields = *header_answers.front();
    header_answers.pop_front();
    return true;
  }

 private:
  FileChoice NextFile(const FileDialogRequest& request) {
    file_requests.push_back(request);
    if (file_choices.empty()) return {};
    const FileChoice choice = file_choices.front();
    file_choices.pop_front();
    return choice;
  }
};

}  // namespace velmora::testing
