#include "shell/protocol_lines.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "velmora_version.h"

namespace velmora {

namespace {

constexpr std::string_view kProgramName = "Velmora";
constexpr std::string_view kVersionText = kVersionWords;

// Strips blanks only, not tabs or line ends. Text made of nothing but blanks gives an empty
// string, and past that check the second search must succeed.
std::string trimmed(std::string text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// Words of the interface joined by single blanks, whatever blanks the
// translations carry at their ends.
std::string joined(std::initializer_list<std::string> words) {
  std::string line;
  for (const std::string& word : words) {
    const std::string clean = trimmed(word);
    // An empty or blank word is skipped whole, so a text that is not there leaves no double blank.
    if (clean.empty()) continue;
    if (!line.empty()) line += ' ';
    line += clean;
  }
  return line;
}

// Widths are minimums counted in bytes: longer text is kept whole and pushes the later columns to
// the right.
std::string padded_left(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string padded_right(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// Each switch has a fixed place and shows 'f' when off, so the place tells which one is meant.
// With only endgame_databases and opening_book_item on, the letters are "fffebff", followed by the
// level letter.
std::string switch_letters(const ProtocolHeaderState& state) {
  std::string letters;
  letters += state.position_db_search ? 's' : 'f';
  letters += state.advanced_search ? 'a' : 'f';
  letters += state.selfteaching ? 't' : 'f';
  letters += state.endgame_databases ? 'e' : 'f';
  letters += state.opening_book_item ? 'b' : 'f';
  letters += state.opening_book_in_use ? 'o' : 'f';
  letters += state.easy_level ? 'p' : 'f';
  letters += state.level_letter;
  return letters;
}

// "Velmora[-Giveaway] Version 6.55.0.14 <switches> <date time> OS <os>"
std::string header_line(const ProtocolHeaderState& state, const ProtocolTextOf& text_of) {
  std::string line(kProgramName);
  if (state.giveaway) {
    line += '-';
    line += text_of(protocol_text::kGiveaway);
  }
  line += " ";
  line += kVersionText;
  line += " ";
  line += switch_letters(state);
  line += " " + state.date_time + " OS " + state.os_text;
  return line;
}

int pairing_text(PlayingMode mode) {
  switch (mode) {
    case PlayingMode::ComputerPlayer: return protocol_text::kComputerWhite;
    case PlayingMode::PlayerComputer: return protocol_text::kPlayerWhite;
    case PlayingMode::PlayerPlayer: return protocol_text::kPlayersBoth;
    case PlayingMode::ComputerComputer: return protocol_text::kComputerBoth;
  }
  // Reached only by a value outside the four enumerators.
  return protocol_text::kPlayerWhite;
}

// The route goes after the start square, before the separator.
std::string with_route(const std::string& move_text, const std::string& route) {
  if (route.empty()) return move_text;
  // The search starts at the second character, so a separator in first place does not count. The
  // route must bring its own separator: "c3:g7" with ":e5" is cut before ":g7" and becomes
  // "c3:e5:g7". Without a separator the route is left out.
  const std::size_t separator = move_text.find_first_of("-:x>", 1);
  if (separator == std::string::npos) return move_text;
  return move_text.substr(0, separator) + route + move_text.substr(separator);
}

std::string engine_columns(const EngineMoveFigures& figures) {
  // The value column keeps its eight places but stays blank when no depth was reached or the value
  // is 29999 or more on either side of zero; 29998 is still printed.
  const bool show_value = figures.depth_reached && std::abs(figures.value) < 29999;
  std::string columns = padded_left(show_value ? std::to_string(figures.value) : std::string(), 8);
  if (!figures.depth_reached) return columns + std::string(18, ' ');
  columns += " (" + padded_left(std::to_string(figures.depth), 3) + "," +
             padded_left(std::to_string(figures.selective_depth), 2) + ") ";
  // Fifteen places hold twelve digits with their three commas; a longer count widens the line.
  columns += padded_left(number_format(figures.nodes), 15);
  return columns;
}

}  // namespace

// An unknown number gives an empty text, which joined() skips. The blank at the end of "First " is
// dropped there as well.
std::string english_protocol_text(int base) {
  switch (base) {
    case protocol_text::kColumnHeading: return "        move         time    forecast   deep        moves     ";
    case protocol_text::kComputerWhite: return "White - Velmora; Black - You";
    case protocol_text::kPlayerWhite: return "White - You; Black - Velmora";
    case protocol_text::kPlayersBoth: return "White - You; Black - You";
    case protocol_text::kComputerBoth: return "White - Velmora; Black - Velmora";
    case protocol_text::kTimePerMove: return "Time per move";
    case protocol_text::kTimeForGame: return "Time for game";
    case protocol_text::kFirst: return "First ";
    case protocol_text::kNext: return "Next";
    case protocol_text::kMoves: return "moves";
    case protocol_text::kMinutes: return "minutes";
    case protocol_text::kIn: return "in";
    case protocol_text::kMin: return "min";
    case protocol_text::kSec: return "sec";
    case protocol_text::kGiveaway: return "Giveaway";
    default: return {};
  }
}

std::string time_control_line(const TimeControl& control, const ProtocolTextOf& text_of) {
  namespace t = protocol_text;
  // Whole minutes, with the rest cut off. Only the time per move prints that rest, as seconds:
  // 90000 ms gives "Time per move: 1 min 30 sec."
  const auto minutes = [](std::int64_t ms) { return std::to_string(ms / 60000); };
  if (!control.game_clock) {
    const std::int64_t ms = control.time_for_move_ms;
    return trimmed(text_of(t::kTimePerMove)) + ": " +
           joined({minutes(ms), text_of(t::kMin), std::to_string(ms % 60000 / 1000), text_of(t::kSec)}) + ".";
  }
  // Zero moves in the first period means one period for the whole game, so 300000 ms gives "Time
  // for game: 5 minutes."
  if (control.first_period_moves == 0)
    return trimmed(text_of(t::kTimeForGame)) + ": " + joined({minutes(control.first_period_ms), text_of(t::kMinutes)}) +
           ".";
  const std::string first = joined({text_of(t::kFirst), std::to_string(control.first_period_moves), text_of(t::kMoves),
                                    text_of(t::kIn), minutes(control.first_period_ms), text_of(t::kMinutes)});
  const std::string next = joined({text_of(t::kNext), std::to_string(control.next_period_moves), text_of(t::kMoves),
                                   text_of(t::kIn), minutes(control.next_period_ms), text_of(t::kMinutes)});
  // With 40 moves in 120 minutes and then 20 in 60, the English line is "Time for game. First 40
  // moves in 120 minutes; Next 20 moves in 60 minutes."
  return trimmed(text_of(t::kTimeForGame)) + ". " + first + "; " + next + ".";
}

std::string protocol_startup_header(const ProtocolHeaderState& state, const ProtocolTextOf& text_of) {
  return header_line(state, text_of) + " ";
}

std::vector<std::string> protocol_mode_header(const ProtocolHeaderState& state, PlayingMode mode,
                                              const TimeControl& control, const ProtocolTextOf& text_of) {
  return {header_line(state, text_of) + " " + text_of(pairing_text(mode)), time_control_line(control, text_of),
          text_of(protocol_text::kColumnHeading)};
}

std::string protocol_move_line(const ProtocolMove& move) {
  // 1. The move number; Black's moves stand in a column of their own.
  std::string line = padded_left(std::to_string(move.full_move), 3) + ". ";
  // White's move is followed by these seven blanks and Black's is preceded by them, so for moves
  // of up to six characters the engine's columns start at the same place for both sides.
  if (move.side < 0) line += std::string(7, ' ');
  // 2. The move.
  line += padded_right(with_route(move.move_text, move.route), 6);
  if (move.side > 0) line += std::string(7, ' ');
  // 3. What the engine found.
  if (move.engine) line += engine_columns(*move.engine);
  // 4. and 5. The forecast.
  if (!move.forecast) return line;
  // A forecast that is present but empty still adds two blanks; an absent one adds none.
  line += ' ';
  for (const std::string& forecast_move : *move.forecast) line += forecast_move + ' ';
  line += ' ';
  return line;
}

// The forecast belongs to the engine's turns: in PlayerComputer it shows for side -1 and not for
// +1.
bool protocol_shows_forecast(PlayingMode mode, int side_to_move) {
  return mode != PlayingMode::PlayerPlayer && !human_plays(mode, side_to_move);
}

// Beyond 28999 in either direction the plies to the end count instead of the depth. Otherwise a
// depth of 99 stands for 12 plies, and other depths are taken as they are. The result is held
// within 0 to 255.
int forecast_plies(int ocen, int depth_reached, int plies_to_end) {
  int plies = std::abs(ocen) > 28999 ? plies_to_end : (depth_reached == 99 ? 12 : depth_reached);
  return std::clamp(plies, 0, 255);
}

std::string number_format(std::uint64_t value) {
  std::string digits = std::to_string(value);
  // Works from the right, so a comma put in does not move the places still to come: 1234567
  // becomes "1234,567" and then "1,234,567". Stopping at 0 keeps a comma from leading "123". The
  // index is signed because it can fall below zero.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), 1, ',');
  return digits;
}

std::string protocol_date_time() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  // Local time, written into the caller's own struct, where plain localtime would use a shared
  // buffer.
  localtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

}  // namespace velmora
