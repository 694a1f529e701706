// The tags of a game: which tag a line carries (found by key words
// anywhere in front of its value, so that variant spellings and odd
// spacing still read), its value (escaped or written raw), the normalised date and the result; and the tag line
// the writers put down.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "records/game_header.h"

namespace velmora {

enum class TagKind {
  None,  // nothing we keep
  Note,  // a line beginning "[o" (an Opening tag): its text becomes the Note
  BlackRate,
  WhiteRate,
  BlackTitle,
  WhiteTitle,
  NoteTag,  // "[Note"
  Time,
  Mode,
  Event,
  Site,
  Date,
  Round,
  Black,
  White,
  Fen,
  Result,
  GameType,
};

struct TagLine {
  TagKind kind = TagKind::None;
  std::string value;
  // An Opening line written as moves ("c3>d4 f6>g5" or "c3-d4 f6-g5"),
  // with every "-" turned into ">": the moves set up the board.
  std::string written_moves;
};

// The tag of one line that begins with "[". The value may hold escaped
// (\" \\) or raw double quotes and brackets.
TagLine recognise_tag(std::string_view line);

// Dates written d.mm.yyyy, dd.mm.yyyy, yyyy.m, yyyy.mm, yyyy.m.dd or
// yyyy.mm.d become yyyy.mm.dd (unknown parts "??"); others stay as written.
std::string normalise_date(std::string_view date);
// The Date tag's value as the header keeps it: normalised, at most 10
// characters, and such that reading it again gives it back (empty when no
// such form is found).
std::string stored_date(std::string_view value);

// The result a Result tag's value gives; nullopt for a value we do not know
// (the result stays unknown).
std::optional<GameResult> result_from_tag_value(std::string_view value);

// [Name "value"], with double quotes and backslashes of the value escaped.
std::string pdn_tag_line(std::string_view name, std::string_view value);

// A date as the writers put it down: an unknown month or day ".00" as ".??".
std::string date_for_writing(std::string date);

// Stores one recognised tag into the header; the caller has handled FEN
// (it moves the board) and the Opening's moves.
void store_tag(GameHeader& header, const TagLine& tag, std::string_view raw_line);

}  // namespace velmora
