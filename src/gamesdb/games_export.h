// The export of selected games of the games database to one file: TXT or
// PDN text, a word-processor document, or the "Applet" form; and Export++,
// which writes the current game up to the board position continued by
// each selected game from where it reached that position.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gamesdb/export_selection.h"
#include "gamesdb/games_db.h"
#include "records/game_document.h"
#include "records/game_record.h"
#include "rules/worker_tables.h"
#include "shell/interface_texts.h"

namespace velmora {

class ProtocolSink;
class WindowPort;

enum class ExportForm { Txt, Pdn, Document, Applet };

// The form a file name's extension asks for (".txt", ".pdn", ".doc",
// ".app"); nullopt for any other.
std::optional<ExportForm> export_form_of(const std::filesystem::path& file);
// The file the form writes: the name with the form's extension.
std::filesystem::path export_file_name(std::filesystem::path file, ExportForm form);

struct ExportRequest {
  ExportForm form = ExportForm::Pdn;
  std::filesystem::path file;  // its extension becomes the form's...
  bool keep_name = false;      // ...unless the name is to be kept as given
  // Export++: the current game, standing at the board position, which each
  // exported game continues (TXT and PDN). Null for the plain export.
  const GameRecord* current = nullptr;
  // Pictures for the document's set-up positions and diagrams.
  BoardPicture picture;
  // Asked between games; true stops the export (what is written stays).
  std::function<bool()> stop_requested;
};

struct ExportResult {
  bool ok = false;
  bool stopped = false;
  int games = 0;                // games written
  std::filesystem::path file;   // the file written
  std::string message;          // "Database export. Ok (n) ", or why nothing was written
};

// export_selected: writes the selected games in order to the request's
// file. Progress goes to the window (every 2500 games for text, after
// every game for the document and the Applet form). Uses the scratch
// plies of `tables`; the current game and the board are left as they are.
ExportResult export_selected(const GamesDb& db, const std::vector<SelectedGame>& selection,
                             const ExportRequest& request, WorkerTables& tables, WindowPort& window,
                             const InterfaceTexts& texts, ProtocolSink& protocol);

// The browser's menu items "Экспорт" and "Экспорт++": "No select item(s)!"
// for an empty selection, then the save dialog (the PDN form chosen, the
// last game file's name proposed), then the export in the form picked.
ExportResult export_selected_with_dialog(const GamesDb& db, const std::vector<SelectedGame>& selection,
                                         const std::filesystem::path& last_game_file, const GameRecord* current,
                                         WorkerTables& tables, WindowPort& window, const InterfaceTexts& texts,
                                         ProtocolSink& protocol);

}  // namespace velmora
