#include "ui/window_adapter.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

#include "control/game_session.h"
#include "records/game_header.h"
#include "ui/choice_dialog.h"
#include "ui/game_end_windows.h"
#include "ui/board_widget.h"
#include "ui/header_dialog.h"
#include "ui/load_progress_panel.h"
#include "ui/main_window.h"
#include "ui/qt_translations.h"
#include "ui/ui_texts.h"

namespace velmora::ui {

namespace {

constexpr int kYesEntry = 440;
constexpr int kNoEntry = 445;
constexpr int kOkEntry = 2125;

// The length is passed along because a string_view need not end in a zero byte.
QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// "Name|*.ext|Name|*.ext" as the core lists a dialog's forms, in Qt's
// form "Name (*.ext)", one entry a form.
QStringList QtFilters(std::string_view filter) {
  // An empty filter splits into one empty part, which makes no pair, so the result is an empty
  // list.
  const QStringList parts = FromUtf8(filter).split('|');
  QStringList filters;
  // A last part without a partner is dropped. Several patterns are parted by spaces in Qt's form:
  // "Games|*.pdn;*.txt" becomes "Games (*.pdn *.txt)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) filters << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
  return filters;
}

FileChoice RunFileDialog(QWidget* parent, const FileDialogRequest& request, QFileDialog::AcceptMode mode,
                         const InterfaceTexts* texts) {
  QFileDialog dialog(parent, FromUtf8(request.caption), FromUtf8(request.folder));
  dialog.setAcceptMode(mode);
  if (texts != nullptr) LabelFileDialog(dialog, *texts);
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  const QStringList filters = QtFilters(request.filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    const int index = std::clamp(request.filter_index, 1, static_cast<int>(filters.size()));
    dialog.selectNameFilter(filters[index - 1]);
  }
  if (!request.default_extension.empty()) dialog.setDefaultSuffix(FromUtf8(request.default_extension));
  if (!request.proposed_name.empty()) dialog.selectFile(FromUtf8(request.proposed_name));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  FileChoice choice;
  choice.path = dialog.selectedFiles().front().toStdString();
  choice.filter_index = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  if (choice.filter_index < 1) choice.filter_index = 1;
  return choice;
}

}  // namespace

const InterfaceTexts* WindowAdapter::Texts() const {
  const GameSession* session = window_.session();
  return session != nullptr ? &session->texts : nullptr;
}

void WindowAdapter::Remember(std::string_view caption, std::string_view text) {
  shown_messages_.push_back(std::string(caption) + ": " + std::string(text));
}

bool WindowAdapter::AskYesNo(std::string_view caption, std::string_view question) {
  Remember(caption, question);
  // Answered at once the question keeps what is there to keep (a changed
  // database is saved): closing on a signal must lose nothing.
  if (dialog_mode_ == DialogMode::AnswerAtOnce) return true;
  QMessageBox box(QMessageBox::Question, FromUtf8(caption), FromUtf8(question), QMessageBox::Yes | QMessageBox::No,
                  &window_);
  if (const InterfaceTexts* texts = Texts()) {
    box.button(QMessageBox::Yes)->setText(TextOf(*texts, kYesEntry));
    box.button(QMessageBox::No)->setText(TextOf(*texts, kNoEntry));
  }
  return box.exec() == QMessageBox::Yes;
}

void WindowAdapter::Inform(std::string_view caption, std::string_view message) {
  Remember(caption, message);
  if (dialog_mode_ == DialogMode::AnswerAtOnce) return;
  QMessageBox box(QMessageBox::Information, FromUtf8(caption), FromUtf8(message), QMessageBox::Ok, &window_);
  box.setTextFormat(Qt::PlainText);
  if (const InterfaceTexts* texts = Texts()) box.button(QMessageBox::Ok)->setText(TextOf(*texts, kOkEntry));
  box.exec();
}

int WindowAdapter::ChooseAmong(std::string_view caption, const std::vector<std::string>& choices) {
  Remember(caption, choices.empty() ? "" : choices.front());
  if (choices.empty()) return -1;
  if (dialog_mode_ == DialogMode::AnswerAtOnce) return 0;
  return RunChoiceDialog(&window_, caption, choices, Texts());
}

void WindowAdapter::ShowProgress(std::string_view what, long long done, long long total) {
  window_.load_progress()->ShowProgress(what, done, total);
  // A report without a total updates the panel but does not let events in.
  if (total > 0) PumpEvents();
}

void WindowAdapter::PumpEvents() {
  // Handlers run by processEvents can lead back into this method, so the depth is a count and not
  // a flag. It is lowered before AfterEventPump, which therefore sees 0 after the outermost pump
  // and at least 1 after a nested one.
  ++pump_depth_;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  --pump_depth_;
  window_.AfterEventPump();
}

void WindowAdapter::SetCaption(std::string_view caption) { window_.setWindowTitle(FromUtf8(caption)); }

DrawWindowAnswer WindowAdapter::ShowDrawWindow(const DrawWindowContent& content) {
  Remember(content.caption, content.text);
  if (dialog_mode_ == DialogMode::AnswerAtOnce) return content.yes_no ? DrawWindowAnswer::Closed : DrawWindowAnswer::Ok;
  return RunDrawWindow(&window_, content, Texts());
}

void WindowAdapter::ShowWinWindow(std::string_view caption, std::string_view text) {
  Remember(caption, text);
  if (dialog_mode_ == DialogMode::AnswerAtOnce) return;
  RunWinWindow(&window_, caption, text, Texts());
}

void WindowAdapter::RefreshBoard() { window_.ShowBoardPosition(); }

void WindowAdapter::ShowHints(const std::vector<int>& display_squares) { window_.ShowHints(display_squares); }

void WindowAdapter::ShowPlayedMove(const PlayedMove& move) { window_.board()->ShowPlayedMove(move); }

void WindowAdapter::ShowClocks(const ClockFace& white, const ClockFace& black) { window_.ShowClocks(white, black); }

void WindowAdapter::Beep() { QApplication::beep(); }

void WindowAdapter::PlayMoveSound(int times, int gap_ms) { window_.PlayMoveSound(times, gap_ms); }

void WindowAdapter::SetApplicationTitle(std::string_view title) {
  QGuiApplication::setApplicationDisplayName(FromUtf8(title));
}

std::string WindowAdapter::ClipboardText() { return QGuiApplication::clipboard()->text().toStdString(); }

FileChoice WindowAdapter::ChooseFileToOpen(const FileDialogRequest& request) {
  if (dialog_mode_ == DialogMode::AnswerAtOnce) return {};
  return RunFileDialog(&window_, request, QFileDialog::AcceptOpen, Texts());
}

FileChoice WindowAdapter::ChooseFileToSave(const FileDialogRequest& request) {
  if (dialog_mode_ == DialogMode::AnswerAtOnce) return {};
  return RunFileDialog(&window_, request, QFileDialog::AcceptSave, Texts());
}

bool WindowAdapter::EditGameHeader(HeaderDialogFields& fields) {
  // The dialog takes its texts from the session, so without one it cannot open; the fields then
  // stay as they were.
  if (dialog_mode_ == DialogMode::AnswerAtOnce || window_.session() == nullptr) return false;
  return RunHeaderDialog(&window_, fields, window_.session()->texts);
}

void WindowAdapter::OnHalfMoveRecorded(const RecordedHalfMove& move) {
  // The chained observer goes first, so it has the half-move before the window reacts to it.
  if (next_observer_ != nullptr) next_observer_->OnHalfMoveRecorded(move);
  window_.OnHalfMoveRecorded(move);
}

}  // namespace velmora::ui
