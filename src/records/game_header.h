// The tags of the current game (players, event, date, result, set-up
// position...), its comment slots and diagram marks, and the plain
// functions that fill and edit them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "velmora_version.h"

namespace velmora {

// Stored as one byte in game files and the games database.
enum class GameResult : std::uint8_t {
  WhiteWon = 0,  // "1-0"
  BlackWon = 1,  // "0-1"
  Draw = 2,      // "1/2-1/2"
  Unknown = 3,   // "*": unknown or unfinished
};

// The PDN result token.
std::string_view result_token(GameResult result);
// The result a stored byte stands for; anything but 0..2 is unknown.
GameResult result_from_byte(int value);

// Slot 0 holds the text before the first move, slot h the text after
// half-move h: 250 full moves give 500 half-moves.
inline constexpr int kCommentSlots = 501;

// Longest texts the game files and the header dialog hold.
inline constexpr std::size_t kDateLength = 10;   // "yyyy.mm.dd"
inline constexpr std::size_t kTimeLength = 8;
inline constexpr std::size_t kShortTagLength = 3;  // Mode, whitetitle, blacktitle

struct GameHeader {
  std::string white;
  std::string black;
  std::string event;
  std::string site;
  std::string round;
  std::string date;  // "yyyy.mm.dd", unknown parts written "??"
  std::string time;  // "hh:mm"
  GameResult result = GameResult::Unknown;
  std::string gametype = "26";  // Brazilian draughts
  std::string fen;              // the start position; empty for the standard start
  std::string note;
  std::string mode;
  std::string whitetitle;
  std::string blacktitle;
  std::int32_t whiterate = 0;
  std::int32_t blackrate = 0;
  std::array<std::string, kCommentSlots> comments{};
  // A mark asks the notation view to underline the half-move and the
  // document export to draw the board after it. Nothing sets one yet.
  std::array<std::uint8_t, kCommentSlots> diagram_marks{};
};

// The local date and time a new game is stamped with.
struct Timestamp {
  int year = 2000;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
};
Timestamp local_now();

// "yyyy.mm.dd" and "hh:mm".
std::string date_text(const Timestamp& when);
std::string time_text(const Timestamp& when);

// The engine's name as it stands in the player tags.
inline constexpr std::string_view kEngineTagName = "Velmora";
inline constexpr std::string_view kEngineTagNameWithVersion = kProgramWithVersionNumber;

// Stamps the header for a new game: event, site, round and note emptied,
// today's date and time, game type 26, result unknown. Empty player names
// become the engine; the engine's bare name gets its version; the names of
// a game read before stay.
void fill_header_for_new_game(GameHeader& header, const Timestamp& when);

// Empties every comment slot and clears every diagram mark.
void clear_comments(GameHeader& header);
// The comment of slot h; empty outside 0..500.
const std::string& comment_of(const GameHeader& header, int half_move);

// Cuts the texts whose length the files limit (date 10 characters, time 8,
// mode and titles 3), counting characters, not bytes.
void limit_header_texts(GameHeader& header);

// What the header dialog shows and gives back. The result is a radio
// group: item 0 "1-0", 1 a draw, 2 "0-1", 3 "*"; -1 when none is chosen.
struct HeaderDialogFields {
  std::string date;
  std::string event;
  std::string site;
  std::string white;
  std::string black;
  std::string comment;  // the Note
  int result_item = 3;
};

int result_item_of(GameResult result);
GameResult result_of_item(int item);  // unknown for -1 or any other item

HeaderDialogFields header_dialog_fields(const GameHeader& header);
// Confirming the dialog: the six texts go back into the header (the date
// cut to 10 characters) and the result follows the chosen item.
void apply_header_dialog(GameHeader& header, const HeaderDialogFields& fields);

// The first `count` characters of a UTF-8 text, never splitting one.
std::string first_characters(std::string_view text, std::size_t count);

}  // namespace velmora
