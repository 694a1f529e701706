/*
 * Writes the games not marked deleted to a PDN file, after asking for the file name or to a path
 * given directly. An existing file is first renamed, then the games are written in number order
 * through an owned file descriptor, with progress shown for large databases. The database's change
 * counters are cleared only after the file has been closed without error. Failures are returned in
 * the result's message.
 */
#include "gamesdb/save_as_pdn.h"

#include <fcntl.h>
#include <unistd.h>

#include <system_error>

#include "gamesdb/db_game_writer.h"
#include "records/game_files.h"
#include "shell/window_port.h"
#include "shell/write_fully.h"

namespace velmora {
namespace {

constexpr int kSavedText = BaseOf(1900);      // "Games Database saved successfully!"
constexpr int kPdnFilterIndex = static_cast<int>(GameFileForm::Pdn);
constexpr int kProgressEvery = 2000;

// Owns one descriptor and closes it on every path out of the save. Copying is forbidden because
// two owners would close the same descriptor.
class OutputFile {
 public:
  // O_TRUNC empties a file that is already there, so the old one has to be renamed before this is
  // constructed.
  explicit OutputFile(const std::filesystem::path& file)
      : fd_(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)) {}
  ~OutputFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  bool is_open() const { return fd_ >= 0; }
  bool Write(std::string_view text) { return write_fully(fd_, text); }
  bool Close() {
    // The member is cleared before closing so that the destructor does not close the same number
    // again, which could by then belong to another file.
    const int fd = fd_;
    fd_ = -1;
    // Some write errors are reported only at close, so its result counts as part of the save.
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

}  // namespace

SavePdnResult save_db_to_pdn_file(GamesDb& db, const std::filesystem::path& file, WorkerTables& tables,
                                  WindowPort& window, const InterfaceTexts& texts) {
  SavePdnResult result;
  std::error_code error;
  if (std::filesystem::exists(file, error)) {
    std::filesystem::path previous = file;
    // This appends to the name itself: games.pdn becomes games.pdn_prev. The rename replaces a
    // file of that name left by an earlier save.
    previous += "_prev";
    std::filesystem::rename(file, previous, error);
    if (error) {
      result.message = "cannot keep the old file as " + previous.string() + ": " + error.message();
      return result;
    }
  }
  OutputFile out(file);
  if (!out.is_open()) {
    result.message = "cannot write " + file.string();
    return result;
  }
  const int games = db.games_count();
  for (int g = 1; g <= games; ++g) {
    // Deleted games are skipped but keep their numbers, so `g` can run ahead of `games_written`.
    if (db.game(g).deleted != 0) continue;
    if (!out.Write(write_db_game(db, g, tables, DbGameWriteOptions{}))) {
      result.message = "cannot write " + file.string();
      return result;
    }
    ++result.games_written;
    // A database of 5000 games reports at 2000 and 4000; one of 2000 or fewer reports nothing. A
    // deleted game at such a number skips its report.
    if (games > kProgressEvery && g % kProgressEvery == 0) {
      window.ShowProgress(texts.Text(BaseOf(375)), g, games);  // "Database export. Waiting, please..."
      window.PumpEvents();
    }
  }
  if (!out.Close()) {
    result.message = "cannot write " + file.string();
    return result;
  }
  window.ShowProgress({}, 0, 0);
  // Every failure returns before this point, so the counters keep their values when the save did
  // not succeed.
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
