// The three study searches: random positions of the endgame database in
// which White keeps a win (or a draw) with single moves for a long
// stretch, and wins whose first Black reply branches into several such
// lines. Each runs until it has examined its number of accepted positions
// or is stopped, logging and saving its finds.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analysis/study_finds.h"
#include "analysis/study_material.h"
#include "endgame/endgame_files.h"
#include "records/notation.h"
#include "shell/protocol_sink.h"
#include "shell/window_port.h"

namespace velmora {

inline constexpr long long kStudySearchPositions = 1'000'000;

struct StudySearchOptions {
  long long positions = kStudySearchPositions;  // accepted positions to examine
  std::uint32_t seed = 1;
  Notation notation = kDefaultNotation;
  // Placements the search may try in all before it gives up (0: no limit,
  // as in the window, where Stop ends it): a database that holds no
  // position of the kind sought would otherwise keep a tool busy forever.
  long long most_placements = 0;
};

// The counters the window shows while a search runs.
struct StudyProgress {
  long long tried = 0;     // positions placed
  long long accepted = 0;  // positions examined
  int longest = 0;         // the longest chain so far
  std::string best_chain;  // its moves
  Position best_position = Position::Empty();
  int finds = 0;
};

struct StudySearchContext {
  // What the databases say, and the pieces they cover completely
  // (CompletePieceCount): the generated material follows it.
  EndgameResults& results;
  int complete_pieces = 0;
  ProtocolSink& protocol;
  WindowPort& window;  // progress, and events pumped between positions
  StudyFindSaver& saver;
  const std::atomic<bool>& stop;
  // Called after every examined position and every find.
  std::function<void(const StudyProgress&)> on_progress;
};

struct StudySearchOutcome {
  bool ran = false;  // false: no database covers enough pieces, nothing done
  bool stopped = false;
  bool placements_used_up = false;
  StudyMaterial material;
  StudyProgress progress;
  std::vector<StudyFind> finds;
};

// Whether the searches can run on these databases (the hot keys' rule).
bool StudySearchesAvailable(const EndgameFiles& databases);
bool StudySearchesAvailable(int complete_pieces);

StudySearchOutcome search_win_chains(StudySearchContext& context, const StudySearchOptions& options);
StudySearchOutcome search_draw_chains(StudySearchContext& context, const StudySearchOptions& options);
StudySearchOutcome search_branching_studies(StudySearchContext& context, const StudySearchOptions& options);
StudySearchOutcome RunStudySearch(StudyKind kind, StudySearchContext& context, const StudySearchOptions& options);

// The search's first log line.
std::string StudySearchTitle(StudyKind kind);

// The branching study of one accepted position: White's single winning
// first move, then a chain for every Black reply. Logged and offered to
// the recorder; for tests and the search.
void ExamineBranchingStudy(const Position& start, EndgameResults& results, WorkerTables& tables,
                           StudyRecorder& recorder, ProtocolSink& protocol, Notation notation);

}  // namespace velmora
