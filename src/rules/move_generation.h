// The legal moves of the side to move, in two forms kept in the ply's move
// list: successor positions (for the search) and move records (for
// notation, game files, databases and the final choice of a move).
//
// Rules as generated: men step forward and capture in all four directions;
// kings fly; capturing is compulsory and only the sequences that take the
// most pieces are legal; captured pieces are removed when the move is
// complete; a man crossing its last row in mid-capture goes on as a man and
// is crowned only when the move ends there.
#pragma once

#include "rules/position.h"
#include "rules/worker_tables.h"

namespace velmora {

enum class GenerationMode {
  Normal,        // captures when there are any, else quiet moves
  CapturesOnly,  // the endgame builder's capture pass
  QuietOnly,     // the endgame builder's quiet pass (no capture search at all)
};

// Fills the successor list of `ply` for `side`.
// A capture entry is the whole position after the capture (captured pieces
// removed, byte 33 the final square, bytes 34.. the captured squares, the
// rest of the bytes zero). A quiet entry uses byte 33 (from), byte 34 (to)
// and byte 35 (the piece code after the move).
// Two capture entries may produce the same position (the same pieces taken
// in another order); the list keeps both.
// Should a position have more than 512 moves, the list keeps the first 512
// of the largest captures and sets the ply's overflow flag; no entry is
// written beyond the table.
void GenerateSuccessors(WorkerTables& tables, int ply, int side, GenerationMode mode = GenerationMode::Normal);

// Fills the move-record list of `ply` for `side` (and the ply's piece lists).
// Moves with the same start, end and captured set are one record. Should a
// position have more than 128 distinct moves, the first 128 are kept and
// the ply's overflow flag is set.
void GenerateMoveRecords(WorkerTables& tables, int ply, int side);

// True when `side` has at least one piece in the position.
bool HasAnyPiece(const Position& position, int side);
inline bool HasAnyPiece(const WorkerTables& tables, int ply, int side) { return HasAnyPiece(tables.position(ply), side); }

// True when `side` has at least one capture, answered without generating.
bool HasCapture(const Position& position, int side);
inline bool HasCapture(const WorkerTables& tables, int ply, int side) { return HasCapture(tables.position(ply), side); }

// Fills the piece lists, counts and nearest-opponent square of `ply`.
void BuildPieceLists(WorkerTables& tables, int ply, int side);

}  // namespace velmora
