// Reading one move where a game text writes it, and matching it against
// the legal moves. Both notations are read in their usual forms: full
// ("c3-d4", "22-18", "c3d4"), short in chess notation ("cd4", "c:e5"),
// with a capture route ("c3:e5:g3", "9x18x27"), and the as-written dialect
// ("c3>d4", "22>18") that is taken without checking it.
#pragma once

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "records/notation.h"
#include "rules/worker_tables.h"

namespace velmora {

// A move text lower-cased, with the Cyrillic letters that look like file
// letters (с, а, е, о) turned into the Latin ones.
std::string normalise_move_text(std::string_view text);

// The moves of a (normalised) move text that can only be written in one
// notation: "c3-d4", "cd4" or "c3:e5" in chess notation, "22-18" or
// "22x15" in numeric notation.
struct NotationSigns {
  int chess = 0;
  int numeric = 0;
  bool any() const { return chess + numeric > 0; }
  // The notation of the text; nothing when it gives no sign or as many of each.
  std::optional<Notation> notation() const;
};
// Counting stops once one notation has `enough` signs: a game's first
// moves tell its notation.
NotationSigns count_notation_signs(std::string_view text, int enough = std::numeric_limits<int>::max());

inline constexpr int kMaxWrittenRoute = Move::kMaxCaptured;

// One way of reading the text at a place as a move.
struct WrittenMove {
  bool file_only = false;  // short form: only the start square's file
  int start = 0;           // the start square (full form)
  char start_file = 0;     // its file letter (short form)
  std::array<int, kMaxWrittenRoute> route{};  // squares written between start and end
  int route_count = 0;
  int end = 0;
  std::size_t length = 0;  // characters the move takes in the text
};

struct WrittenMoveReadings {
  std::array<WrittenMove, 4> readings{};
  int count = 0;
};

// The readings of the (normalised) text at `at` as a move in `notation`,
// in the order they are tried.
WrittenMoveReadings read_written_move(std::string_view text, std::size_t at, Notation notation);

// A move of the as-written dialect: ">" two characters on ("c3>d4",
// "22>18"), or in numeric notation one character on ("9>13").
struct AsWrittenMove {
  int start = 0;
  int end = 0;
  std::size_t length = 0;
};
std::optional<AsWrittenMove> read_as_written_move(std::string_view text, std::size_t at, Notation notation);

struct MatchedMove {
  int number = 0;  // in the ply's move-record list
  std::size_t length = 0;
};

// The first legal move of the move-record list of `ply` (in list order)
// that one of the readings names. A capture is accepted with a written
// route only when the route is one it can take.
std::optional<MatchedMove> match_legal_move(const WorkerTables& tables, int ply, const WrittenMoveReadings& readings);

}  // namespace velmora
