// The ".anl" report of a game analysis: a heading, the program and time
// control line, then one line per analysed half-move with the move
// played, the engine's suggestion, a mark for the loss, the score, the
// depths and the expected line. Reports are appended to an existing file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "analysis/game_analysis.h"
#include "shell/interface_texts.h"
#include "shell/protocol_lines.h"

namespace velmora {

class WindowPort;

// Who asked for the report: a single game gets the heading lines and the
// closing line; the games database's run gets a line of "=" before each
// game instead.
enum class ReportKind { SingleGame, Folder, GamesDatabase };

struct AnlReportSettings {
  ReportKind kind = ReportKind::SingleGame;
  std::filesystem::path game_file;  // the file the game was read from
  std::filesystem::path report_file;
  bool giveaway = false;
  TimeControl time_control;
  Language language = Language::English;
  std::string date_time;  // protocol_date_time() when empty
  std::string os_text;    // operating_system_text() when empty
};

// The report's name: the game file's with its extension replaced by "anl".
std::filesystem::path report_file_for(const std::filesystem::path& game_file);
// The file the games database's analysis writes, in the database's folder.
inline constexpr const char* kGamesDatabaseReportName = "anylyze_from_Game_DB.anl";

// "Game analyze is finished. Details will be save in file " (or "... not
// finished ...") followed by the report's name, in the user's language.
std::string report_question(bool finished, const std::filesystem::path& report_file, Language language);

// The lines of the report of one analysed game.
std::vector<std::string> report_lines(const GameAnalysis& analysis, const AnlReportSettings& settings);

// One move line (exposed for the tests of its columns).
std::string report_move_line(const AnalysedHalfMove& half_move, bool last_half_move);

// Appends the lines to the file, or creates it; when appending fails the
// file is created afresh. False when nothing could be written.
bool write_report(const std::filesystem::path& file, const std::vector<std::string>& lines);

// The single game's report: asks the user first (anything but Yes writes
// nothing), then writes. True when the report was written.
bool confirm_and_write_report(const GameAnalysis& analysis, const AnlReportSettings& settings, WindowPort& window);

}  // namespace velmora
