// The main window's menus, tool bar and keys: every item forwards to the
// game session's command and the check marks follow the session.

// The core's headers come before Qt's: Qt's `slots` keyword macro would
// clash with a member of the endgame caches.
#include "shell/program.h"

#include <QActionGroup>
#include <QColorDialog>
#include <QFontDialog>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QTableWidget>
#include <QToolBar>

#include <filesystem>

#include "control/engine_turn.h"
#include "control/game_end.h"
#include "control/game_session.h"
#include "control/game_start.h"
#include "control/game_statistics.h"
#include "control/key_commands.h"
#include "control/mode_switch.h"
#include "control/playing_model.h"
#include "control/random_position.h"
#include "control/undo_repeat.h"
#include "analysis/study_material.h"
#include "shell/board_view.h"
#include "shell/preparation_texts.h"
#include "shell/system_info.h"
#include "ui/analysis_commands.h"
#include "ui/board_widget.h"
#include "ui/session_game_files.h"
#include "ui/clocks_panel.h"
#include "ui/forecast_panel.h"
#include "ui/game_end_windows.h"
#include "ui/games_browser_window.h"
#include "ui/load_progress_panel.h"
#include "ui/main_window.h"
#include "ui/menu_texts.h"
#include "ui/move_input_field.h"
#include "ui/moves_grid.h"
#include "ui/set_time_dialog.h"
#include "ui/setup_panel.h"
#include "ui/tool_icons.h"
#include "ui/ui_texts.h"
#include "velmora_version.h"

namespace velmora::ui {

namespace {

// A string_view need not end in a zero byte, so the length is passed along instead of being
// searched for.
QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Items of the menus by the names the program's menus know them by.
QAction* Item(QMenu* menu, MenuTexts& texts, const char* name, CaptionText caption, bool checkable = false) {
  // The name is only a provisional text: the caption registered with `texts` replaces it at the
  // next Apply. The object name stays the same in every language.
  QAction* action = menu->addAction(QString::fromUtf8(name));
  action->setObjectName(QString::fromUtf8(name));
  action->setCheckable(checkable);
  texts.Add(action, caption);
  return action;
}

// The submenu counterpart of Item: same provisional text, same lasting object name, same
// registration for captions.
QMenu* SubMenu(QMenu* parent, MenuTexts& texts, const char* name, CaptionText caption) {
  QMenu* menu = parent->addMenu(QString::fromUtf8(name));
  menu->setObjectName(QString::fromUtf8(name));
  texts.Add(menu, caption);
  return menu;
}

// Makes the actions checkable and mutually exclusive. The group belongs to `parent`, so callers
// can ignore the returned pointer without leaking it.
QActionGroup* RadioGroup(QObject* parent, std::initializer_list<QAction*> actions) {
  auto* group = new QActionGroup(parent);
  group->setExclusive(true);
  for (QAction* action : actions) {
    action->setCheckable(true);
    group->addAction(action);
  }
  return group;
}

// Translates Qt keys into the keys the core's key table works with. A key that is not listed, such
// as 2 or F9, gives no value, and HandleKey then leaves the event to Qt. A new key command needs
// its key here as well.
std::optional<Key> KeyOf(int qt_key) {
  switch (qt_key) {
    case Qt::Key_Escape: return Key::Escape;
    case Qt::Key_Space: return Key::Space;
    case Qt::Key_Left: return Key::Left;
    case Qt::Key_Right: return Key::Right;
    case Qt::Key_Insert: return Key::Insert;
    case Qt::Key_Delete: return Key::Delete;
    case Qt::Key_F1: return Key::F1;
    case Qt::Key_F2: return Key::F2;
    case Qt::Key_F3: return Key::F3;
    case Qt::Key_F4: return Key::F4;
    case Qt::Key_F5: return Key::F5;
    case Qt::Key_F6: return Key::F6;
    case Qt::Key_F7: return Key::F7;
    case Qt::Key_F8: return Key::F8;
    case Qt::Key_F12: return Key::F12;
    case Qt::Key_0: return Key::Digit0;
    case Qt::Key_1: return Key::Digit1;
    case Qt::Key_3: return Key::Digit3;
    case Qt::Key_4: return Key::Digit4;
    case Qt::Key_8: return Key::Digit8;
    case Qt::Key_B: return Key::B;
    case Qt::Key_E: return Key::E;
    case Qt::Key_R: return Key::R;
    case Qt::Key_T: return Key::T;
    case Qt::Key_W: return Key::W;
    case Qt::Key_X: return Key::X;
    case Qt::Key_Z: return Key::Z;
    default: return std::nullopt;
  }
}

// The endgame database files the About window reports, as found in the
// program folder, then those of them that start-up could not use.
QString EndgameFilesText(const std::filesystem::path& folder, const InterfaceTexts& texts,
                         const std::vector<UnusableEndgameFile>& unusable) {
  const char* const kFiles[] = {kFlatFileName, kPackedFileName, kPlainFileName, kDatabase16FileName,
                                kFlatGiveawayFileName, kDatabase16GiveawayFileName};
  QString found;
  QString missing;
  for (const char* file : kFiles) {
    std::error_code error;
    QString& list = std::filesystem::is_regular_file(folder / file, error) ? found : missing;
    list += (list.isEmpty() ? "" : ", ") + QString::fromUtf8(file);
  }
  QString text;
  if (!found.isEmpty()) text += FromUtf8(texts.Text(BaseOf(1255))).trimmed() + " " + found + "\n";
  if (!missing.isEmpty()) text += FromUtf8(texts.Text(BaseOf(1670))).trimmed() + ": " + missing;
  for (const UnusableEndgameFile& file : unusable) text += "\n" + QString::fromStdString(UnusableFileText(file));
  return text;
}

}  // namespace

void MainWindow::BuildMenus() {
  MenuTexts& t = *texts_;
  MainMenuActions& a = actions_;

  QMenu* file = menuBar()->addMenu("file");
  t.Add(file, {95});
  connect(Item(file, t, "Loadgame", {325}), &QAction::triggered, this, &MainWindow::LoadGame);
  connect(Item(file, t, "Savegame", {330}), &QAction::triggered, this, &MainWindow::SaveGame);
  connect(Item(file, t, "Open1", {210}), &QAction::triggered, this, &MainWindow::LoadPosition);
  connect(Item(file, t, "Save1", {215}), &QAction::triggered, this, &MainWindow::SavePosition);
  connect(Item(file, t, "Games_options", {1465}), &QAction::triggered, this, &MainWindow::EditHeader);
  file->addSeparator();
  connect(Item(file, t, "Paste_game", {1550}), &QAction::triggered, this, &MainWindow::PasteGame);
  connect(Item(file, t, "Copy_game", {1925}), &QAction::triggered, this, &MainWindow::CopyGame);
  BuildGamesDbMenu(file);
  file->addSeparator();
  connect(Item(file, t, "Flying_pos", {1860, nullptr, "Alt+F2"}), &QAction::triggered, this,
          [this] { RunGameCommand(LoadRandomPosition); });
  file->addSeparator();
  connect(Item(file, t, "Exit", {100}), &QAction::triggered, this, &QWidget::close);

  QMenu* game = menuBar()->addMenu("game");
  t.Add(game, {315});
  a.new_game = Item(game, t, "Newgame", {320, nullptr, "F2"});
  connect(a.new_game, &QAction::triggered, this, [this] { RunGameCommand(NewGameCommand); });
  a.setup = Item(game, t, "setup", {205, nullptr, "F3"});
  connect(a.setup, &QAction::triggered, this, [this] { RunGameCommand(SetupCommand); });
  a.offer_draw = Item(game, t, "Offerdraw", {625, nullptr, "F4"});
  connect(a.offer_draw, &QAction::triggered, this, [this] { RunGameCommand(OfferDrawCommand); });
  a.resign = Item(game, t, "you_win", {.english_entry = 1930, .key = "Ctrl+X"});
  connect(a.resign, &QAction::triggered, this, [this] { RunGameCommand(ResignCommand); });
  game->addSeparator();
  a.undo = Item(game, t, "Undo", {220});
  connect(a.undo, &QAction::triggered, this, [this] { RunGameCommand(UndoCommand); });
  a.repeat = Item(game, t, "Rep", {145});
  connect(a.repeat, &QAction::triggered, this, [this] { RunGameCommand(RepeatCommand); });
  a.stop = Item(game, t, "Stop1", {140, nullptr, "Esc"});
  connect(a.stop, &QAction::triggered, this, [this] {
    if (analysis_commands_ && analysis_commands_->StopRunning()) return;
    RunGameCommand(StopCommand);
  });
  connect(a.stop, &QAction::triggered, this, [this] { StopStudyTool(); });
  game->addSeparator();
  const std::array<std::pair<const char*, CaptionText>, 4> modes = {{{"QUARNELYou4", {395, nullptr, "F5"}},
                                                                    {"QUARNELYou3", {400, nullptr, "F6"}},
                                                                    {"QUARNELYou2", {405, nullptr, "F7"}},
                                                                    {"QUARNELYou1", {.fixed = "Velmora - Velmora", .key = "F8"}}}};
  const std::array<PlayingMode, 4> mode_values = {PlayingMode::PlayerComputer, PlayingMode::ComputerPlayer,
                                                  PlayingMode::PlayerPlayer, PlayingMode::ComputerComputer};
  for (int i = 0; i < 4; ++i) {
    a.modes[i] = Item(game, t, modes[i].first, modes[i].second, true);
    const PlayingMode mode = mode_values[i];
    connect(a.modes[i], &QAction::triggered, this,
            [this, mode] { RunGameCommand([mode](GameSession& s) { ModeCommand(s, mode); }); });
  }
  RadioGroup(this, {a.modes[0], a.modes[1], a.modes[2], a.modes[3]});
  game->addSeparator();
  a.autocapture = Item(game, t, "Autocapture", {1030}, true);
  connect(a.autocapture, &QAction::triggered, this, [this] { RunGameCommand(AutocaptureCommand); });
  a.giveaway = Item(game, t, "poddavk", {1935}, true);
  connect(a.giveaway, &QAction::triggered, this, [this] {
    RunGameCommand(GiveawayToggle);
    // The variant needs a new start: the toggle has shut the program down.
    close();
  });
  connect(Item(game, t, "SetTime", {695, nullptr, "Ctrl+T"}), &QAction::triggered, this, &MainWindow::ShowSetTime);
  connect(Item(game, t, "show_stat", {1940}), &QAction::triggered, this,
          &MainWindow::ShowStatistics);

  QMenu* options = menuBar()->addMenu("options");
  t.Add(options, {105});
  QMenu* level = SubMenu(options, t, "Level", {245});
  const std::array<std::pair<const char*, int>, 3> levels = {{{"easy", 1565}, {"medium", 1600}, {"hard", 1605}}};
  const std::array<Level, 3> level_values = {Level::Easy, Level::Medium, Level::Hard};
  for (int i = 0; i < 3; ++i) {
    a.levels[i] = Item(level, t, levels[i].first, {levels[i].second}, true);
    const Level value = level_values[i];
    connect(a.levels[i], &QAction::triggered, this,
            [this, value] { RunGameCommand([value](GameSession& s) { LevelCommand(s, value); }); });
  }
  RadioGroup(this, {a.levels[0], a.levels[1], a.levels[2]});
  QMenu* model = SubMenu(options, t, "Model_of_game", {1075});
  const std::array<std::pair<const char*, int>, 3> models = {{{"analitic", 1080}, {"usual", 1085}, {"turnir", 1090}}};
  const std::array<GameModel, 3> model_values = {GameModel::Analytic, GameModel::Usual, GameModel::Tournament};
  for (int i = 0; i < 3; ++i) {
    a.models[i] = Item(model, t, models[i].first, {models[i].second}, true);
    const GameModel value = model_values[i];
    connect(a.models[i], &QAction::triggered, this,
            [this, value] { RunGameCommand([value](GameSession& s) { ModelCommand(s, value); }); });
  }
  RadioGroup(this, {a.models[0], a.models[1], a.models[2]});
  QMenu* language = SubMenu(options, t, "Language", {125});
  int number = 1;
  for (const LanguageNames& names : AllLanguages()) {
    const std::string name(names.menu_item);
    a.languages[number - 1] = Item(language, t, name.c_str(), {names.menu_text_entry}, true);
    connect(a.languages[number - 1], &QAction::triggered, this, [this, number] { ChooseLanguage(number); });
    ++number;
  }
  RadioGroup(this, {a.languages[0], a.languages[1], a.languages[2], a.languages[3], a.languages[4]});
  options->addSeparator();
  a.sound = Item(options, t, "Sound", {275}, true);
  connect(a.sound, &QAction::triggered, this, &MainWindow::ToggleSound);
  a.selfteaching = Item(options, t, "Selfteaching", {385}, true);
  a.search_in_db = Item(options, t, "SearchinBD", {1945}, true);
  a.adv_search_in_db = Item(options, t, "AdvsearchinBD", {1950}, true);
  a.endgames_db = Item(options, t, "endgamesDB", {630}, true);
  BuildTableSizeItem(options);
  BuildEndgamePreparationItem(options);
  const std::array<std::pair<QAction*, bool DatabaseSwitches::*>, 4> switches = {
      {{a.selfteaching, &DatabaseSwitches::selfteaching},
       {a.search_in_db, &DatabaseSwitches::search_in_db},
       {a.adv_search_in_db, &DatabaseSwitches::adv_search_in_db},
       {a.endgames_db, &DatabaseSwitches::endgames_db}}};
  for (const auto& [action, member] : switches) {
    connect(action, &QAction::triggered, this, [this, member] {
      RunGameCommand([member](GameSession& s) {
        bool& value = s.engine().settings().databases.*member;
        value = !value;
      });
    });
  }
  options->addSeparator();
  QMenu* navigation = SubMenu(options, t, "Undo_replay", {1635});
  a.left_right = Item(navigation, t, "l_r", {1640}, true);
  a.ins_del = Item(navigation, t, "Ins_del", {1645}, true);
  RadioGroup(this, {a.left_right, a.ins_del});
  connect(a.left_right, &QAction::triggered, this,
          [this] { RunGameCommand([](GameSession& s) { s.play.navigation_left_right = true; }); });
  connect(a.ins_del, &QAction::triggered, this,
          [this] { RunGameCommand([](GameSession& s) { s.play.navigation_left_right = false; }); });
  a.hand_input = Item(options, t, "hand_input", {1100}, true);
  connect(a.hand_input, &QAction::triggered, this,
          [this] { RunGameCommand([](GameSession& s) { s.play.hand_input = !s.play.hand_input; }); });
  a.chess_notation = Item(options, t, "chessnotattion1", {1955}, true);
  connect(a.chess_notation, &QAction::triggered, this, &MainWindow::ToggleNotation);
  a.save_on_exit = Item(options, t, "Save_on_exit", {1625}, true);
  connect(a.save_on_exit, &QAction::triggered, this,
          [this] { RunGameCommand([](GameSession& s) { s.settings.save_on_exit = !s.settings.save_on_exit; }); });

  QMenu* view = menuBar()->addMenu("view");
  t.Add(view, {335});
  a.rotated = Item(view, t, "Rotated", {.english_entry = 1960, .key = "Ctrl+R"}, true);
  connect(a.rotated, &QAction::triggered, this, &MainWindow::RotateBoard);
  // The key table has no letters for these two: they are plain shortcuts.
  a.change_images = Item(view, t, "pawn_new", {1965});
  a.change_images->setShortcut(QKeySequence("Ctrl+I"));
  connect(a.change_images, &QAction::triggered, this, &MainWindow::ChangeImages);
  a.change_fons = Item(view, t, "change_fon", {1970});
  a.change_fons->setShortcut(QKeySequence("Ctrl+J"));
  connect(a.change_fons, &QAction::triggered, this, &MainWindow::ChangeFons);
  QMenu* numbers = SubMenu(view, t, "Numbering", {1310});
  const std::array<std::pair<const char*, int>, 6> places = {
      {{"no1", 1275}, {"no2", 1280}, {"no3", 1285}, {"no4", 1290}, {"no5", 1295}, {"no6", 1300}}};
  for (int i = 0; i < 6; ++i) {
    a.square_numbers[i] = Item(numbers, t, places[i].first, {places[i].second}, true);
    const int place = i + 1;
    connect(a.square_numbers[i], &QAction::triggered, this, [this, place] { SetSquareNumberPlace(place); });
  }
  RadioGroup(this, {a.square_numbers[0], a.square_numbers[1], a.square_numbers[2], a.square_numbers[3],
                    a.square_numbers[4], a.square_numbers[5]});
  a.edge_labels = Item(numbers, t, "no7", {1325}, true);
  connect(a.edge_labels, &QAction::triggered, this, &MainWindow::ToggleEdgeLabels);
  connect(Item(view, t, "fontaroundboard1", {1975}), &QAction::triggered, this,
          &MainWindow::ChooseEdgeLabelFont);
  connect(Item(view, t, "col_not", {1980}), &QAction::triggered, this,
          &MainWindow::ChooseNumberColour);
  view->addSeparator();
  a.tool_bar = Item(view, t, "Toolbar", {1575}, true);
  a.forecast = Item(view, t, "forecast", {340}, true);
  a.details = Item(view, t, "details", {350}, true);
  a.moves_history = Item(view, t, "moves_history", {355}, true);
  a.forecast_chart = Item(view, t, "forecast_chart", {345}, true);
  a.best_lines = Item(view, t, "best_lines", {1445}, true);
  a.full_protocol = Item(view, t, "Full_protocol", {1865, nullptr, "Ctrl+W"}, true);
  connect(a.tool_bar, &QAction::triggered, this,
          [this] { RunGameCommand([](GameSession& s) { s.settings.view_of_tool_bar = !s.settings.view_of_tool_bar; }); });
  connect(a.forecast, &QAction::triggered, this,
          [this] { RunGameCommand([](GameSession& s) { s.play.forecast = !s.play.forecast; }); });
  connect(a.details, &QAction::triggered, this, [this] {
    RunGameCommand([](GameSession& s) {
      s.settings.details = !s.settings.details;
      s.engine().settings().report.panel_details = s.settings.details;
    });
  });
  connect(a.moves_history, &QAction::triggered, this,
          [this] { RunGameCommand([](GameSession& s) { s.settings.history_of_moves = !s.settings.history_of_moves; }); });
  connect(a.forecast_chart, &QAction::triggered, this, [this] {
    RunGameCommand([](GameSession& s) { s.settings.chart_of_forecast = !s.settings.chart_of_forecast; });
  });
  connect(a.best_lines, &QAction::triggered, this,
          [this] { RunGameCommand([](GameSession& s) { s.settings.bestlines = !s.settings.bestlines; }); });
  connect(a.full_protocol, &QAction::triggered, this,
          [this] { RunGameCommand([](GameSession& s) { ExecuteKeyCommand(s, KeyCommand::ToggleFullProtocol); }); });

  // The rich notation view in the moves grid's place (Ctrl+F7 and Ctrl+W
  // open it too); the check mark follows the view whenever the menu opens.
  // It and the database moves window come before the engine windows'
  // items: Damexchange stays last.
  QAction* rich_notation = Item(view, t, "rich_notation", {.english_entry = 1985, .key = "Ctrl+F7"}, true);
  connect(rich_notation, &QAction::triggered, this, &MainWindow::ToggleRichView);
  connect(view, &QMenu::aboutToShow, this, [this, rich_notation] { rich_notation->setChecked(RichViewOpen()); });

  // The database moves window.
  connect(Item(view, t, "View_Databases_Moves", {960, nullptr, "F12"}), &QAction::triggered, this,
          [this] { ShowDatabaseMoves(); });

  BuildEngineWindowItems(view);

  BuildStudyMenu();

  QMenu* help = menuBar()->addMenu("help");
  t.Add(help, {150});
  connect(Item(help, t, "About", {155}), &QAction::triggered, this, &MainWindow::ShowAbout);
  texts_->Apply(InterfaceTexts{});
}

// The buttons are the menus' own actions, not copies, so whatever SyncMenus enables, hides or
// checks shows in both places. The menus have to be built first, since the actions are taken from
// actions_.
void MainWindow::BuildToolBar() {
  tool_bar_ = addToolBar("Toolbar");
  tool_bar_->setObjectName("ToolBar1");
  tool_bar_->setMovable(false);
  MainMenuActions& a = actions_;
  const std::pair<QAction*, ToolIcon> buttons[] = {
      {a.new_game, ToolIcon::NewGame},        {a.undo, ToolIcon::Undo},
      {a.repeat, ToolIcon::Repeat},           {a.stop, ToolIcon::Stop},
      {a.offer_draw, ToolIcon::OfferDraw},    {a.rotated, ToolIcon::Rotate},
      {a.modes[0], ToolIcon::PlayerComputer}, {a.modes[1], ToolIcon::ComputerPlayer},
      {a.modes[2], ToolIcon::PlayerPlayer},   {a.modes[3], ToolIcon::ComputerComputer},
  };
  for (const auto& [action, icon] : buttons) {
    // The icon belongs to the shared action and is therefore available to the menu item too.
    action->setIcon(DrawToolIcon(icon));
    tool_bar_->addAction(action);
  }
  AddPositionToolButtons();
}

void MainWindow::BuildAnalysisCommands() {
  QMenu* menu = menuBar()->addMenu("analyze");
  menu->setObjectName("analyze");
  texts_->Add(menu, {1990});
  analysis_commands_ = std::make_unique<AnalysisCommands>(*program_, this, menu, tool_bar_, actions_.stop,
                                                          forecast_->forecast_label(), *texts_,
                                                          [this] { return program_->session().game_file; });
  texts_->Apply(program_->session().texts);
}

void MainWindow::ApplyLanguage() {
  qt_translations_.Use(program_->session().texts.language());
  texts_->Apply(program_->session().texts);
  clocks_->Relabel();
  forecast_->Relabel();
  setup_panel_->Relabel();
  load_progress_->Relabel();
  RelabelDocks();
  if (games_browser_ != nullptr) games_browser_->Relabel();
  RelabelOwnWindows();
  RelabelEndgamePreparationItem();
  if (session() != nullptr) RebuildCaption(*session());
}

// Takes the language's number from 1, as the menu passes it. It does not go through
// RunGameCommand, so the language can also be changed while a study tool runs.
void MainWindow::ChooseLanguage(int language) {
  GameSession* game = session();
  if (game == nullptr) return;
  const Language chosen = static_cast<Language>(language);
  // The choice is kept in three places: the interface texts, the settings and the engine's
  // reports. They must change together, or the engine would report in another language than the
  // menus show.
  game->texts.SetLanguage(chosen);
  game->settings.language = language;
  game->engine().settings().report.language = chosen;
  ApplyLanguage();
  SyncWithSession();
}

// The common way into the session for menu commands. A command is dropped without a message before
// start-up, after shut-down or while a study tool runs. Otherwise it runs at once and the window
// is brought in line with the result, so commands need not update any widget themselves.
void MainWindow::RunGameCommand(const std::function<void(GameSession&)>& command) {
  GameSession* game = session();
  if (game == nullptr || shut_down_) return;
  if (study_tools_.running != StudyTool::None) return;  // a study tool drives the game
  command(*game);
  SyncWithSession();
}

void MainWindow::SyncMenus() {
  GameSession* game = session();
  if (game == nullptr) return;
  MainMenuActions& a = actions_;
  const std::array<PlayingMode, 4> modes = {PlayingMode::PlayerComputer, PlayingMode::ComputerPlayer,
                                            PlayingMode::PlayerPlayer, PlayingMode::ComputerComputer};
  for (int i = 0; i < 4; ++i) a.modes[i]->setChecked(game->flags.mode == modes[i]);
  const Level level = game->engine().level();
  a.levels[0]->setChecked(level == Level::Easy);
  a.levels[1]->setChecked(level == Level::Medium);
  a.levels[2]->setChecked(level == Level::Hard);
  a.models[0]->setChecked(game->play.model == GameModel::Analytic);
  a.models[1]->setChecked(game->play.model == GameModel::Usual);
  a.models[2]->setChecked(game->play.model == GameModel::Tournament);
  for (int i = 0; i < 5; ++i) a.languages[i]->setChecked(static_cast<int>(game->texts.language()) == i + 1);
  const DatabaseSwitches& databases = game->engine().settings().databases;
  a.selfteaching->setChecked(databases.selfteaching);
  a.search_in_db->setChecked(databases.search_in_db);
  a.adv_search_in_db->setChecked(databases.adv_search_in_db);
  a.endgames_db->setChecked(databases.endgames_db);
  a.autocapture->setChecked(game->play.autocapture);
  a.giveaway->setChecked(game->engine().giveaway());
  a.sound->setChecked(game->play.sound);
  a.left_right->setChecked(game->play.navigation_left_right);
  a.ins_del->setChecked(!game->play.navigation_left_right);
  a.hand_input->setChecked(game->play.hand_input);
  a.chess_notation->setChecked(game->play.notation == Notation::Chess);
  a.save_on_exit->setChecked(game->settings.save_on_exit);
  a.rotated->setChecked(game->play.rotated);
  const int place = static_cast<int>(board_->look().number_place);
  for (int i = 0; i < 6; ++i) a.square_numbers[i]->setChecked(place == i + 1);
  a.edge_labels->setChecked(board_->look().edge_labels_shown);
  a.tool_bar->setChecked(game->settings.view_of_tool_bar);
  a.forecast->setChecked(game->play.forecast);
  a.details->setChecked(game->settings.details);
  a.moves_history->setChecked(game->settings.history_of_moves);
  a.forecast_chart->setChecked(game->settings.chart_of_forecast);
  a.best_lines->setChecked(game->settings.bestlines);
  a.full_protocol->setChecked(game->play.full_protocol);

  const MenuState& menus = game->menus;
  a.undo->setEnabled(menus.undo_enabled);
  a.undo->setVisible(menus.undo_visible);
  a.repeat->setEnabled(menus.repeat_enabled);
  a.repeat->setVisible(menus.repeat_visible);
  a.offer_draw->setEnabled(menus.offer_draw_enabled);
  a.new_game->setEnabled(menus.new_game_enabled);
  a.resign->setEnabled(menus.resign_enabled);
  a.best_lines->setEnabled(menus.best_lines_enabled);

  if (analysis_commands_) analysis_commands_->SyncMenus();
  tool_bar_->setVisible(game->settings.view_of_tool_bar);
  // The rich view stands in the grid's place while it is open. Shown and
  // hidden again on every call, the grid would make the panel lay itself
  // out twice each time.
  moves_grid_->setVisible(game->settings.history_of_moves && !RichViewOpen());
  move_field_->setVisible(game->play.hand_input || game->display.setup_panel_shown);
  SyncStudyMenu();
}

// Returns true when the key has been used up, and eventFilter then withholds it from the focused
// widget. On false the event goes its normal way. The checks run from the most urgent to the
// least: a running analysis, typing in the move field, a study tool, the game's commands and
// finally the windows.
bool MainWindow::HandleKey(QKeyEvent* event) {
  GameSession* game = session();
  if (game == nullptr || shut_down_) return false;
  const std::optional<Key> key = KeyOf(event->key());
  if (!key) return false;
  // Esc ends a running analysis before it stops anything else.
  if (*key == Key::Escape && analysis_commands_ && analysis_commands_->StopRunning()) return true;
  // Shift is not looked at, so a letter gives the same command with or without it.
  const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
  // In Qt's numbering the character keys, the arrows, Insert and Delete all come before F1, so the
  // comparison below leaves them to the move field. Escape comes before F1 too and has to be
  // excepted by name. Function keys and combinations with Ctrl or Alt still act as commands.
  const bool alt = (event->modifiers() & Qt::AltModifier) != 0;
  // Typing in the move field keeps its characters.
  if (QApplication::focusWidget() == move_field_ && !ctrl && !alt && *key != Key::Escape && event->key() < Qt::Key_F1)
    return false;
  // The same key can mean different things, or nothing, depending on the state of the game, which
  // is why the context goes along with the key press.
  const std::optional<KeyCommand> command = key_command(KeyPress{*key, ctrl, alt}, key_context(*game));
  if (!command) return false;
  // While a study search, the autoplay or the batch check runs, Escape stops it.
  if (*command == KeyCommand::Stop && StopStudyTool()) return true;
  // These four are handled before the check for a running study tool, so they reach their methods
  // even while one is active.
  switch (*command) {
    case KeyCommand::StudyWinChains: StartStudySearch(StudyKind::WinChains); return true;
    case KeyCommand::StudyDrawChains: StartStudySearch(StudyKind::DrawChains); return true;
    case KeyCommand::StudyBranches: StartStudySearch(StudyKind::BranchingStudies); return true;
    case KeyCommand::ToggleOpeningPlay: ToggleDebutAutoplay(); return true;
    default: break;
  }
  // Reports the key as used, so that it does not reach the focused widget either.
  if (study_tools_.running != StudyTool::None) return true;  // nothing else until it ends
  // Commands that concern the session alone are finished here. A false result means that the
  // session did not carry the command out, and the switch below looks for a window action instead.
  if (ExecuteKeyCommand(*game, *command)) {
    // The rich view follows before the synchronisation, because SyncMenus asks whether it is open
    // to decide about the moves grid.
    if (*command == KeyCommand::ToggleFullProtocol) ToggleRichView();
    SyncWithSession();
    return true;
  }
  switch (*command) {
    case KeyCommand::RotateBoard: RotateBoard(); return true;
    case KeyCommand::SetTime: ShowSetTime(); return true;
    // Opens or raises the window without touching the `bestlines` setting, which the menu item
    // flips.
    case KeyCommand::ShowBestLines: ShowBestLinesWindow(); return true;
    case KeyCommand::RebuildNotation: ShowRichView(); return true;
    case KeyCommand::OpenGamesBrowser: OpenGamesBrowser(); return true;
    case KeyCommand::ShowDatabaseMoves: ShowDatabaseMoves(); return true;
    default: return false;  // the other windows come with their tools
  }
}

// Sees the key events of the whole application, not just those of this window. The comparison with
// window() leaves dialogs and other top-level windows their own keys, and the cast passes over
// objects that are not widgets.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget != nullptr && widget->window() == this && HandleKey(static_cast<QKeyEvent*>(event))) return true;
  }
  if (event->type() == QEvent::ShortcutOverride) {
    // Keys of the key table win over the tool bar's mnemonics.
    auto* widget = qobject_cast<QWidget*>(watched);
    // Qt sends ShortcutOverride before it tries its shortcuts. Accepting it makes the key arrive
    // as an ordinary KeyPress, which the branch above hands to HandleKey. Ctrl+R takes this path:
    // KeyOf knows R and Ctrl is down. Keys without Ctrl or Alt are not claimed here.
    auto* key = static_cast<QKeyEvent*>(event);
    if (widget != nullptr && widget->window() == this && KeyOf(key->key()) && session() != nullptr &&
        (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0) {
      event->accept();
      return false;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// The board does the turning, and the synchronisation then updates what depends on it, such as the
// check mark. Unlike most commands this one is not blocked by a running study tool.
void MainWindow::RotateBoard() {
  if (session() == nullptr) return;
  board_->RotateBoard();
  SyncWithSession();
}

void MainWindow::ToggleNotation() {
  RunGameCommand([](GameSession& s) {
    s.play.notation = s.play.notation == Notation::Chess ? Notation::Numeric : Notation::Chess;
    // The engine writes its reports from its own copy of the notation, which has to change along
    // with the session's.
    s.engine().settings().report.notation = s.play.notation;
  });
  // Chess notation hides the square numbers, numeric shows them top left.
  if (session() != nullptr) board_->SetNumberPlace(number_place_for_notation(session()->play.notation));
  // RunGameCommand has already synchronised, but before the number place changed. Without this
  // second call the Numbering menu would still show the old place.
  SyncMenus();
}

// `place` is the menu's number from 1 to 6. The board holds the result, so the session is neither
// needed nor changed.
void MainWindow::SetSquareNumberPlace(int place) {
  board_->SetNumberPlace(number_place_from(place));
  SyncMenus();
}

// The new state is derived from the board's look, which is also where SyncMenus reads the check
// mark from.
void MainWindow::ToggleEdgeLabels() {
  board_->SetEdgeLabelsShown(!board_->look().edge_labels_shown);
  SyncMenus();
}

void MainWindow::ChangeImages() { board_->ChangeImages(); }

void MainWindow::ChangeFons() { board_->ChangeBackground(); }

void MainWindow::ChooseEdgeLabelFont() {
  QFontDialog dialog(board_->edgeLabelFont(), this);
  if (session() != nullptr) NameStandardButtons(&dialog, &session()->texts);
  if (dialog.exec() == QDialog::Accepted) board_->SetEdgeLabelFont(dialog.selectedFont());
}

void MainWindow::ChooseNumberColour() {
  const Rgb rgb = rgb_of_colour_number(board_->look().number_colour);
  QColorDialog dialog(QColor(rgb.red, rgb.green, rgb.blue), this);
  if (session() != nullptr) NameStandardButtons(&dialog, &session()->texts);
  if (dialog.exec() == QDialog::Accepted && dialog.selectedColor().isValid())
    board_->SetNumberColour(dialog.selectedColor());
}

void MainWindow::ToggleSound() {
  RunGameCommand([](GameSession& s) { s.play.sound = !s.play.sound; });
  // Passes on the session's value instead of flipping the board's own, so both agree even when
  // RunGameCommand has refused the change.
  if (session() != nullptr) board_->SetSoundOn(session()->play.sound);
  // The sound choice is written at once and does not wait for the program to close.
  // SaveSettingsNow itself declines before start-up and during shut-down.
  SaveSettingsNow();
}

void MainWindow::ShowAbout() {
  GameSession* game = session();
  const InterfaceTexts texts = game != nullptr ? game->texts : InterfaceTexts{};
  QString text = "VELMORA. " + FromUtf8(kVersionWords) + " " + FromUtf8(texts.Text(BaseOf(600))) + "\n";
  text += QString::fromStdString(operating_system_text()) + "  " + QString::number(processor_count()) + "CPU\n";
  text += FromUtf8(preparation_text(PreparationText::ProgramFolder, texts.language())) +
          QString::fromStdString(program_folder_.string()) + "\n";
  static const std::vector<UnusableEndgameFile> kNone;
  text += EndgameFilesText(program_folder_, texts, program_ != nullptr ? program_->unusable_endgame_files() : kNone);
  adapter_.Inform("About VELMORA", text.toStdString());
}

void MainWindow::ShowStatistics() {
  GameSession* game = session();
  if (game == nullptr) return;
  RunStatisticsWindow(this, game->stats, game->texts);
}

void MainWindow::ShowSetTime() {
  GameSession* game = session();
  if (game == nullptr || shut_down_) return;
  RunSetTimeDialog(this, *game);
  // Runs after the dialog whether it was confirmed or cancelled, so the window shows the session's
  // present state either way.
  SyncWithSession();
}

}  // namespace velmora::ui
