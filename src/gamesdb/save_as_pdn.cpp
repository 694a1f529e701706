#include "gamesdb/save_as_pdn.h"

#include "gamesdb/db_game_writer.h"
#include "records/game_files.h"
#include "shell/window_port.h"
#include "shell/atomic_file.h"

namespace velmora {
namespace {

constexpr int kSavedText = BaseOf(1900);      // "Games Database saved successfully!"
constexpr int kPdnFilterIndex = static_cast<int>(GameFileForm::Pdn);
constexpr int kProgressEvery = 2000;

}  // namespace

SavePdnResult save_db_to_pdn_file(GamesDb& db, const std::filesystem::path& file, WorkerTables& tables,
                                  WindowPort& window, const InterfaceTexts& texts) {
  SavePdnResult result;
  // The file named is replaced only once the new one is whole; the one it
  // replaces is kept as name + "_prev".
  AtomicFile out(file, AtomicWriteOptions{.keep_previous = true, .links = SymbolicLinks::Follow});
  if (!out.ok()) {
    result.message = out.error();
    return result;
  }
  const int games = db.games_count();
  for (int g = 1; g <= games; ++g) {
    if (db.game(g).deleted != 0) continue;
    if (!out.Write(write_db_game(db, g, tables, DbGameWriteOptions{}))) {
      result.message = out.error();
      window.ShowProgress({}, 0, 0);
      return result;
    }
    ++result.games_written;
    if (games > kProgressEvery && g % kProgressEvery == 0) {
      window.ShowProgress(texts.Text(BaseOf(375)), g, games);  // "Database export. Waiting, please..."
      window.PumpEvents();
    }
  }
  if (!out.Commit()) {
    result.message = out.error();
    window.ShowProgress({}, 0, 0);
    return result;
  }
  window.ShowProgress({}, 0, 0);
  db.deleted_games = 0;
  db.changes = 0;
  result.saved = true;
  result.message = std::string(texts.Text(kSavedText)) + " (" + std::to_string(db.games_count()) + ") ";
  window.Inform("Velmora", result.message);
  return result;
}

SavePdnResult save_as_pdn(GamesDb& db, const std::filesystem::path& last_game_file, WorkerTables& tables,
                          WindowPort& window, const InterfaceTexts& texts) {
  // The dialog opens in the folder of the last game file, with its name proposed and the PDN form
  // selected.
  FileDialogRequest request;
  request.caption = std::string(texts.Text(kSaveGameTitle));
  request.filter = std::string(kSaveGameFilter);
  request.folder = last_game_file.parent_path().string();
  request.proposed_name = last_game_file.filename().string();
  request.default_extension = "vgm";
  request.filter_index = kPdnFilterIndex;
  const FileChoice choice = window.ChooseFileToSave(request);
  SavePdnResult result;
  if (!choice.chosen()) {
    result.message = "cancelled";
    return result;
  }
  // The user can pick another form in the dialog; it is refused here, before any file is renamed
  // or opened.
  if (choice.filter_index != kPdnFilterIndex) {
    result.message = "only the PDN form saves the games database";
    return result;
  }
  return save_db_to_pdn_file(db, choice.path, tables, window, texts);
}

}  // namespace velmora
