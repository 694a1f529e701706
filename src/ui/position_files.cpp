/*
 * Runs the open and save dialogs for positions and writes the session's position in the form
 * picked. The styles read at construction build the save dialog's filter list and later turn the
 * picked filter index back into a form, so both steps must use the same list. Loading only returns
 * the path; reading the file is left to the caller. Both dialogs share one remembered folder,
 * which changes only when a file is chosen.
 */
#include "ui/position_files.h"

#include <QClipboard>
#include <QGuiApplication>

#include "control/game_session.h"
#include "control/position_loading.h"

namespace velmora::ui {

namespace {

constexpr int kSaveTitle = 225;  // "Velmora save position"
constexpr int kOpenTitle = 230;  // "Velmora open position file"
constexpr const char* kOpenFilter = "Velmora|*.vpo";
constexpr const char* kDefaultExtension = "vpo";

}  // namespace

PositionFiles::PositionFiles(const std::filesystem::path& program_folder, ProtocolSink& protocol)
    : styles_(pictures::load_picture_styles(program_folder, protocol)) {}

std::optional<std::filesystem::path> PositionFiles::ChooseFileToLoad(GameSession& session) {
  FileDialogRequest request;
  request.caption = session.Text(kOpenTitle);
  request.filter = kOpenFilter;
  request.folder = last_folder_.string();
  request.default_extension = kDefaultExtension;
  const FileChoice choice = session.window.ChooseFileToOpen(request);
  if (!choice.chosen()) return std::nullopt;
  last_folder_ = std::filesystem::path(choice.path).parent_path();
  return std::filesystem::path(choice.path);
}

void PositionFiles::Save(GameSession& session) {
  FileDialogRequest request;
  request.caption = session.Text(kSaveTitle);
  request.filter = position_save_filter(styles_.styles);
  request.folder = last_folder_.string();
  request.default_extension = kDefaultExtension;
  const FileChoice choice = session.window.ChooseFileToSave(request);
  if (!choice.chosen()) return;
  last_folder_ = std::filesystem::path(choice.path).parent_path();
  const pictures::SavedPosition saved = SaveAs(session, choice.path, choice.filter_index);
  if (!saved.saved) session.window.Inform("Velmora", saved.error);
}

pictures::SavedPosition PositionFiles::SaveAs(GameSession& session, const std::filesystem::path& file,
                                              int filter_index) {
  // An index without a matching form comes back as an unsaved result with an error text, before
  // anything is written; Save shows that text like any other failure.
  const std::optional<PositionSaveForm> form = position_save_form(filter_index, styles_.styles);
  if (!form) {
    pictures::SavedPosition refused;
    refused.error = "no such form of a saved position: " + std::to_string(filter_index);
    return refused;
  }
  pictures::PositionToSave position;
  position.record = position_record_of(session);
  position.notation = session.play.notation;
  pictures::SavedPosition saved = pictures::save_position_in_form(file, *form, position, styles_, session.texts);
  // The clipboard is replaced only after a successful save, so a failed one leaves what the user
  // had copied.
  if (saved.saved && form->form == PositionForm::Png) QGuiApplication::clipboard()->setImage(saved.picture);
  return saved;
}

}  // namespace velmora::ui
