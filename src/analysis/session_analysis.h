// The four analysis commands of the main window on the game session: the
// menu handlers only leave a request, the controller's timer starts the
// work when the engine is idle, Stop ends it after the running engine
// decision. Middle, long and game analysis are toggles: a second request
// while one runs stops it.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>

#include "analysis/analysis_context.h"
#include "analysis/analysis_report.h"
#include "analysis/game_analysis.h"
#include "analysis/position_analysis.h"
#include "analysis/short_analysis.h"
#include "gamesdb/games_browser.h"

namespace velmora {

class GameSession;

enum class AnalysisCommand { Short, Middle, Long, Game };

// Which of the analysis items may be used now.
struct AnalysisMenuState {
  bool short_enabled = true;
  bool middle_enabled = false;
  bool long_enabled = false;
  bool game_enabled = false;
  bool running = false;  // Stop then ends the analysis
};

struct SessionAnalysisHooks {
  // The file of the game on the board; an empty path for a game played or
  // pasted here (its report goes into the program folder); with no game
  // on the board the user reads one first, and nullopt when he gave none.
  std::function<std::optional<std::filesystem::path>()> game_file;
  // The user declined writing the report: the protocol file dialog.
  std::function<void()> show_protocol;
  // The short analysis has a new list.
  std::function<void(const ShortAnalysisResult&)> show_short_list;
};

class SessionAnalysis {
 public:
  SessionAnalysis(GameSession& session, AnalysisProgress& progress);

  // The games database's Analyse, one loaded game at a time: `record`
  // analysed as the game command does, its report lines (without the
  // separator line the browser writes itself) added to `report`. The board
  // comes back as it was. False when the analysis was closed or is busy.
  bool AnalyseStoredGame(GameRecord& record, std::ostream& report);

  // A menu item or tool button was pressed.
  void Request(AnalysisCommand command);
  // Stop1: ends the running analysis after the current decision.
  void Stop() { stop_.Request(); }
  // Called from the controller's timer after its own tick.
  void Tick();

  AnalysisMenuState Menu() const;
  bool Running() const { return running_; }
  const ShortAnalysisResult& last_short() const { return last_short_; }
  const std::optional<GameAnalysis>& last_game() const { return last_game_; }
  std::optional<std::filesystem::path> last_report() const { return last_report_; }

  SessionAnalysisHooks hooks;
  // The program's databases once start-up has opened them.
  PositionDatabase* position_db = nullptr;
  EndgameFiles* endgame_files = nullptr;

 private:
  class SessionProgress;

  bool DatabasesOn() const;
  bool MayStartLongWork() const;
  bool Idle() const;
  AnalysisContext Context(AnalysisProgress& progress);
  void RunShort();
  void RunPosition(PositionAnalysisMode mode);
  void RunGame();
  // game_analysis of `record` under the session's flags, the board and
  // side to move given back as they were.
  GameAnalysis AnalyseKeepingTheBoard(GameRecord& record);
  AnlReportSettings ReportSettings(ReportKind kind) const;

  GameSession& session_;
  AnalysisProgress& progress_;
  AnalysisStop stop_;
  std::optional<AnalysisCommand> request_;
  bool running_ = false;
  ShortAnalysisResult last_short_;
  std::optional<GameAnalysis> last_game_;
  std::optional<std::filesystem::path> last_report_;
};

// The games database browser's port to the game analysis of the session.
class SessionGameAnalysisPort final : public GameAnalysisPort {
 public:
  explicit SessionGameAnalysisPort(SessionAnalysis& analysis) : analysis_(analysis) {}
  bool enabled() const override { return analysis_.Menu().game_enabled && !analysis_.Running(); }
  void analyse_game(GameRecord& record, WorkerTables&, std::ostream& report) override {
    analysis_.AnalyseStoredGame(record, report);
  }

 private:
  SessionAnalysis& analysis_;
};

}  // namespace velmora
