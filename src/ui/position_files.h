// "Save position" and "Load position": the dialogs, the form picked in
// the save dialog (the record, the text list or a picture of any style),
// and the board picture put on the clipboard with every PNG.
#pragma once

#include <filesystem>
#include <optional>

#include "pictures/picture_style_images.h"
#include "pictures/position_saving.h"

namespace velmora {
class GameSession;
}

namespace velmora::ui {

class PositionFiles {
 public:
  // Reads the picture styles of "bmp.ini" and "png.ini" in the program folder.
  PositionFiles(const std::filesystem::path& program_folder, ProtocolSink& protocol);

  const pictures::LoadedPictureStyles& styles() const { return styles_; }

  // The open dialog; nullopt when cancelled. The folder is remembered.
  std::optional<std::filesystem::path> ChooseFileToLoad(GameSession& session);
  // The save dialog, then the form chosen there. Failures are shown.
  void Save(GameSession& session);
  // Saves the session's position under `file` in the form of dialog filter
  // `filter_index`; a PNG picture also goes to the clipboard.
  pictures::SavedPosition SaveAs(GameSession& session, const std::filesystem::path& file, int filter_index);

 private:
  pictures::LoadedPictureStyles styles_;
  std::filesystem::path last_folder_;
};

}  // namespace velmora::ui
