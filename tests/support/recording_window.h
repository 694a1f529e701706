// A WindowPort for tests: records every call and answers questions and
// choices from queues the test fills (No and the first choice when empty).
// A test can also act while the core lets the window process its events
// (on_pump), as a user clicking while the engine thinks.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "records/game_header.h"
#include "shell/window_port.h"

namespace velmora::testing {

// Stands in for the user behind WindowPort without showing anything. Each call first goes into a
// public list or counter, and calls that need an answer then take the front entry of their queue,
// so a test must queue answers in the order the core will ask. An empty queue falls back to a
// fixed reply, so no call waits. Queues shrink as they are used, while the lists only grow and
// keep call order within each list, not between them.
class RecordingWindow : public WindowPort {
 public:
  std::deque<bool> yes_no_answers;
  std::deque<int> choice_answers;
  std::deque<DrawWindowAnswer> draw_answers;
  // Shared by AskYesNo, which adds one "caption: question" entry, and ChooseAmong, which adds the
  // caption and then each choice as entries of their own.
  std::vector<std::string> questions;
  std::vector<std::string> messages;
  std::vector<std::string> captions;
  std::vector<DrawWindowContent> draw_windows;
  std::vector<std::string> win_windows;  // "caption: text"
  std::vector<std::vector<int>> hints;
  std::vector<PlayedMove> played_moves;
  std::vector<std::string> titles;
  // Only the faces of the latest ShowClocks call are kept, unlike the lists, which keep each call.
  ClockFace white_clock;
  ClockFace black_clock;
  int pumps = 0;
  int refreshes = 0;
  int beeps = 0;
  std::vector<std::pair<int, int>> move_sounds;  // times, gap
  // May stay unset. PumpEvents runs it after raising the counter, so it reads pumps as 1 on the
  // first call and can act on a chosen one.
  std::function<void()> on_pump;
  // The clipboard's text, the files the dialogs give (cancel when empty)
  // and the header dialog's answers (nullopt: cancel; else the fields the
  // user leaves in it).
  std::string clipboard;
  std::deque<FileChoice> file_choices;
  std::vector<FileDialogRequest> file_requests;
  std::deque<std::optional<HeaderDialogFields>> header_answers;
  // The fields as the dialog received them, stored before an answer replaces them, and stored for
  // cancelled dialogs too.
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
  // With three choices, questions grows by four entries. A queued answer is returned as it is,
  // with no check against the number of choices; with an empty queue the result is 0, or -1 when
  // there is nothing to choose from.
  int ChooseAmong(std::string_view caption, const std::vector<std::string>& choices) override {
    questions.push_back(std::string(caption));
    for (const std::string& choice : choices) questions.push_back(choice);
    if (choice_answers.empty()) return choices.empty() ? -1 : 0;
    const int answer = choice_answers.front();
    choice_answers.pop_front();
    return answer;
  }
  void PumpEvents() override {
    ++pumps;
    if (on_pump) on_pump();
  }
  void SetCaption(std::string_view caption) override { captions.emplace_back(caption); }
  DrawWindowAnswer ShowDrawWindow(const DrawWindowContent& content) override {
    draw_windows.push_back(content);
    // The default follows the kind of window: No where it asks a question, Ok where it only
    // informs.
    if (draw_answers.empty()) return content.yes_no ? DrawWindowAnswer::No : DrawWindowAnswer::Ok;
    const DrawWindowAnswer answer = draw_answers.front();
    draw_answers.pop_front();
    return answer;
  }
  void ShowWinWindow(std::string_view caption, std::string_view text) override {
    win_windows.push_back(std::string(caption) + ": " + std::string(text));
  }
  void RefreshBoard() override { ++refreshes; }
  void ShowHints(const std::vector<int>& display_squares) override { hints.push_back(display_squares); }
  void ShowPlayedMove(const PlayedMove& move) override { played_moves.push_back(move); }
  void ShowClocks(const ClockFace& white, const ClockFace& black) override {
    white_clock = white;
    black_clock = black;
  }
  void Beep() override { ++beeps; }
  void PlayMoveSound(int times, int gap_ms) override { move_sounds.emplace_back(times, gap_ms); }
  void SetApplicationTitle(std::string_view title) override { titles.emplace_back(title); }
  std::string ClipboardText() override { return clipboard; }
  FileChoice ChooseFileToOpen(const FileDialogRequest& request) override { return NextFile(request); }
  FileChoice ChooseFileToSave(const FileDialogRequest& request) override { return NextFile(request); }
  bool EditGameHeader(HeaderDialogFields& fields) override {
    headers_shown.push_back(fields);
    // An empty queue and a queued nullopt both cancel and leave the caller's fields untouched, but
    // only the nullopt is an entry to remove, hence the second check before pop_front.
    if (header_answers.empty() || !header_answers.front()) {
      if (!header_answers.empty()) header_answers.pop_front();
      return false;
    }
    fields = *header_answers.front();
    header_answers.pop_front();
    return true;
  }

 private:
  // Opening and saving draw on the same queue and log to the same list, so a test that does both
  // must queue its choices in the order the dialogs appear.
  FileChoice NextFile(const FileDialogRequest& request) {
    file_requests.push_back(request);
    if (file_choices.empty()) return {};
    const FileChoice choice = file_choices.front();
    file_choices.pop_front();
    return choice;
  }
};

}  // namespace velmora::testing
