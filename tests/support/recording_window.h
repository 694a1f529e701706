// A WindowPort for tests: records every call and answers questions and
// choices from queues the test fills (No and the first choice when empty).
#pragma once

#include <deque>
#include <string>
#include <vector>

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
};

}  // namespace velmora::testing
