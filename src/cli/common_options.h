// Options shared by several velmora-cli commands.
#pragma once

#include "cli/arguments.h"
#include "records/notation.h"
#include "search/engine.h"
#include "shell/interface_texts.h"

namespace velmora::cli {

struct StartPosition {
  Position position = Position::Initial();
  int side = kWhite;
};

// "--fen FEN": the position to start from; the start position when absent.
// A text that is not a position is a usage error naming the reason.
StartPosition TakeStartPosition(Arguments& arguments);

// "--notation numeric|chess": the notation of printed moves.
Notation TakeNotation(Arguments& arguments, Notation fallback);

// "--lang en|ru|fr|lt|pt": the language of interface texts; English when absent.
Language TakeLanguage(Arguments& arguments);

// "--level easy|medium|hard": the playing level; hard when absent.
Level TakeLevel(Arguments& arguments);

// The single positional DEPTH argument of perft-like commands.
int TakeDepth(Arguments& arguments, int maximum);

}  // namespace velmora::cli
