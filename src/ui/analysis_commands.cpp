// The core's headers come before Qt's: Qt's `slots` keyword macro would
// clash with a member of the endgame caches.
#include "shell/program.h"

#include "ui/analysis_commands.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "analysis/short_analysis.h"
#include "records/game_files.h"
#include "records/moves_grid.h"
#include "ui/menu_texts.h"

namespace velmora::ui {

namespace {

// One row per command. The name becomes both the menu action's first text and its object name, and
// the button name becomes the tool button's object name, so code that looks widgets up by object
// name depends on these strings.
struct CommandItem {
  AnalysisCommand command;
  const char* name;
  const char* button;
  CaptionText caption;
  const char* button_text;
};

// The row order only decides the order in the menu and the tool bar. The slot in items_ and
// buttons_ comes from the enum value, so the four values must stay within 0 to 3.
const std::array<CommandItem, 4> kItems = {{
    {AnalysisCommand::Short, "short_analyze", "ToolButton_short_analyze", {675}, "S"},
    {AnalysisCommand::Middle, "middle_analyze", "ToolButton_middle_analyze", {1010}, "M"},
    {AnalysisCommand::Long, "long_analyze", "ToolButton_long_analyze", {1015}, "L"},
    {AnalysisCommand::Game, "game_analyze", "ToolButton_game_analyze", {1135}, "G"},
}};

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

// The forecast label shows the analysis's progress; between two engine
// decisions the window handles its events (a click on Stop among them).
class AnalysisCommands::LabelProgress final : public AnalysisProgress {
 public:
  explicit LabelProgress(QLabel* label) : label_(label) {}
  // Without a label this does nothing, so an analysis can run with no place to show its progress.
  // Plain text format keeps Qt from taking characters such as < for markup.
  void ShowProgress(std::string_view text) override {
    if (label_ == nullptr) return;
    label_->setTextFormat(Qt::PlainText);
    label_->setText(FromUtf8(text));
    label_->show();
  }
  // Handlers run nested here, while the analysis is still on the call stack. A timer tick arriving
  // this way is turned back by the Running() check in Tick.
  void PumpEvents() override { QCoreApplication::processEvents(); }

 private:
  QLabel* label_;
};

AnalysisCommands::AnalysisCommands(Program& program, QWidget* window, QMenu* menu, QToolBar* tool_bar, QAction* stop,
                                   QLabel* predict, MenuTexts& texts, std::function<std::filesystem::path()> game_file)
    : QObject(window), program_(program), progress_(std::make_unique<LabelProgress>(predict)) {
  analysis_ = std::make_unique<SessionAnalysis>(program.session(), *progress_);
  database_port_ = std::make_unique<SessionGameAnalysisPort>(*analysis_);
  analysis_->hooks.show_short_list = [this](const ShortAnalysisResult& result) { ShowShortList(result); };
  analysis_->hooks.game_file = [this, game_file]() -> std::optional<std::filesystem::path> {
    GameSession& session = program_.session();
    if (std::filesystem::path file = game_file(); !file.empty()) return file;
    // A game played or pasted here is analysed where it stands; its report
    // goes into the program folder.
    if (moves_grid_rows(session.record()) > 0) return std::filesystem::path();
    // No game at all: the user picks the file to analyse.
    const std::optional<std::filesystem::path> file =
        choose_game_file(session.window, session.texts, std::filesystem::path(session.settings.path_file) / "");
    if (!file || !session.game_file_loader().LoadGame(*file)) return std::nullopt;
    return file;
  };
  for (const CommandItem& entry : kItems) {
    QAction* action = menu->addAction(QString::fromUtf8(entry.name));
    action->setObjectName(QString::fromUtf8(entry.name));
    texts.Add(action, entry.caption);
    const AnalysisCommand command = entry.command;
    connect(action, &QAction::triggered, this, [this, command] { analysis_->Request(command); });
    items_[static_cast<std::size_t>(command)] = action;

    auto* button = new QToolButton(tool_bar);
    button->setObjectName(QString::fromUtf8(entry.button));
    button->setText(QString::fromUtf8(entry.button_text));
    connect(button, &QToolButton::clicked, this, [this, command] { analysis_->Request(command); });
    tool_bar->addWidget(button);
    buttons_[static_cast<std::size_t>(command)] = button;
  }
  if (QWidget* stop_button = tool_bar->widgetForAction(stop)) stop_button->setObjectName("ToolButton_stop_calculation");

  short_list_ = new QListWidget(window);
  short_list_->setObjectName("short_analysis_list");
  short_list_->setWindowTitle(FromUtf8(program.session().texts.Text(BaseOf(675))));
  short_list_->setFont(QFont("Monospace"));
  short_list_->hide();
}

// Defined here because the header only declares LabelProgress, and unique_ptr needs the complete
// type to delete it.
AnalysisCommands::~AnalysisCommands() = default;

// Both data sources are fetched anew on each idle tick, so a request starts with what the program
// holds at that moment. During a run they are left untouched.
void AnalysisCommands::Tick() {
  if (analysis_->Running()) return;
  analysis_->position_db = program_.position_db();
  analysis_->endgame_files = program_.endgame_files();
  analysis_->Tick();
}

void AnalysisCommands::SyncMenus() {
  const AnalysisMenuState menu = analysis_->Menu();
  item(AnalysisCommand::Short)->setEnabled(menu.short_enabled);
  item(AnalysisCommand::Middle)->setEnabled(menu.middle_enabled);
  item(AnalysisCommand::Long)->setEnabled(menu.long_enabled);
  item(AnalysisCommand::Game)->setEnabled(menu.game_enabled);
}

void AnalysisCommands::CopyStatesToButtons() {
  // The two arrays share one index. A button keeps its previous state until this runs again, even
  // if SyncMenus has changed its item meanwhile.
  for (std::size_t i = 0; i < items_.size(); ++i) buttons_[i]->setEnabled(items_[i]->isEnabled());
}

bool AnalysisCommands::StopRunning() {
  if (!analysis_->Running()) return false;
  analysis_->Stop();
  return true;
}

void AnalysisCommands::ShowShortList(const ShortAnalysisResult& result) {
  short_list_->clear();
  for (const ShortAnalysisLine& line : result.lines)
    short_list_->addItem(QString::fromStdString(short_analysis_list_line(line)));
  short_list_->show();
  emit shortListShown();
}

}  // namespace velmora::ui
