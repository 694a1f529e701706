#include "analysis/analysis_report.h"

#include <fstream>

#include "shell/system_info.h"
#include "shell/window_port.h"
#include "velmora_version.h"

namespace velmora {

namespace {

constexpr int kFinishedQuestion = 1145;     // "Game analyze is finished. Details will be save in file "
constexpr int kNotFinishedQuestion = 1155;  // "Game analyze is not finished. Details will be save in file "
constexpr std::string_view kProgramVersion = kVersionWords;
constexpr std::string_view kMoveHeading = "     move           time    ";
constexpr int kHeadingRuleLength = 65;
constexpr int kGameSeparatorLength = 75;

// Text that already fills the width is returned whole, never cut. The test also keeps the unsigned
// subtraction from wrapping round.
std::string padded_left(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// A text of five characters or fewer, such as "c3-d4", gives a blank, so the column is filled
// either way.
std::string sixth_character(const std::string& text) { return text.size() > 5 ? text.substr(5, 1) : " "; }

std::string heading_line(const GameAnalysis& analysis, const AnlReportSettings& settings) {
  return "================================ " +
         report_question(analysis.finished, settings.report_file, settings.language) +
         " =============================";
}

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Analyses often run at a fraction of a second a move: under a minute the
// time per move is given in seconds with tenths, where whole minutes and
// seconds would read "0 min 0 sec." for 200 ms.
std::string report_time_control(const TimeControl& control, const ProtocolTextOf& text_of) {
  constexpr std::int64_t kTenthsInAMinute = 600;
  const std::int64_t tenths = (control.time_for_move_ms + 50) / 100;
  if (control.game_clock || tenths >= kTenthsInAMinute) return time_control_line(control, text_of);
  return trimmed(text_of(protocol_text::kTimePerMove)) + ": " + std::to_string(tenths / 10) + "." +
         std::to_string(tenths % 10) + " " + trimmed(text_of(protocol_text::kSec)) + ".";
}

std::string program_line(const AnlReportSettings& settings) {
  const auto text_of = [language = settings.language](int base) { return std::string(Text(base, language)); };
  std::string line = "Velmora";
  if (settings.giveaway) line += "-" + text_of(protocol_text::kGiveaway);
  line += " " + std::string(kProgramVersion) + "  ";
  line += settings.date_time.empty() ? protocol_date_time() : settings.date_time;
  line += " OS " + (settings.os_text.empty() ? operating_system_text() : settings.os_text);
  line += " " + report_time_control(settings.time_control, text_of);
  return line;
}

// Columns up to the suggestion: the number, the move played, and the room
// that brings Black's and White's suggestions under each other.
std::string move_columns(const GameHalfMove& move, bool last_half_move) {
  std::string line = padded_left(std::to_string(move.full_move), 3) + (last_half_move ? "... " : ".");
  if (move.side == kBlack) line += std::string(9, ' ');
  std::string played = move.played;
  while (!played.empty() && played.back() == ' ') played.pop_back();
  line += padded_left(played, 6) + "  ";
  // Both sides reach the same column: White has 4 + 6 + 2 + 12 = 24 characters, Black 4 + 9 + 6 +
  // 2 + 3 = 24. This holds for move numbers up to three digits and moves up to six characters; the
  // "... " of the last half-move adds three more.
  line += std::string(move.side == kWhite ? 12 : 3, ' ');
  return line;
}

// Score 12 with depths 8 and 9 gives "12" padded to seven places, then "( 8,  9)" and the
// variation.
std::string score_columns(const AnalysedHalfMove& half_move) {
  return "  " + padded_left(std::to_string(half_move.score), 7) + " (" + padded_left(std::to_string(half_move.depth), 2) +
         "," + padded_left(std::to_string(half_move.next_depth), 3) + ") " + half_move.variation;
}

}  // namespace

std::filesystem::path report_file_for(const std::filesystem::path& game_file) {
  std::filesystem::path report = game_file;
  report.replace_extension(".anl");
  return report;
}

std::string report_question(bool finished, const std::filesystem::path& report_file, Language language) {
  return std::string(Text(BaseOf(finished ? kFinishedQuestion : kNotFinishedQuestion), language)) +
         report_file.string();
}

std::string report_move_line(const AnalysedHalfMove& half_move, bool last_half_move) {
  std::string line = move_columns(half_move.move, last_half_move);
  // Tested before the suggestion: a forced move gets fixed dashes in place of the suggestion, mark
  // and score.
  if (half_move.only_move) return line + " ----" + " " + " ---  " + "  -----";
  if (half_move.suggestion.empty()) return line;
  if (suggestion_is_move_played(half_move.suggestion, half_move.move.played)) {
    // Five blanks and one character fill the same six columns as a written suggestion, so the mark
    // and score after them stay in line.
    line += std::string(5, ' ') + sixth_character(half_move.suggestion);
  } else {
    std::string suggestion = half_move.suggestion;
    while (!suggestion.empty() && suggestion.back() == ' ') suggestion.pop_back();
    line += padded_left(suggestion, 6);
  }
  return line + drop_mark(half_move) + score_columns(half_move);
}

std::vector<std::string> report_lines(const GameAnalysis& analysis, const AnlReportSettings& settings) {
  std::vector<std::string> lines;
  // Only the games database's run differs; a Folder report gets the same heading and closing lines
  // as a single game.
  const bool from_database = settings.kind == ReportKind::GamesDatabase;
  if (from_database) {
    lines.emplace_back(kGameSeparatorLength, '=');
  } else {
    lines.push_back(heading_line(analysis, settings));
    lines.push_back("Game has been loading from file " + settings.game_file.string());
  }
  lines.push_back(program_line(settings));
  // With no half-move analysed the report ends here, without the column heading or a closing line.
  if (analysis.analysed.empty()) return lines;
  lines.emplace_back(kMoveHeading);
  // The last-move form goes to the half-move whose number equals analysis.half_moves, so an
  // analysis that ended before it has no such line.
  for (const AnalysedHalfMove& half_move : analysis.analysed)
    lines.push_back(report_move_line(half_move, half_move.move.half_move == analysis.half_moves));
  if (!from_database) lines.emplace_back(kHeadingRuleLength, '=');
  return lines;
}

bool write_report(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  std::string text;
  // Line ends are written out here because the file is opened in binary mode, which leaves them as
  // they are.
  for (const std::string& line : lines) text += line + "\r\n";
  {
    std::ofstream appended(file, std::ios::binary | std::ios::app);
    // A file opened but not written to must not be cut: its earlier
    // reports would be lost with it.
    if (appended) return appended.write(text.data(), static_cast<std::streamsize>(text.size())) && appended.flush();
  }
  // Reached only when the file could not be opened for appending; the block above has already
  // closed its stream.
  std::ofstream created(file, std::ios::binary | std::ios::trunc);
  return created && created.write(text.data(), static_cast<std::streamsize>(text.size())) && created.flush();
}

bool confirm_and_write_report(const GameAnalysis& analysis, const AnlReportSettings& settings, WindowPort& window) {
  // A closed analysis returns before the question, so the user is not asked and the file stays
  // untouched.
  if (analysis.closed) return false;
  if (!window.AskYesNo("Velmora", report_question(analysis.finished, settings.report_file, settings.language)))
    return false;
  return write_report(settings.report_file, report_lines(analysis, settings));
}

}  // namespace velmora
