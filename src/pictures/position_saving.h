// Saving a position in any of the save dialog's forms (the ".vpo" record,
// the text list, PNG and BMP pictures), and the plain picture writer that
// tools without a window use.
#pragma once

#include <QImage>

#include <filesystem>
#include <string>

#include "pictures/picture_style_images.h"
#include "records/game_document.h"
#include "records/position_file.h"
#include "shell/interface_texts.h"

namespace velmora::pictures {

// What is saved: the record's fields and the notation of the text list.
struct PositionToSave {
  PositionFileRecord record;
  Notation notation = kDefaultNotation;
};

struct SavedPosition {
  bool saved = false;
  std::filesystem::path file;  // with the form's extension
  std::string error;
  QImage picture;  // the picture written, for the clipboard; null for the other forms
};

// Writes the position under `file`, its extension replaced by the form's.
SavedPosition save_position_in_form(const std::filesystem::path& file, const PositionSaveForm& form,
                                    const PositionToSave& position, const LoadedPictureStyles& styles,
                                    const InterfaceTexts& texts);

// Writes a picture as PNG, or as BMP with both resolution fields set to
// `pixels_per_metre` (0 leaves Qt's default). False with a reason.
bool write_board_picture(const QImage& picture, const std::filesystem::path& file, PositionForm form,
                         int pixels_per_metre, std::string& error);

// The plain interface: the picture of `position` in `style` written to
// `file`, as BMP when its extension is ".bmp" (with the style's resolution:
// 11810 pixels per metre for styles 2..4, the entry's for "bmp.ini"
// styles) and as PNG otherwise. User styles are read from the ini files of
// `program_folder`. Draws no text; needs no window (see gui_application.h
// for tools that want a QGuiApplication anyway).
bool save_board_picture(const Position& position, int style, const std::filesystem::path& file,
                        const std::filesystem::path& program_folder, std::string& error);

// save_board_picture as the core's BoardPictureWriter, with the user's
// styles of `program_folder` read once, when the writer is made.
BoardPictureWriter board_picture_writer(const std::filesystem::path& program_folder, ProtocolSink& protocol);

// The pictures of the Word export: style 0 as PNG bytes.
BoardPicture document_board_picture();

}  // namespace velmora::pictures
