#include "pictures/position_saving.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>
#include <QString>

#include <memory>

#include "pictures/board_renderer.h"
#include "shell/write_fully.h"

namespace velmora::pictures {

namespace {

// Zero means that no resolution is set: it is the result for the other built-in styles, for
// unknown styles and for PNG entries.
int pixels_per_metre_of(int style, const PictureStyles& styles) {
  if (style == kBlackWhiteStyle78 || style == kBlackWhiteStyle54 || style == kGreySquaresStyle54)
    return kBuiltInBmpPixelsPerMetre;
  if (const PictureStyleEntry* entry = styles.Entry(style); entry != nullptr && entry->type == PictureFileType::Bmp)
    return bmp_pixels_per_metre(entry->resolution);
  return 0;
}

SavedPosition save_picture(SavedPosition saved, const PositionSaveForm& form, const PositionToSave& position,
                           const LoadedPictureStyles& styles) {
  // The picture is stored in the result before writing, so it is still there for the caller when
  // the write fails.
  saved.picture = render_board(position.record.position, form.style, styles);
  if (saved.picture.isNull()) {
    saved.error = "cannot draw the board picture of style " + std::to_string(form.style);
    return saved;
  }
  saved.saved = write_board_picture(saved.picture, saved.file, form.form, form.pixels_per_metre, saved.error);
  return saved;
}

}  // namespace

bool write_board_picture(const QImage& picture, const std::filesystem::path& file, PositionForm form,
                         int pixels_per_metre, std::string& error) {
  QImage image = picture;
  // Qt's BMP writer puts these into the header's two resolution fields.
  if (pixels_per_metre > 0) {
    image.setDotsPerMeterX(pixels_per_metre);
    image.setDotsPerMeterY(pixels_per_metre);
  }
  // Encoded in memory, then written as a whole: an interrupted save keeps
  // the picture that was there.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, form == PositionForm::Bmp ? "bmp" : "png");
  if (!writer.write(image)) {
    error = "cannot write " + file.string() + ": " + writer.errorString().toStdString();
    return false;
  }
  return write_whole_file(file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), error);
}

SavedPosition save_position_in_form(const std::filesystem::path& file, const PositionSaveForm& form,
                                    const PositionToSave& position, const LoadedPictureStyles& styles,
                                    const InterfaceTexts& texts) {
  SavedPosition saved;
  saved.file = file;
  // replace_extension adds a missing dot, so the form's extension may come with or without one.
  saved.file.replace_extension(form.extension);
  switch (form.form) {
    case PositionForm::PositionFile:
      saved.saved = write_position_file(saved.file, position.record, saved.error);
      return saved;
    case PositionForm::PieceList:
      saved.saved =
          write_position_text_file(saved.file, position.record.position, position.notation, texts, saved.error);
      return saved;
    case PositionForm::Png:
    case PositionForm::Bmp: return save_picture(std::move(saved), form, position, styles);
  }
  return saved;
}

namespace {

// The picture of a style drawn from styles already loaded.
bool write_styled_picture(const Position& position, int style, const std::filesystem::path& file,
                          const LoadedPictureStyles& styles, std::string& error) {
  const QImage picture = render_board(position, style, styles);
  if (picture.isNull()) {
    error = "cannot draw the board picture of style " + std::to_string(style);
    return false;
  }
  const bool bmp = file.extension() == ".bmp" || file.extension() == ".BMP";
  // The extension test above knows two spellings, ".bmp" and ".BMP"; whatever else the file is
  // called, it is written as PNG without a resolution.
  return write_board_picture(picture, file, bmp ? PositionForm::Bmp : PositionForm::Png,
                             bmp ? pixels_per_metre_of(style, styles.styles) : 0, error);
}

}  // namespace

bool save_board_picture(const Position& position, int style, const std::filesystem::path& file,
                        const std::filesystem::path& program_folder, std::string& error) {
  NullProtocol quiet;
  LoadedPictureStyles styles;
  // Styles from 0 up to just below kFirstBmpIniStyle are built in and need no ini files, so the
  // folder is read only for numbers outside that range.
  if (style < 0 || style >= kFirstBmpIniStyle) styles = load_picture_styles(program_folder, quiet);
  return write_styled_picture(position, style, file, styles, error);
}

BoardPictureWriter board_picture_writer(const std::filesystem::path& program_folder, ProtocolSink& protocol) {
  // Held by shared pointer, so copies of the writer use one loaded set, which lives as long as the
  // last copy.
  auto styles = std::make_shared<const LoadedPictureStyles>(load_picture_styles(program_folder, protocol));
  return [styles](const Position& position, int style, const std::filesystem::path& file, std::string& error) {
    return write_styled_picture(position, style, file, *styles, error);
  };
}

BoardPicture document_board_picture() {
  return [](const BoardSquares& squares, int) {
    // An empty style set is enough here, because the colour style is built in.
    const QImage picture = render_board(Position::FromSquares(squares), kColourStyle, LoadedPictureStyles{});
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A null picture cannot be encoded either, so both a failed drawing and a failed encoding come
    // back as an empty string.
    if (!picture.save(&buffer, "png")) return std::string();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  };
}

}  // namespace velmora::pictures
