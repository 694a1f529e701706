// The alpha-beta search on absolute scores: White maximises, Black
// minimises. Principal-variation null windows, forced-move compression,
// repetition, transposition-table cut-offs, database probes, ProbCut and
// multi-cut. Nodes above the context's depth limit are leaves and get the
// static evaluation; there is no separate capture search.
#pragma once

namespace velmora {

class Engine;

// Searches the position at `ply` of the engine's tables with the window
// (alpha, beta). `iteration_depth` is the nominal depth of the iteration,
// passed unchanged to the children; the depth limit in the engine's search
// state decides which nodes are leaves. When the stop flag rises, every
// level returns at once with the worst value for the side to move at the
// root, so that no stopped subtree can change the root's best move.
int Search(Engine& engine, int ply, int alpha, int beta, int iteration_depth);

}  // namespace velmora
