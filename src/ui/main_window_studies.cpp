// The main window's study searches (Ctrl+F1..F3), debut autoplay (Ctrl+F4)
// and the batch check of "end16.txt": each runs on the window's thread,
// pumping events, with the controller's ticks held until it ends.

// The core's headers come before Qt's: Qt's `slots` keyword macro would
// clash with a member of the endgame caches.
#include "shell/program.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

#include <filesystem>

#include "analysis/debut_autoplay.h"
#include "analysis/position_batch_check.h"
#include "analysis/study_search.h"
#include "control/game_session.h"
#include "pictures/board_renderer.h"
#include "pictures/position_saving.h"
#include "ui/board_widget.h"
#include "ui/main_window.h"
#include "ui/menu_texts.h"

namespace velmora::ui {

namespace {

// Builds the studies menu and its three status bar labels, and runs one tool at a time from start
// to finish inside the handler of its menu item. A handler passes the start checks, calls
// BeginStudyTool, hands callbacks that update labels, board or menu item to the search, autoplay
// or batch routine, and calls EndStudyTool when that returns. The state they share is
// study_tools_: "running" names the active tool and keeps a second one from starting, while "stop"
// carries a request to end early.
QLabel* StatusLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromUtf8(name));
  label->setTextFormat(Qt::PlainText);
  label->hide();
  return label;
}

// A find becomes a picture in the program folder and on the clipboard.
class ClipboardFindSaver final : public StudyFindSaver {
 public:
  // The folder and protocol go to the picture writer and the saver alike, so files and log lines
  // of one search share the same destination.
  ClipboardFindSaver(const std::filesystem::path& folder, ProtocolSink& protocol)
      : pictures_(folder, pictures::board_picture_writer(folder, protocol), protocol) {}
  // Each find replaces the previous image on the clipboard, so after a search with several finds
  // only the last one can be pasted, while every find has been passed to pictures_.
  void Save(const StudyFind& find) override {
    pictures_.Save(find);
    QGuiApplication::clipboard()->setImage(pictures::render_board(find.position, kColourStyle, {}));
  }

 private:
  PictureFindSaver pictures_;
};

QAction* StudyItem(QMenu* menu, MenuTexts& texts, const char* name, int caption_entry, const char* key) {
  QAction* action = menu->addAction(QString::fromUtf8(name));
  action->setObjectName(QString::fromUtf8(name));
  texts.Add(action, CaptionText{.english_entry = caption_entry, .key = key});
  return action;
}

}  // namespace

void MainWindow::BuildStudyMenu() {
  StudyTools& tools = study_tools_;
  tools.menu = menuBar()->addMenu("studies");
  tools.menu->setObjectName("studies");
  texts_->Add(tools.menu, CaptionText{.english_entry = 1995});
  tools.win_chains = StudyItem(tools.menu, *texts_, "study_win_chains", 2025, "Ctrl+F1");
  tools.draw_chains = StudyItem(tools.menu, *texts_, "study_draw_chains", 2030, "Ctrl+F2");
  tools.branching = StudyItem(tools.menu, *texts_, "study_branching", 2035, "Ctrl+F3");
  tools.autoplay = StudyItem(tools.menu, *texts_, "autoplay_debuts", 2020, "Ctrl+F4");
  tools.batch_check = StudyItem(tools.menu, *texts_, "end16", 2015, nullptr);
  connect(tools.win_chains, &QAction::triggered, this, [this] { StartStudySearch(StudyKind::WinChains); });
  connect(tools.draw_chains, &QAction::triggered, this, [this] { StartStudySearch(StudyKind::DrawChains); });
  connect(tools.branching, &QAction::triggered, this, [this] { StartStudySearch(StudyKind::BranchingStudies); });
  connect(tools.autoplay, &QAction::triggered, this, &MainWindow::ToggleDebutAutoplay);
  connect(tools.batch_check, &QAction::triggered, this, &MainWindow::RunBatchCheck);

  tools.tried = StatusLabel(this, "sh_Label3");
  tools.longest = StatusLabel(this, "sh_Label6");
  tools.best = StatusLabel(this, "b_e");
  statusBar()->addWidget(tools.tried);
  statusBar()->addWidget(tools.longest);
  statusBar()->addWidget(tools.best, 1);
}

// True only with a live session, no study tool running and none of the five controller activities
// in progress, so a tool doesn't compete with them for the engine or the game.
bool MainWindow::StudyToolMayStart() const {
  GameSession* game = session();
  if (game == nullptr || shut_down_ || study_tools_.running != StudyTool::None) return false;
  const ControllerFlags& flags = game->flags;
  return !flags.engine_thinking && !flags.pondering_now && !flags.analysis_running && !flags.batch_job_running &&
         !flags.database_busy;
}

// Answers false when there is no program or it has no endgame files; otherwise the search module
// decides whether the databases suffice.
bool MainWindow::StudySearchesPossible() const {
  const EndgameFiles* databases = program_ ? program_->endgame_files() : nullptr;
  return databases != nullptr && StudySearchesAvailable(*databases);
}

// Does nothing until the menu is built. The controller's busy flags are not consulted here, so an
// enabled item may still do nothing: StudyToolMayStart decides when it is triggered.
void MainWindow::SyncStudyMenu() {
  StudyTools& tools = study_tools_;
  if (tools.menu == nullptr) return;
  const bool idle = tools.running == StudyTool::None && session() != nullptr && !shut_down_;
  const bool searches = idle && StudySearchesPossible();
  tools.win_chains->setEnabled(searches);
  tools.draw_chains->setEnabled(searches);
  tools.branching->setEnabled(searches);
  // Stays enabled during its own run, because choosing the same item again is how autoplay is
  // stopped.
  tools.autoplay->setEnabled(idle || tools.running == StudyTool::Autoplay);
  tools.batch_check->setEnabled(idle);
}

// The controller's ticks wait while a tool runs: a tool drives the game
// and the engine itself.
void MainWindow::BeginStudyTool(StudyTool tool) {
  study_tools_.running = tool;
  // A stop request left from the previous run must be cleared, or the new tool would begin with
  // the flag already set.
  study_tools_.stop = false;
  controller_timer_.stop();
  undo_repeat_timer_.stop();
  SyncStudyMenu();
}

// Counterpart of BeginStudyTool. "running" is reset first so that the syncing below sees an idle
// window, and the timers stay stopped if the program shut down while the tool was running.
void MainWindow::EndStudyTool() {
  study_tools_.running = StudyTool::None;
  study_tools_.tried->hide();
  study_tools_.longest->hide();
  study_tools_.best->hide();
  if (!shut_down_) {
    controller_timer_.start();
    undo_repeat_timer_.start();
    SyncWithSession();
  }
  SyncStudyMenu();
}

// Only asks for the stop: the flag is for the tool's own loop, the engine request for a
// calculation in progress. "running" keeps its value until the tool returns and EndStudyTool is
// reached. Returns false if there was nothing to stop.
bool MainWindow::StopStudyTool() {
  if (study_tools_.running == StudyTool::None) return false;
  study_tools_.stop = true;
  if (GameSession* game = session()) game->engine().RequestStop();
  return true;
}

void MainWindow::StartStudySearch(StudyKind kind) {
  // Without a database large enough the keys do nothing.
  if (!StudyToolMayStart() || !StudySearchesPossible()) return;
  GameSession& game = *session();
  EndgameFiles& databases = *program_->endgame_files();
  BeginStudyTool(StudyTool::Search);
  StudyTools& tools = study_tools_;
  for (QLabel* label : {tools.tried, tools.longest, tools.best}) {
    // Clears what the previous search left, since EndStudyTool hides the labels but keeps their
    // text.
    label->clear();
    label->show();
  }

  // The board shows the best find while the search runs (detached from the
  // game, so that nothing done on it reaches the game), the game again after.
  board_->AttachSession(nullptr);
  board_->SetPosition(game.board());
  DatabaseResults results(databases);
  ClipboardFindSaver saver(program_folder_, game.protocol);
  StudySearchContext context{results, CompletePieceCount(databases), game.protocol, adapter_, saver, tools.stop,
                             [&](const StudyProgress& progress) {
                               tools.tried->setText(QString::number(progress.tried));
                               tools.longest->setText(QString::number(progress.longest));
                               tools.best->setText(QString::fromStdString(progress.best_chain));
                               // Before the first find there is no best position to show, and an
                               // unchanged one is not set again, so frequent progress reports
                               // don't redraw the board needlessly.
                               if (progress.finds > 0 && !board_->position().SameSquares(progress.best_position))
                                 board_->SetPosition(progress.best_position);
                             }};
  StudySearchOptions options;
  // The seed comes from the game's random source and is cut to its low 32 bits.
  options.seed = static_cast<std::uint32_t>(game.random());
  options.notation = game.play.notation;
  RunStudySearch(kind, context, options);
  // Reattached before EndStudyTool restarts the ticks, so the board follows the game again by the
  // time the controller resumes.
  board_->AttachSession(&game);
  board_->RefreshBoard();
  EndStudyTool();
}

void MainWindow::ToggleDebutAutoplay() {
  if (study_tools_.running == StudyTool::Autoplay) {
    StopStudyTool();
    return;
  }
  if (!StudyToolMayStart()) return;
  GameSession& game = *session();
  FileDialogRequest request;
  request.caption = "Openfile1";
  request.filter = "TXT|*.txt|All|*.*";
  request.folder = program_folder_.string();
  const FileChoice choice = adapter_.ChooseFileToOpen(request);
  if (!choice.chosen()) return;
  BeginStudyTool(StudyTool::Autoplay);
  study_tools_.best->show();
  AutoplayContext context{game, study_tools_.stop, [this](const std::string& line) {
                            study_tools_.best->setText(QString::fromStdString(line));
                            study_tools_.best->setVisible(!line.empty());
                          },
                          std::nullopt};
  const std::filesystem::path lines_file = choice.path;
  autoplay_debuts(context, lines_file, AutoplayPdnFile(lines_file));
  EndStudyTool();
}

void MainWindow::RunBatchCheck() {
  if (!StudyToolMayStart()) return;
  GameSession& game = *session();
  // Looked up in the current directory, not in program_folder_ where the autoplay dialog opens.
  // Without a regular file of that name the command does nothing.
  const std::filesystem::path file = std::filesystem::current_path() / kBatchCheckFileName;
  if (!std::filesystem::is_regular_file(file)) return;
  BeginStudyTool(StudyTool::BatchCheck);
  board_->AttachSession(nullptr);  // the board shows each position, the game stays as it is
  // The progress callback overwrites the item's text with the position number, such as "12", so
  // the caption is kept here and put back after the run.
  const QString caption = study_tools_.batch_check->text();
  BatchCheckContext context{game.engine(), adapter_, study_tools_.stop, [&](int n, const BatchPosition& entry) {
                              study_tools_.batch_check->setText(QString::number(n));
                              board_->SetPosition(entry.position);
                            }};
  const BatchCheckOutcome outcome = RunPositionBatchCheck(context, file);
  study_tools_.batch_check->setText(caption);
  board_->AttachSession(&game);
  board_->RefreshBoard();
  EndStudyTool();
  // The check is a run of its own: once every position is done the
  // program closes (in order, so that the protocol is kept).
  if (outcome.opened && !outcome.stopped) close();
}

}  // namespace velmora::ui
