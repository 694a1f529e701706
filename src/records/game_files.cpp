#include "records/game_files.h"

#include "records/applet_writer.h"
#include "records/game_text_writer.h"
#include "shell/window_port.h"
#include "shell/write_fully.h"

namespace velmora {
namespace {

constexpr int kLoadTitle = BaseOf(1115);  // "Velmora - load game "
constexpr int kAllGameFilesText = BaseOf(2110);  // "All game files"
// After the first form, which shows every game file the reader takes.
constexpr std::string_view kAllGameFilesPattern = "*.pdn;*.pgn;*.txt;*.vgm";
constexpr std::string_view kSingleFormFilters = "Velmora game|*.vgm|TXT file|*.txt|PDN file|*.pdn;*.pgn";

}  // namespace

SaveGameResult write_game_file(const std::filesystem::path& file, GameFileForm form, GameRecord& record,
                               WorkerTables& tables, const GameFileSettings& settings, const MoveFileExtras& extras,
                               const BoardPicture& picture, ProtocolSink& protocol) {
  SaveGameResult result;
  result.file = file;
  // The user named this file: a symbolic link of that name is followed;
  // a name the form changed is refused when it is one.
  auto links_for = [&file](const std::filesystem::path& written) {
    return written == file ? SymbolicLinks::Follow : SymbolicLinks::Refuse;
  };
  switch (form) {
    case GameFileForm::MoveFile:
      result.saved = write_move_file(file, record, extras, result.error, SymbolicLinks::Follow);
      break;
    case GameFileForm::Txt:
    case GameFileForm::Pdn: {
      GameTextOptions options;
      options.format = form == GameFileForm::Txt ? GameTextFormat::Txt : GameTextFormat::Pdn;
      options.notation = settings.notation;
      options.moves_per_line = settings.moves_per_line;
      options.short_notation = settings.short_notation;
      result.saved = write_whole_file(file, write_game_text(record, tables, options, protocol), result.error,
                                      SymbolicLinks::Follow);
      break;
    }
    case GameFileForm::Document:
      result.file = document_file_name(file);
      result.saved = write_game_document(file, record, picture, result.error, links_for(result.file));
      break;
    case GameFileForm::Applet:
      result.file = applet_file_name(file);
      result.saved = write_whole_file(result.file, applet_text(record, tables), result.error, links_for(result.file));
      break;
  }
  return result;
}

SaveGameResult save_game(GameRecord& record, WorkerTables& tables, const GameFileSettings& settings,
                         const MoveFileExtras& extras, const BoardPicture& picture, WindowPort& window,
                         const InterfaceTexts& texts, ProtocolSink& protocol) {
  FileDialogRequest request;
  request.caption = std::string(texts.Text(kSaveGameTitle));
  request.filter = std::string(kSaveGameFilter);
  request.folder = settings.last_game_file.parent_path().string();
  request.proposed_name = settings.last_game_file.filename().string();
  request.default_extension = "vgm";
  request.filter_index = 1;
  const FileChoice choice = window.ChooseFileToSave(request);
  // A cancelled dialog returns saved as false with an empty error, which sets it apart from a
  // refusal or a failed write; those should be told to the user.
  if (!choice.chosen()) return {};
  // The filter's place, counted from 1, is cast straight to GameFileForm, so kSaveGameFilter and
  // the enum must keep the same order. An index outside 1 to 5, such as 0, falls back to the
  // program's own format.
  const int index = choice.filter_index >= 1 && choice.filter_index <= 5 ? choice.filter_index : 1;
  GameFileForm form = static_cast<GameFileForm>(index);
  std::filesystem::path file = choice.path;
  // The own format holds 150 move pairs: a longer game is offered as PDN.
  if (form == GameFileForm::MoveFile && !fits_move_file(record)) {
    const std::string message = move_file_too_short_message(record);
    if (!window.AskYesNo("Velmora", message + "\n\nSave it as PDN now?")) {
      // Answering no writes nothing and hands the message back as the reason.
      SaveGameResult refused;
      refused.error = message;
      return refused;
    }
    // Form and extension change together: load_game_file goes by the extension, so PDN text left
    // under ".vgm" would be given to the reader of the own format.
    form = GameFileForm::Pdn;
    file.replace_extension(".pdn");
  }
  return write_game_file(file, form, record, tables, settings, extras, picture, protocol);
}

std::optional<std::filesystem::path> choose_game_file(WindowPort& window, const InterfaceTexts& texts,
                                                      const std::filesystem::path& last_game_file) {
  FileDialogRequest request;
  request.caption = std::string(texts.Text(kLoadTitle));
  request.filter = std::string(texts.Text(kAllGameFilesText)) + "|" + std::string(kAllGameFilesPattern) + "|" +
                   std::string(kSingleFormFilters);
  request.folder = last_game_file.parent_path().string();
  const FileChoice choice = window.ChooseFileToOpen(request);
  if (!choice.chosen()) return std::nullopt;
  return std::filesystem::path(choice.path);
}

ReadReport load_game_from_clipboard(ReaderContext& context, const ReaderOptions& options) {
  return read_clipboard_text(context.window.ClipboardText(), context, options);
}

LoadGameResult load_game_file(const std::filesystem::path& file, ReaderContext& context, const ReaderOptions& options) {
  LoadGameResult result;
  // Only one half of the result is filled: text for PDN and plain-text files, own for the rest. A
  // caller can tell them apart by whether own holds a value.
  if (game_file_kind(file) != GameFileKind::Own) {
    result.text = read_game_file(file, context, options);
    return result;
  }
  result.own = read_move_file(file, context.record, context.tables, context.protocol, context.window, context.texts,
                              MoveFileReadOptions{options.batch});
  return result;
}

}  // namespace velmora
