// The main window of the desktop program: the board with the clocks above
// it in the centre, taking what room the panels leave; the panels beside it
// (moves and rich view, forecast, forecast chart, best lines, database
// moves, games statistics, DamExchange, short analysis list) as docks; the
// menus and the tool bar. It starts the program at its first show, drives
// the game session with the four timers and shuts the program down once,
// whichever way it is closed.
#pragma once

#include <QMainWindow>
#include <QTimer>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "control/millisecond_clock.h"
#include "ui/main_menu_actions.h"
#include "ui/position_files.h"
#include "ui/qt_translations.h"
#include "ui/study_tools.h"
#include "ui/window_adapter.h"

class QDockWidget;
class QKeyEvent;
class QLabel;
class QMenu;
class QToolBar;

namespace velmora {
class GameSession;
class Program;
struct Settings;
struct ClockFace;
struct RecordedHalfMove;
enum class SessionChange;
enum class StudyKind;
}  // namespace velmora

namespace velmora::ui {

class BestLinesWindow;
class BoardWidget;
class ClocksPanel;
class DamExchangeWindow;
class ForecastChartView;
class DatabaseMovesWindow;
class ForecastDisplay;
class ForecastPanel;
class GamesBrowserWindow;
class PositionStatisticsPanel;
class LoadProgressPanel;
class MenuTexts;
class MoveInputField;
class MovesGrid;
class RichNotationView;
class SetupPanel;
class SessionFollower;
class SessionGameFiles;
class AnalysisCommands;
class StartupScreen;
class EndgamePreparationWindow;

struct MainWindowOptions {
  // The program folder; empty: the executable's folder or VELMORA_HOME.
  std::filesystem::path folder;
  // The command-line switches ("/s", "/r", "/c", "/deb", "/fly").
  std::vector<std::string> arguments;
  // Memory for the engine's tables: an upper bound on the transposition
  // table (0: none) and the machine's memory in MiB (below 0: asked of
  // the system). Tests keep both small.
  std::uint64_t most_table_entries = 0;
  long long physical_memory_mib = -1;
  // Small windows answered at once (widget tests).
  DialogMode dialogs = DialogMode::Modal;
  // Ends the process after a start that cannot go on (error 3314); the
  // default leaves the event loop with exit code 1.
  std::function<void()> terminate;
  // The first start of a folder without endgame databases offers to
  // compute them (the program does; widget tests choose).
  bool offer_endgame_databases = false;
  // Threads of that computation (0: all processors but one), and the
  // pieces the first-start offer computes (0: five; tests take fewer).
  int preparation_threads = 0;
  int offer_pieces = 0;
};

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(MainWindowOptions options = {}, QWidget* parent = nullptr);
  ~MainWindow() override;

  BoardWidget* board() const { return board_; }
  WindowAdapter& adapter() { return adapter_; }
  Program& program() const { return *program_; }
  // The game session once start-up has begun; null before.
  GameSession* session() const;
  MoveInputField* move_field() const { return move_field_; }
  MovesGrid* moves_grid() const { return moves_grid_; }
  ForecastPanel* forecast_panel() const { return forecast_; }
  ClocksPanel* clocks_panel() const { return clocks_; }
  RichNotationView* rich_view() const { return rich_view_; }
  SetupPanel* setup_panel() const { return setup_panel_; }
  LoadProgressPanel* load_progress() const { return load_progress_; }
  AnalysisCommands* analysis_commands() const { return analysis_commands_.get(); }
  // The database moves window (F12); null until first opened.
  DatabaseMovesWindow* database_moves() const { return database_moves_; }
  // The panels beside the board (main_window_docks.cpp), by object name:
  // "moves_dock", "forecast_dock", "forecast_chart_dock", "best_lines_dock",
  // "database_moves_dock", "games_statistics_dock", "damexchange_dock",
  // "short_analysis_dock".
  QDockWidget* panel_dock(const char* name) const;
  const std::vector<QDockWidget*>& panel_docks() const { return panel_docks_; }
  bool shut_down() const { return shut_down_; }

  // Runs the start-up sequence (the first show does it too).
  void StartUp();
  // The orderly shut-down without questions (SIGTERM, SIGINT).
  void ShutDownQuietly();

  // --- What the window adapter shows --------------------------------------
  void ShowBoardPosition();
  void ShowHints(const std::vector<int>& display_squares);
  void ShowClocks(const ClockFace& white, const ClockFace& black);
  void OnHalfMoveRecorded(const RecordedHalfMove& move);
  void PlayMoveSound(int times, int gap_ms);
  // Called after every pump of events from inside a search: carries out a
  // click-click move the user made while the engine ponders.
  void AfterEventPump();

  // --- The games database (main_window_games_db.cpp) -------------------------
  // The browser, made at its first use.
  GamesBrowserWindow* GamesBrowser();
  PositionStatisticsPanel* position_statistics() const { return position_statistics_; }
  // "db pdn load", Ctrl+1: the browser, when the database holds games.
  void OpenGamesBrowser();
  // "db pdn exit": the games dropped and the browser closed.
  void CloseGamesDb();
  // After a file or the clipboard was imported into the games database;
  // `caption` names the collection in the browser's title (empty: keep it).
  void OnGamesImported(const std::filesystem::path& file, const std::string& caption);
  // The statistics of the board position, when the "games_db" switch is on.
  void RefreshGamesStatistics();
  // What the browser's "Экспорт" and "Экспорт++" run: the selected game
  // numbers and whether the current game is continued by them.
  using GamesExportHook = std::function<void(const std::vector<int>& games, bool export_plus)>;
  void SetGamesExport(GamesExportHook hook) { games_export_hook_ = std::move(hook); }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Layout (main_window.cpp).
  void BuildLayout();
  void BuildTimers();
  QWidget* BuildMovesPanel();
  QWidget* BuildBoardSideColumn(QWidget* parent);
  // The panels as docks, their first arrangement and the kept one.
  QDockWidget* AddPanelDock(const char* name, QWidget* content, const std::function<void()>& closed);
  void BuildDocks();
  void ArrangeFirstLayout();
  void ShareFirstRoom();
  void RelabelDocks();
  void RestoreWindowLayout();
  void KeepOnScreen();
  void SaveWindowLayout() const;
  // Life cycle.
  void CreateProgram();
  void DrawBeforeStartUp();
  void ApplyStartSettings();
  // The window's own menu states and places, for the settings file.
  void CollectWindowSettings(Settings& settings) const;
  void StopTimers();
  void Terminate();
  // The timers: each runs its core tick, then brings the window up to date.
  void OnControllerTick();
  void OnUndoRepeatTick();
  void OnClockTick();
  void OnAnalysisButtonsTick();
  // Everything the window shows that follows the session's state.
  void SyncWithSession();
  // A change of the session (main_window_session_views.cpp): the views
  // redraw from its state.
  void OnSessionChanged(SessionChange change);
  // The score of the game on the forecast panel, while the engine is idle.
  void ShowGameScore();
  void RefreshMovesGrid();

  // Menus and tool bar (main_window_menus.cpp).
  void BuildMenus();
  void BuildToolBar();
  void BuildAnalysisCommands();
  void ApplyLanguage();
  // The titles of the tool bar, the docks and the small windows
  // (main_window_languages.cpp).
  void RelabelOwnWindows();
  void SyncMenus();
  void RunGameCommand(const std::function<void(GameSession&)>& command);
  void ChooseLanguage(int language);
  void ShowAbout();
  void ShowStatistics();
  void ShowSetTime();
  // Options -> "Table size (MB)..." (main_window_table_size.cpp).
  void BuildTableSizeItem(QMenu* options);
  void ChooseTableSize();
  bool HandleKey(QKeyEvent* event);
  // The board's looks.
  void RotateBoard();
  void ToggleNotation();
  void SetSquareNumberPlace(int place);
  void ToggleEdgeLabels();
  void ChangeImages();
  void ChangeFons();
  void ChooseEdgeLabelFont();
  void ChooseNumberColour();
  void ToggleSound();
  // The settings written at once (Sound does it).
  void SaveSettingsNow();

  // The rich notation view in the grid's place (main_window_rich_view.cpp).
  void BuildRichView(QWidget* panel);
  void ShowRichView();
  void CloseRichView();
  void ToggleRichView();
  void RefreshRichView();
  bool RichViewOpen() const;
  // The database moves window (main_window_database_moves.cpp).
  // F12 brings it to the front; at start it keeps its place among the tabs.
  void ShowDatabaseMoves(bool to_front = true);
  void RefreshDatabaseMoves();
  // Open at start when it was open at the last exit, where it stood.
  void RestoreDatabaseMoves(const Settings& settings);
  void CollectDatabaseMovesSettings(Settings& settings) const;
  // The games browser's export (main_window_games_export.cpp).
  void ConnectGamesExport();

  // Game files and the clipboard (main_window_files.cpp).
  void LoadGame();
  void SaveGame();
  void PasteGame();
  void CopyGame();
  void EditHeader();

  // Position files (main_window_positions.cpp).
  PositionFiles& Positions();
  void LoadPosition();
  void SavePosition();
  // The tool buttons of "Load position" and "Save position", and the label
  // under the board that says where a loaded position came from.
  void AddPositionToolButtons();
  QWidget* BuildBoardMessage(QWidget* parent);
  void ShowBoardMessage();
  // Study searches, debut autoplay and the batch check (main_window_studies.cpp).
  void BuildStudyMenu();
  void SyncStudyMenu();
  bool StudyToolMayStart() const;
  bool StudySearchesPossible() const;
  void BeginStudyTool(StudyTool tool);
  void EndStudyTool();
  // Asks the running tool to stop; false when none runs.
  bool StopStudyTool();
  void StartStudySearch(StudyKind kind);
  void ToggleDebutAutoplay();
  void RunBatchCheck();
 public:
  // The engine windows (main_window_engine_windows.cpp): the forecast
  // chart, the best-lines window and the DamExchange window.
  ForecastChartView* forecast_chart() const { return chart_; }
  BestLinesWindow* best_lines_window() const { return best_lines_; }
  void ShowBestLinesWindow();
  DamExchangeWindow* ShowDamExchange();
  DamExchangeWindow* damexchange_window() const { return damexchange_.get(); }

  // The endgame databases computed by the program
  // (main_window_endgame_preparation.cpp): the window of the first start
  // or of Options, null until shown.
  EndgamePreparationWindow* endgame_preparation() const { return endgame_preparation_.get(); }
  void ShowEndgamePreparation(int max_pieces);

 private:
  void BuildEndgamePreparationItem(QMenu* options);
  void RelabelEndgamePreparationItem();
  void OfferEndgameDatabasesAtFirstStart();
  // Opens the new files once the engine is idle.
  void PutInNewEndgameDatabases();
  QWidget* BuildForecastChart(QWidget* parent);
  void BuildEngineWindowItems(QMenu* view);
  void RefreshEngineWindows();
  // The games database (main_window_games_db.cpp).
  void BuildGamesDbMenu(QMenu* menu);
  void BuildGamesStatisticsDock();

  MainWindowOptions options_;
  WindowAdapter adapter_;
  SteadyMillisecondClock clock_;
  std::unique_ptr<Program> program_;
  std::unique_ptr<SessionGameFiles> game_files_;
  std::unique_ptr<SessionFollower> follower_;
  std::unique_ptr<PositionFiles> position_files_;
  std::unique_ptr<MenuTexts> texts_;
  QtTranslations qt_translations_;
  MainMenuActions actions_;
  std::filesystem::path program_folder_;
  StartupScreen* startup_screen_ = nullptr;

  BoardWidget* board_ = nullptr;
  ClocksPanel* clocks_ = nullptr;
  MovesGrid* moves_grid_ = nullptr;
  RichNotationView* rich_view_ = nullptr;
  ForecastPanel* forecast_ = nullptr;
  std::unique_ptr<ForecastDisplay> forecast_display_;
  SetupPanel* setup_panel_ = nullptr;
  MoveInputField* move_field_ = nullptr;
  LoadProgressPanel* load_progress_ = nullptr;
  QToolBar* tool_bar_ = nullptr;
  // The analysis menu, its tool buttons and the short analysis list.
  std::unique_ptr<AnalysisCommands> analysis_commands_;
  QLabel* board_message_ = nullptr;
  // The games database's windows.
  GamesBrowserWindow* games_browser_ = nullptr;
  PositionStatisticsPanel* position_statistics_ = nullptr;
  QDockWidget* games_statistics_dock_ = nullptr;
  QAction* games_db_switch_ = nullptr;
  GamesExportHook games_export_hook_;
  DatabaseMovesWindow* database_moves_ = nullptr;

  // The docks of the panels beside the board.
  QWidget* moves_panel_ = nullptr;
  QMenu* panels_menu_ = nullptr;
  std::vector<QDockWidget*> panel_docks_;
  QDockWidget* moves_dock_ = nullptr;
  QDockWidget* forecast_dock_ = nullptr;
  QDockWidget* chart_dock_ = nullptr;
  QDockWidget* best_lines_dock_ = nullptr;
  QDockWidget* database_moves_dock_ = nullptr;
  QDockWidget* damexchange_dock_ = nullptr;
  QDockWidget* short_analysis_dock_ = nullptr;
  // Whether the window took its place from the layout file at this start.
  bool layout_restored_ = false;

  QTimer controller_timer_;
  QTimer undo_repeat_timer_;
  QTimer clock_timer_;
  QTimer analysis_buttons_timer_;

  bool started_ = false;
  bool shut_down_ = false;

  StudyTools study_tools_;
  ForecastChartView* chart_ = nullptr;
  BestLinesWindow* best_lines_ = nullptr;
  // No settings file was in the folder before this start.
  bool first_start_ = false;
  QAction* compute_endgames_ = nullptr;
  std::unique_ptr<EndgamePreparationWindow> endgame_preparation_;
  // Last of the members: its game flow goes before the program's session.
  std::unique_ptr<DamExchangeWindow> damexchange_;
};

}  // namespace velmora::ui
