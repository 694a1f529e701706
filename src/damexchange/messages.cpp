// Writing and reading the DamExchange messages, field by field.
#include "damexchange/messages.h"

#include <algorithm>

namespace velmora::dxp {

namespace {

// Converts between message records and their wire text: a type letter and then, chat apart, fields
// at fixed positions. decode_message hands the known layouts to a reader, which checks the length
// before it parses the fields and wraps the record or an error text in a DecodeResult. The encode
// overloads build the same layouts from padded names and fixed-width numbers, so a width changed
// on one side must change on the other and in the length constants.
constexpr int kSquareCount = 32;
constexpr int kMostSeconds = 9999;
// Field layout (0-based offsets here; the published table counts from 1).
constexpr std::size_t kRequestPlainLength = 43;   // R, version, name, colour, minutes, moves, start
constexpr std::size_t kRequestSetupLength = 76;   // ... side to move and 32 squares
constexpr std::size_t kAcceptLength = 34;
constexpr std::size_t kMoveFixedLength = 11;
constexpr std::size_t kEndLength = 3;
constexpr std::size_t kBackRequestLength = 5;
constexpr std::size_t kBackAcceptLength = 2;

// Negative values are written as zero and a value too wide keeps its last digits, so the field
// width holds in both cases: 7 in width 3 gives 007, 1234 gives 234.
std::string digits(int value, int width) {
  std::string text = std::to_string(std::max(value, 0));
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
  return text.substr(text.size() - static_cast<std::size_t>(width));
}

// A fixed-width decimal field; -1 when it holds anything but digits.
int number_field(std::string_view text, std::size_t offset, std::size_t width) {
  // The caller must have checked that the text reaches offset + width, as there is no bounds check
  // here. Signs and blanks count as non-digits, so -1 cannot be confused with a parsed value.
  int value = 0;
  for (std::size_t i = offset; i < offset + width; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Both cases are read although colour_letter writes capitals. On failure the output colour is left
// as it was.
bool colour_from_letter(char letter, Colour& colour) {
  if (letter == 'W' || letter == 'w') {
    colour = Colour::White;
    return true;
  }
  if (letter == 'Z' || letter == 'z') {
    colour = Colour::Black;
    return true;
  }
  return false;
}

std::string trimmed_name(std::string_view field) {
  std::size_t end = field.size();
  while (end > 0 && field[end - 1] == ' ') --end;
  return std::string(field.substr(0, end));
}

// Letters are accepted, not normalised: setup_squares keeps the case received, and E passes as
// well as e.
bool is_square_letter(char c) { return c == 'e' || c == 'E' || c == 'w' || c == 'z' || c == 'W' || c == 'Z'; }

DecodeResult failure(std::string error) { return DecodeResult{false, UnknownMessage{}, std::move(error)}; }
DecodeResult success(Message message) { return DecodeResult{true, std::move(message), {}}; }

// Offsets follow from the widths: R at 0, version 1, name 3, colour 35, minutes 36, moves 39,
// start 42, then side to move 43 and squares 44 to 75. A text of 44 characters with start A is
// accepted, and its last character is not examined.
DecodeResult decode_request(std::string_view text) {
  // A plain request may carry the side to move although no position follows.
  if (text.size() != kRequestPlainLength && text.size() != kRequestPlainLength + 1 && text.size() != kRequestSetupLength)
    return failure("GAMEREQ of length " + std::to_string(text.size()));
  GameRequest request;
  request.version = number_field(text, 1, 2);
  if (request.version < 0) return failure("GAMEREQ version is not a number");
  request.name = trimmed_name(text.substr(3, kNameWidth));
  if (!colour_from_letter(text[35], request.follower_colour)) return failure("GAMEREQ colour is not W or Z");
  request.minutes = number_field(text, 36, 3);
  request.moves = number_field(text, 39, 3);
  if (request.minutes < 0 || request.moves < 0) return failure("GAMEREQ time or moves is not a number");
  const char start = text[42];
  if (start != 'A' && start != 'B') return failure("GAMEREQ start is not A or B");
  request.setup = start == 'B';
  if (!request.setup) {
    if (text.size() == kRequestSetupLength) return failure("GAMEREQ with start A carries a position");
    return success(request);
  }
  if (text.size() != kRequestSetupLength) return failure("GAMEREQ with start B lacks the position");
  if (!colour_from_letter(text[43], request.setup_side_to_move)) return failure("GAMEREQ side to move is not W or Z");
  request.setup_squares = std::string(text.substr(44, kSquareCount));
  if (!std::all_of(request.setup_squares.begin(), request.setup_squares.end(), is_square_letter))
    return failure("GAMEREQ position holds a letter other than e, w, z, W, Z");
  return success(request);
}

DecodeResult decode_accept(std::string_view text) {
  if (text.size() != kAcceptLength) return failure("GAMEACC of length " + std::to_string(text.size()));
  // Any code character is accepted here; GameAccept::accepted decides what it means.
  return success(GameAccept{trimmed_name(text.substr(1, kNameWidth)), text[33]});
}

DecodeResult decode_move(std::string_view text) {
  if (text.size() < kMoveFixedLength) return failure("MOVE of length " + std::to_string(text.size()));
  MoveMessage move;
  move.seconds = number_field(text, 1, 4);
  move.from = number_field(text, 5, 2);
  move.to = number_field(text, 7, 2);
  const int count = number_field(text, 9, 2);
  if (move.seconds < 0 || move.from < 0 || move.to < 0 || count < 0) return failure("MOVE field is not a number");
  // The count must explain the length exactly, which also keeps the reads in the loop below inside
  // the text. M000518110115 is 5 seconds, 18 to 11, one capture on 15: 11 + 2 * 1 = 13 characters.
  if (text.size() != kMoveFixedLength + 2 * static_cast<std::size_t>(count))
    return failure("MOVE capture count " + std::to_string(count) + " does not match its length");
  for (int i = 0; i < count; ++i) {
    const int square = number_field(text, kMoveFixedLength + 2 * static_cast<std::size_t>(i), 2);
    if (square < 0) return failure("MOVE captured square is not a number");
    move.captured.push_back(square);
  }
  const auto on_board = [](int square) { return square >= 1 && square <= kSquareCount; };
  if (!on_board(move.from) || !on_board(move.to) || !std::all_of(move.captured.begin(), move.captured.end(), on_board))
    return failure("MOVE square outside 1..32");
  return success(move);
}

DecodeResult decode_end(std::string_view text) {
  if (text.size() != kEndLength) return failure("GAMEEND of length " + std::to_string(text.size()));
  if (text[1] < '0' || text[1] > '3') return failure("GAMEEND reason is not 0..3");
  if (text[2] != '0' && text[2] != '1') return failure("GAMEEND stop code is not 0 or 1");
  // EndReason values are the wire characters themselves, so the cast is valid once the range test
  // above has passed.
  return success(GameEnd{static_cast<EndReason>(text[1]), text[2] == '1'});
}

DecodeResult decode_back_request(std::string_view text) {
  if (text.size() != kBackRequestLength) return failure("BACKREQ of length " + std::to_string(text.size()));
  BackRequest request;
  request.move_number = number_field(text, 1, 3);
  if (request.move_number < 0) return failure("BACKREQ move number is not a number");
  if (!colour_from_letter(text[4], request.side_to_move)) return failure("BACKREQ side to move is not W or Z");
  return success(request);
}

DecodeResult decode_back_accept(std::string_view text) {
  if (text.size() != kBackAcceptLength) return failure("BACKACC of length " + std::to_string(text.size()));
  return success(BackAccept{text[1]});
}

}  // namespace

// Longer names are cut and shorter ones filled, so the fields after the name keep their offsets.
std::string padded_name(std::string_view name) {
  std::string field(name.substr(0, kNameWidth));
  field.resize(kNameWidth, ' ');
  return field;
}

char colour_letter(Colour colour) { return colour == Colour::White ? 'W' : 'Z'; }

EndReason mirrored(EndReason reason) {
  switch (reason) {
    case EndReason::SenderLoses:
      return EndReason::SenderWins;
    case EndReason::SenderWins:
      return EndReason::SenderLoses;
    default:
      return reason;
  }
}

std::string encode(const GameRequest& message) {
  // Built by appending: GCC 12 warns falsely about "R" + std::string.
  std::string text(1, 'R');
  text += digits(message.version, 2);
  text += padded_name(message.name);
  text += colour_letter(message.follower_colour);
  text += digits(message.minutes, 3) + digits(message.moves, 3);
  // A plain request is written with 43 characters; the 44-character form is accepted on reading
  // but not produced.
  if (!message.setup) return text + "A";
  text += 'B';
  text += colour_letter(message.setup_side_to_move);
  std::string squares = message.setup_squares.substr(0, kSquareCount);
  // Missing squares are filled as empty, so a setup request carries 32 square letters whatever the
  // length of setup_squares.
  squares.resize(kSquareCount, 'e');
  return text + squares;
}

std::string encode(const GameAccept& message) {
  std::string text(1, 'A');
  text += padded_name(message.name);
  text += message.code;
  return text;
}

std::string encode(const MoveMessage& message) {
  std::string text(1, 'M');
  text += digits(message.seconds, 4);
  text += digits(message.from, 2);
  text += digits(message.to, 2);
  text += digits(static_cast<int>(message.captured.size()), 2);
  for (const int square : message.captured) text += digits(square, 2);
  return text;
}

std::string encode(const ChatMessage& message) {
  std::string text(1, 'C');
  text += message.text;
  return text;
}

std::string encode(const GameEnd& message) {
  return std::string("E") + static_cast<char>(message.reason) + (message.no_next_game ? '1' : '0');
}

std::string encode(const BackRequest& message) {
  std::string text(1, 'B');
  text += digits(message.move_number, 3);
  text += colour_letter(message.side_to_move);
  return text;
}

std::string encode(const BackAccept& message) { return std::string("K") + message.code; }

// An unfamiliar type letter is a success carrying the whole text, so errors are left to empty text
// and malformed known types. R is the letter also taken in lower case; for the others lower case
// ends up as UnknownMessage.
DecodeResult decode_message(std::string_view text) {
  if (text.empty()) return failure("empty message");
  switch (text[0]) {
    case 'R':
    case 'r':
      return decode_request(text);
    case 'A':
      return decode_accept(text);
    case 'M':
      return decode_move(text);
    case 'C':
      return success(ChatMessage{std::string(text.substr(1))});
    case 'E':
      return decode_end(text);
    case 'B':
      return decode_back_request(text);
    case 'K':
      return decode_back_accept(text);
    default:
      return success(UnknownMessage{std::string(text)});
  }
}

int seconds_for_move(std::int64_t elapsed_ms) {
  // In thousandths: (ms / 1000 + 0.5) is (ms + 500) / 1000.
  const std::int64_t thousandths = std::max<std::int64_t>(elapsed_ms, 0) + 500;
  std::int64_t whole = thousandths / 1000;
  const std::int64_t rest = thousandths % 1000;
  // The half second is already added, so this rounds on top of it: 1000 ms gives 1500, an odd 1
  // with rest 500, hence 2; 2000 ms gives 2500, an even 2 with rest 500, and stays 2; 2001 ms
  // gives 3.
  if (rest > 500 || (rest == 500 && whole % 2 == 1)) ++whole;
  // Capping before the cast keeps large times within int and within the four-digit field.
  return static_cast<int>(std::min<std::int64_t>(whole, kMostSeconds));
}

}  // namespace velmora::dxp
