#include "records/game_header.h"

#include <cstdio>
#include <ctime>

namespace velmora {

std::string_view result_token(GameResult result) {
  switch (result) {
    case GameResult::WhiteWon: return "1-0";
    case GameResult::BlackWon: return "0-1";
    case GameResult::Draw: return "1/2-1/2";
    case GameResult::Unknown: break;
  }
  // Also reached by a value outside the enum, so the caller gets a valid token in any case.
  return "*";
}

GameResult result_from_byte(int value) {
  switch (value) {
    case 0: return GameResult::WhiteWon;
    case 1: return GameResult::BlackWon;
    case 2: return GameResult::Draw;
    default: return GameResult::Unknown;
  }
}

Timestamp local_now() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  // The C library counts years from 1900 and months from 0, so both are shifted to calendar
  // values.
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min};
}

std::string date_text(const Timestamp& when) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d.%02d.%02d", when.year, when.month, when.day);
  // The widths in the format are minimums, so the cut is what holds the length limit when a number
  // has more digits.
  return first_characters(text, kDateLength);
}

std::string time_text(const Timestamp& when) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", when.hour, when.minute);
  return first_characters(text, kTimeLength);
}

namespace {

void name_the_engine(std::string& player) {
  // The order matters: an empty name first becomes the bare engine name, which the next line then
  // extends with the version.
  if (player.empty()) player = kEngineTagName;
  if (player == kEngineTagName) player = kEngineTagNameWithVersion;
}

}  // namespace

// The start position, comments, diagram marks, ratings and titles are not touched; a caller that
// wants them empty must clear them separately.
void fill_header_for_new_game(GameHeader& header, const Timestamp& when) {
  header.event.clear();
  header.site.clear();
  header.round.clear();
  header.date = date_text(when);
  header.time = time_text(when);
  header.note.clear();
  header.gametype = "26";
  header.result = GameResult::Unknown;
  name_the_engine(header.white);
  name_the_engine(header.black);
}

void clear_comments(GameHeader& header) {
  for (std::string& slot : header.comments) slot.clear();
  header.diagram_marks.fill(0);
}

void reset_tags(GameHeader& header) {
  header.white.clear();
  header.black.clear();
  header.event.clear();
  header.site.clear();
  header.round.clear();
  header.date.clear();
  header.time.clear();
  header.result = GameResult::Unknown;
  header.gametype = "26";
  header.fen.clear();
  header.note.clear();
  header.mode.clear();
  header.whitetitle.clear();
  header.blacktitle.clear();
  header.whiterate = 0;
  header.blackrate = 0;
}

const std::string& comment_of(const GameHeader& header, int half_move) {
  // Static because a reference is returned: it must stay valid after the call for slots out of
  // range.
  static const std::string kNoComment;
  if (half_move < 0 || half_move >= kCommentSlots) return kNoComment;
  return header.comments[static_cast<std::size_t>(half_move)];
}

std::string first_characters(std::string_view text, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t characters = 0; end < text.size() && characters < count; ++characters) {
    // Continuation bytes have the form 10xxxxxx. Cutting "aéb" to 2 characters takes one byte and
    // then two, so 3 bytes are kept.
    ++end;  // past the lead byte, then past its continuation bytes
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  }
  return std::string(text.substr(0, end));
}

void limit_header_texts(GameHeader& header) {
  header.date = first_characters(header.date, kDateLength);
  header.time = first_characters(header.time, kTimeLength);
  header.mode = first_characters(header.mode, kShortTagLength);
  header.whitetitle = first_characters(header.whitetitle, kShortTagLength);
  header.blacktitle = first_characters(header.blacktitle, kShortTagLength);
}

// The dialog lists the draw between the two wins.
int result_item_of(GameResult result) {
  switch (result) {
    case GameResult::WhiteWon: return 0;
    case GameResult::Draw: return 1;
    case GameResult::BlackWon: return 2;
    case GameResult::Unknown: break;
  }
  return 3;
}

// The inverse of result_item_of. Item 2 is a win for Black while stored byte 2 is a draw, so
// neither number may be cast to the other.
GameResult result_of_item(int item) {
  switch (item) {
    case 0: return GameResult::WhiteWon;
    case 1: return GameResult::Draw;
    case 2: return GameResult::BlackWon;
    default: return GameResult::Unknown;
  }
}

HeaderDialogFields header_dialog_fields(const GameHeader& header) {
  // Filled by position: the order must follow the members of HeaderDialogFields, since swapped
  // strings would still compile.
  return {header.date, header.event, header.site, header.white, header.black, header.note, result_item_of(header.result)};
}

void apply_header_dialog(GameHeader& header, const HeaderDialogFields& fields) {
  header.date = first_characters(fields.date, kDateLength);
  header.event = fields.event;
  header.site = fields.site;
  header.white = fields.white;
  header.black = fields.black;
  header.note = fields.comment;
  header.result = result_of_item(fields.result_item);
}

}  // namespace velmora
