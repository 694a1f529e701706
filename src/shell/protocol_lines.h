// The formatted lines of the protocol: the header written at start-up and
// after a mode switch, the time-control line and the line of every
// half-move played.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/playing_mode.h"
#include "velmora_version.h"

namespace velmora {

// A text of the interface in the current language, by its base number
// (the English text is entry base + 1). The program passes its text
// table; without one the English texts below are used.
using ProtocolTextOf = std::function<std::string(int base)>;

namespace protocol_text {
inline constexpr int kColumnHeading = 239;   // "        move         time    forecast   deep        moves     "
inline constexpr int kComputerWhite = 449;   // "White - Velmora; Black - You"
inline constexpr int kPlayerWhite = 454;     // "White - You; Black - Velmora"
inline constexpr int kPlayersBoth = 459;     // "White - You; Black - You"
inline constexpr int kComputerBoth = 464;    // "White - Velmora; Black - Velmora"
inline constexpr int kTimePerMove = 634;     // "Time per move"
inline constexpr int kTimeForGame = 639;     // "Time for game"
inline constexpr int kFirst = 699;           // "First "
inline constexpr int kNext = 704;            // "Next"
inline constexpr int kMoves = 709;           // "moves"
inline constexpr int kMinutes = 714;         // "minutes"
inline constexpr int kIn = 719;              // "in"
inline constexpr int kMin = 724;             // "min"
inline constexpr int kSec = 729;             // "sec"
inline constexpr int kGiveaway = 1689;       // "Giveaway"
}  // namespace protocol_text

// The program and its version as the protocol's header and the window
// caption name them.
inline constexpr std::string_view kVersionHeader = kProgramWithVersion;

// The English texts of the bases above; empty for any other base.
std::string english_protocol_text(int base);

// What the header line shows of the program's state.
struct ProtocolHeaderState {
  bool giveaway = false;
  bool position_db_search = false;   // "s"
  bool advanced_search = false;      // "a"
  bool selfteaching = false;         // "t"
  bool endgame_databases = false;    // "e"
  bool opening_book_item = false;    // "b"
  bool opening_book_in_use = false;  // "o"
  bool easy_level = false;           // "p"
  char level_letter = 'H';           // "H", "M" or "E": the checked level
  std::string date_time;             // see protocol_date_time
  std::string os_text;               // see operating_system_text
};

// The time control as the "Set time" dialog writes it.
struct TimeControl {
  bool game_clock = true;  // false: a time per move
  std::int64_t first_period_ms = 60000;
  int first_period_moves = 40;  // 0: one period for the whole game
  std::int64_t next_period_ms = 60000;
  int next_period_moves = 40;
  std::int64_t time_for_move_ms = 1500;
};

// "Time per move: 0 min 1 sec.", "Time for game: 5 minutes." or
// "Time for game. First 40 moves in 1 minutes; Next 40 moves in 1 minutes."
std::string time_control_line(const TimeControl& control, const ProtocolTextOf& text_of = english_protocol_text);

// The header written at start-up: one line.
std::string protocol_startup_header(const ProtocolHeaderState& state,
                                    const ProtocolTextOf& text_of = english_protocol_text);
// The header written after a mode switch: the header line with the
// pairing of the mode, the time control and the column heading.
std::vector<std::string> protocol_mode_header(const ProtocolHeaderState& state, PlayingMode mode,
                                              const TimeControl& control,
                                              const ProtocolTextOf& text_of = english_protocol_text);

// The engine's figures for a move it decided.
struct EngineMoveFigures {
  bool depth_reached = false;
  int value = 0;
  int depth = 0;
  int selective_depth = 0;
  std::uint64_t nodes = 0;
};

// One half-move of the game as the protocol shows it.
struct ProtocolMove {
  int full_move = 1;
  int side = 1;           // the side that moved: +1 White, -1 Black
  std::string move_text{};  // the stored move text
  // The route of an ambiguous capture the user chose (the stored route of
  // the game record, when it belongs to this half-move), put between the
  // start square and the separator before the end square: ":e5" turns
  // "c3:g7 " into "c3:e5:g7 ".
  std::string route{};
  std::optional<EngineMoveFigures> engine{};  // only for a move the engine decided
  // The forecast line, one move (with its move numbers) per element;
  // nullopt leaves it out (see protocol_shows_forecast).
  std::optional<std::vector<std::string>> forecast{};
};

std::string protocol_move_line(const ProtocolMove& move);

// The forecast is not written in Player - Player, nor when the side to
// move when the line is written is played by the human.
bool protocol_shows_forecast(PlayingMode mode, int side_to_move);

// The number of plies of the forecast: to the proven end for a decided
// score, else the depth reached (99, a database result, counts as 12);
// at most 255.
int forecast_plies(int ocen, int depth_reached, int plies_to_end);

// The node count with thousands separators: "1,234,567".
std::string number_format(std::uint64_t value);

// Local date and time as the header shows them: "2024-03-09 12:05:33".
std::string protocol_date_time();

}  // namespace velmora
