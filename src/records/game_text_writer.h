// write_game_text: the current game as a plain text file or a PDN file,
// a number of full moves to a line, in the normal or the short notation.
#pragma once

#include <string>

#include "records/game_record.h"
#include "records/notation.h"
#include "rules/worker_tables.h"

namespace velmora {

class ProtocolSink;

enum class GameTextFormat { Txt = 2, Pdn = 3 };

inline constexpr int kDefaultMovesPerLine = 6;

struct GameTextOptions {
  GameTextFormat format = GameTextFormat::Pdn;
  Notation notation = kDefaultNotation;
  int moves_per_line = kDefaultMovesPerLine;  // the checked item of m1..m8
  // Short notation ("cd4", "c:e5"); only in chess notation.
  bool short_notation = false;
};

// The text of the file (lines end with CR LF). A plain text of a game from
// a set-up position keeps the position's FEN in the header (the text has
// no place for it); its Note line also goes to the protocol. Uses the
// scratch plies of `tables`.
std::string write_game_text(GameRecord& record, WorkerTables& tables, const GameTextOptions& options,
                            ProtocolSink& protocol);

}  // namespace velmora
