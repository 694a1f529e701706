// The DamExchange messages: one plain record per message type, written
// and read by pure functions. Text on the wire is ASCII, numbers are
// zero-padded decimal, square numbers are the numeric notation (1..32).
// `encode` gives the message without its terminator; `decode_message`
// reads one message without its terminator and never trusts it: anything
// malformed comes back as an error naming the fault.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "velmora_version.h"

namespace velmora::dxp {

inline constexpr int kNameWidth = 32;
// The program's own name field, blank-padded to 32 characters.
inline constexpr std::string_view kProgramName = kProgramWithVersion;
std::string padded_name(std::string_view name);

enum class Colour { White, Black };
inline Colour opposite(Colour colour) { return colour == Colour::White ? Colour::Black : Colour::White; }
char colour_letter(Colour colour);  // 'W' or 'Z'

// GAMEREQ, type "R". `follower_colour` is the colour the receiving side
// (the follower) plays. With `setup` the position follows: the side to
// move and the 32 squares in the numeric order, as the wire letters
// "e" empty, "w"/"z" men, "W"/"Z" kings.
struct GameRequest {
  int version = 1;
  std::string name;  // without the padding
  Colour follower_colour = Colour::Black;
  int minutes = 10;
  int moves = 0;
  bool setup = false;
  Colour setup_side_to_move = Colour::White;
  std::string setup_squares;  // 32 letters when `setup`
};

// GAMEACC, type "A": the follower's answer; code '0' accepts.
struct GameAccept {
  std::string name;
  char code = '0';
  bool accepted() const { return code == '0'; }
};

// MOVE, type "M": the time used in whole seconds and the move by its
// numeric squares, the captured squares in capture order.
struct MoveMessage {
  int seconds = 0;
  int from = 0;
  int to = 0;
  std::vector<int> captured;
};

// CHAT, type "C": free text.
struct ChatMessage {
  std::string text;
};

// GAMEEND, type "E": the sender's view of the result and whether it would
// play another game.
enum class EndReason : char { Unknown = '0', SenderLoses = '1', Draw = '2', SenderWins = '3' };
struct GameEnd {
  EndReason reason = EndReason::Unknown;
  bool no_next_game = false;  // stop code '1'; '0' prefers another game
};
// The same result as the other side states it.
EndReason mirrored(EndReason reason);

// BACKREQ, type "B": take back to move `move_number` with `side_to_move`.
struct BackRequest {
  int move_number = 1;
  Colour side_to_move = Colour::White;
};

// BACKACC, type "K": '0' accepted, '1' not supported, '2' refused.
struct BackAccept {
  char code = '1';
};
inline constexpr char kBackNotSupported = '1';

std::string encode(const GameRequest& message);
std::string encode(const GameAccept& message);
std::string encode(const MoveMessage& message);
std::string encode(const ChatMessage& message);
std::string encode(const GameEnd& message);
std::string encode(const BackRequest& message);
std::string encode(const BackAccept& message);

// A message of a type nobody acts upon: kept whole for the message log.
struct UnknownMessage {
  std::string text;
};

using Message =
    std::variant<GameRequest, GameAccept, MoveMessage, ChatMessage, GameEnd, BackRequest, BackAccept, UnknownMessage>;

struct DecodeResult {
  bool ok = false;
  Message message;
  std::string error;  // why the text is not a message, when !ok
};

// Reads one message (no terminator). An empty text, a known type with a
// wrong length, non-digits in a number field, a square outside 1..32 or a
// capture count that does not match the length is an error.
DecodeResult decode_message(std::string_view text);

// The MOVE's time field: the milliseconds since the search started,
// divided by 1000, with 0.5 added, rounded to the nearest whole number
// (halves to the even one); at most 9999.
int seconds_for_move(std::int64_t elapsed_ms);

}  // namespace velmora::dxp
