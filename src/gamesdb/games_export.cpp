// The export: the loop over the selected games with its progress
// (export_selected) and the writer of one game in each form.
#include "gamesdb/games_export.h"

#include <algorithm>
#include <memory>

#include "gamesdb/db_game_writer.h"
#include "gamesdb/export_continuation.h"
#include "gamesdb/store_game.h"
#include "records/applet_writer.h"
#include "records/game_files.h"
#include "shell/atomic_file.h"
#include "shell/protocol_sink.h"
#include "shell/window_port.h"

namespace velmora {
namespace {

namespace text {
constexpr int kGames = BaseOf(1320);             // "games: "
constexpr int kWaiting = BaseOf(375);            // "Database export. Waiting, please..."
constexpr int kDone = BaseOf(365);               // "Database export. Ok"
constexpr int kNoSelection = BaseOf(1795);       // "No select item(s)!"
}  // namespace text

// Text forms show their progress this often; the others after every game.
constexpr int kTextProgressEvery = 2500;
// --- The forms -----------------------------------------------------------

class ExportWriter {
 public:
  // Every argument is held by reference, so all of them must outlive the writer. Open comes first,
  // then Write for each game, then Close.
  ExportWriter(const GamesDb& db, const ExportRequest& request, WorkerTables& tables, const InterfaceTexts& texts,
               ProtocolSink& protocol)
      : db_(db), request_(request), tables_(tables), texts_(texts), protocol_(protocol) {}

  // The file replaces an older one only once it is whole. A symbolic link
  // is followed only when the name is the one given.
  bool Open(const std::filesystem::path& file) {
    const SymbolicLinks links = file == request_.file ? SymbolicLinks::Follow : SymbolicLinks::Refuse;
    out_ = std::make_unique<AtomicFile>(file, AtomicWriteOptions{.keep_previous = false, .links = links});
    if (out_->ok() && request_.form == ExportForm::Document) out_->Write(rtf_document_start());
    return out_->ok();
  }

  bool Write(const SelectedGame& game) {
    switch (request_.form) {
      case ExportForm::Txt:
      case ExportForm::Pdn: return out_->Write(TextOf(game));
      case ExportForm::Document: return out_->Write(game_document_body(Loaded(game.game), request_.picture));
      case ExportForm::Applet: return out_->Write(applet_text(Loaded(game.game), LoadTables()));
    }
    return false;
  }

  bool Close() {
    if (request_.form == ExportForm::Document) out_->Write(std::string(document_paragraph()) + std::string(rtf_document_end()));
    return out_->Commit();
  }

  // Why the file could not be written.
  std::string Error() const { return out_ ? out_->error() : std::string(); }

 private:
  std::string TextOf(const SelectedGame& game) {
    const bool pdn = request_.form == ExportForm::Pdn;
    if (request_.current != nullptr) return write_db_game_continuing(db_, game, *request_.current, pdn, tables_, texts_);
    DbGameWriteOptions options;
    options.format = pdn ? DbGameFormat::Pdn : DbGameFormat::Txt;
    options.colour_mirrored = game.colour_mirrored;
    return write_db_game(db_, game.game, tables_, options);
  }

  // The document and the Applet form write a game record: the stored game
  // is loaded into a record of the export's own, never into the current game.
  const GameRecord& Loaded(int game) {
    // One record serves the whole export and is overwritten by each load, so the returned
    // reference holds a game's data until the next call. Text exports never create it.
    if (!record_) record_ = std::make_unique<GameRecord>();
    load_game(db_, game, *record_, LoadTables(), protocol_);
    return *record_;
  }
  WorkerTables& LoadTables() {
    // A second set of tables, apart from tables_, made when first needed and kept as long as the
    // writer.
    if (!load_tables_) load_tables_ = WorkerTables::Create();
    return *load_tables_;
  }

  const GamesDb& db_;
  const ExportRequest& request_;
  WorkerTables& tables_;
  const InterfaceTexts& texts_;
  ProtocolSink& protocol_;
  std::unique_ptr<AtomicFile> out_;
  std::unique_ptr<GameRecord> record_;
  std::unique_ptr<WorkerTables> load_tables_;
};

std::string waiting_text(const InterfaceTexts& texts, int done) {
  return std::string(texts.Text(text::kWaiting)) + "  " + std::to_string(done);
}

}  // namespace

// The last extension counts and is compared as written: "a.b.pdn" gives Pdn, while "A.PDN" gives
// nullopt.
std::optional<ExportForm> export_form_of(const std::filesystem::path& file) {
  const std::string extension = file.extension().string();
  if (extension == ".txt") return ExportForm::Txt;
  if (extension == ".pdn") return ExportForm::Pdn;
  if (extension == ".doc") return ExportForm::Document;
  if (extension == ".app") return ExportForm::Applet;
  return std::nullopt;
}

std::filesystem::path export_file_name(std::filesystem::path file, ExportForm form) {
  switch (form) {
    case ExportForm::Txt: return file.replace_extension(".txt");
    case ExportForm::Pdn: return file.replace_extension(".pdn");
    case ExportForm::Document: return document_file_name(file);
    case ExportForm::Applet: return applet_file_name(file);
  }
  return file;
}

ExportResult export_selected(const GamesDb& db, const std::vector<SelectedGame>& selection,
                             const ExportRequest& request, WorkerTables& tables, WindowPort& window,
                             const InterfaceTexts& texts, ProtocolSink& protocol) {
  ExportResult result;
  result.file = request.keep_name ? request.file : export_file_name(request.file, request.form);
  if (selection.empty()) {
    result.message = std::string(texts.Text(text::kNoSelection));
    return result;
  }
  ExportWriter writer(db, request, tables, texts, protocol);
  if (!writer.Open(result.file)) {
    result.message = writer.Error();
    protocol.WriteLine(" ERROR export cannot write file=" + result.file.string());
    return result;
  }
  const bool text_form = request.form == ExportForm::Txt || request.form == ExportForm::Pdn;
  const int total = static_cast<int>(selection.size());
  const std::string label = std::string(" ") + std::string(texts.Text(text::kGames));
  for (const SelectedGame& game : selection) {
    if (request.stop_requested && request.stop_requested()) {
      result.stopped = true;
      break;
    }
    if (game.game < 1 || game.game > db.games_count() || db.game(game.game).deleted != 0) continue;
    if (!writer.Write(game)) {
      result.message = writer.Error();
      protocol.WriteLine(" ERROR export cannot write file=" + result.file.string());
      window.ShowProgress({}, 0, 0);
      return result;
    }
    ++result.games;
    if (!text_form || result.games == 1 || result.games % kTextProgressEvery == 0) {
      window.ShowProgress(text_form ? waiting_text(texts, result.games) : label + std::to_string(result.games),
                          result.games, total);
      window.PumpEvents();
    }
  }
  if (!writer.Close()) {
    result.message = writer.Error();
    window.ShowProgress({}, 0, 0);
    return result;
  }
  window.ShowProgress({}, 0, 0);
  result.ok = true;
  result.message = std::string(texts.Text(text::kDone)) + " (" + std::to_string(result.games) + ") ";
  return result;
}

ExportResult export_selected_with_dialog(const GamesDb& db, const std::vector<SelectedGame>& selection,
                                         const std::filesystem::path& last_game_file, const GameRecord* current,
                                         WorkerTables& tables, WindowPort& window, const InterfaceTexts& texts,
                                         ProtocolSink& protocol) {
  ExportResult result;
  if (selection.empty()) {
    result.message = std::string(texts.Text(text::kNoSelection));
    window.Inform("Velmora", result.message);
    return result;
  }
  FileDialogRequest dialog;
  dialog.caption = std::string(texts.Text(kSaveGameTitle));
  dialog.filter = std::string(kSaveGameFilter);
  dialog.folder = last_game_file.parent_path().string();
  dialog.proposed_name = last_game_file.filename().string();
  // This extension does not settle the name: keep_name stays false, so export_selected replaces it
  // by that of the form picked.
  dialog.default_extension = "vgm";
  dialog.filter_index = static_cast<int>(GameFileForm::Pdn);
  const FileChoice choice = window.ChooseFileToSave(dialog);
  if (!choice.chosen()) {
    result.message = "cancelled";
    return result;
  }
  ExportRequest request;
  request.file = choice.path;
  request.current = current;
  // The filter picked decides the form, not the extension typed: "cup.txt" with the PDN filter is
  // written as "cup.pdn".
  switch (static_cast<GameFileForm>(choice.filter_index)) {
    case GameFileForm::Txt: request.form = ExportForm::Txt; break;
    case GameFileForm::Pdn: request.form = ExportForm::Pdn; break;
    case GameFileForm::Document: request.form = ExportForm::Document; break;
    case GameFileForm::Applet: request.form = ExportForm::Applet; break;
    default:
      // The program's own game file holds one game: no export form.
      result.message = "games are exported as TXT, PDN, Word or Applet files";
      window.Inform("Velmora", result.message);
      return result;
  }
  result = export_selected(db, selection, request, tables, window, texts, protocol);
  window.Inform("Velmora", result.message);
  return result;
}

}  // namespace velmora
