// The loop the three study searches share: place, accept, examine, keep.
#include "analysis/study_search.h"

namespace velmora {

namespace {

// Placements between two looks at the stop flag and the window's events.
constexpr long long kPlacementsBetweenPumps = 1024;

// Branching studies share the prefix of the win chains, since both start from won positions.
const char* PicturePrefix(StudyKind kind) {
  return kind == StudyKind::DrawChains ? "draw_white_" : "win_white_";
}

// Places positions until one is accepted; false when stopped or out of
// placements first.
bool NextAcceptedPosition(StudyKind kind, const StudyMaterial& material, StudyRandom& random, EndgameResults& results,
                          WorkerTables& tables, StudySearchContext& context, StudyProgress& progress,
                          long long most_placements, Position& position) {
  for (;;) {
    // `tried` runs on across calls, so the limit covers the whole search and not one accepted
    // position. It is tested before placing: with a limit of 10, the eleventh placement is never
    // made.
    if (most_placements > 0 && progress.tried >= most_placements) return false;
    position = PlaceStudyMaterial(material, random);
    ++progress.tried;
    if (AcceptStudyPosition(kind, material, position, results, tables)) return true;
    // Reached only after a refused placement, so a long run without an accepted position still
    // handles events. The stop flag is read after the pump, so a stop set by one of those events
    // takes effect at once.
    if (progress.tried % kPlacementsBetweenPumps == 0) {
      context.window.PumpEvents();
      if (context.stop.load()) return false;
    }
  }
}

void Examine(StudyKind kind, const Position& position, EndgameResults& results, WorkerTables& tables,
             StudyRecorder& recorder, StudySearchContext& context, const StudySearchOptions& options) {
  if (kind == StudyKind::BranchingStudies) {
    ExamineBranchingStudy(position, results, tables, recorder, context.protocol, options.notation);
    return;
  }
  const StudyGoal goal = kind == StudyKind::WinChains ? StudyGoal::Win : StudyGoal::Draw;
  const StudyChain chain = WalkChain(results, tables, ChainStart{position, kWhite, 1}, goal, options.notation);
  // The recorder decides whether the chain is kept, and its result is not needed here because
  // Report reads the totals back from the recorder. Most of the work may end quickly: a start with
  // several winning moves gives length -1 and is refused.
  recorder.Offer(position, chain.length(), chain.text);
}

// Copies the recorder's totals into the progress before the callback, so the listener sees the
// position just examined already counted. The event pump comes last, which lets a stop request
// arrive before the loop tests the flag again.
void Report(StudySearchContext& context, const StudyRecorder& recorder, StudyProgress& progress, long long total) {
  progress.longest = recorder.longest();
  progress.best_chain = recorder.best_chain();
  progress.best_position = recorder.best_position();
  progress.finds = recorder.count();
  if (context.on_progress) context.on_progress(progress);
  context.window.ShowProgress("Study search", progress.accepted, total);
  context.window.PumpEvents();
}

}  // namespace

std::string StudySearchTitle(StudyKind kind) {
  switch (kind) {
    case StudyKind::WinChains: return " Поиск цепочек одновариантных ходов, ведущих к выигрышу";
    case StudyKind::DrawChains: return " Поиск цепочек одновариантных ходов, ведущих к ничьей";
    case StudyKind::BranchingStudies: return " Поиск этюдов с развлетвлением на первом ходу черных";
  }
  return {};
}

// Whether there is enough material depends only on the number of pieces and not on the kind, so
// asking for win chains answers for all three searches.
bool StudySearchesAvailable(int complete_pieces) {
  return MaterialFor(StudyKind::WinChains, complete_pieces).has_value();
}

bool StudySearchesAvailable(const EndgameFiles& databases) {
  return StudySearchesAvailable(CompletePieceCount(databases));
}

// Each round finds an accepted position, examines it and reports. One random generator and one
// recorder serve the whole run, so the seed fixes the sequence of placements and the longest chain
// carries over from position to position. When the material is too small, the outcome comes back
// with `ran` false and nothing is logged.
StudySearchOutcome RunStudySearch(StudyKind kind, StudySearchContext& context, const StudySearchOptions& options) {
  StudySearchOutcome outcome;
  const std::optional<StudyMaterial> material = MaterialFor(kind, context.complete_pieces);
  if (!material) return outcome;
  outcome.ran = true;
  outcome.material = *material;
  context.protocol.WriteLine(StudySearchTitle(kind));

  EndgameResults& results = context.results;
  // The search has its own tables for listing and counting moves; DatabaseResults probes on a
  // separate set, so the two do not overwrite each other's plies.
  auto tables = WorkerTables::Create();
  StudyRandom random(options.seed);
  StudyRecorder recorder(PicturePrefix(kind), context.protocol, context.saver);
  StudyProgress& progress = outcome.progress;
  Position position = Position::Empty();
  while (progress.accepted < options.positions) {
    // Tested before each position, so a stop during the last report ends the run without another
    // placement. If that report was for the final position, the loop ends by its count and
    // `stopped` stays false.
    if (context.stop.load()) {
      outcome.stopped = true;
      break;
    }
    if (!NextAcceptedPosition(kind, *material, random, results, *tables, context, progress, options.most_placements,
                              position)) {
      // The helper returns false for a stop and for the placement limit alike, so the flag is read
      // again to tell them apart. If both hold, the run counts as stopped.
      outcome.stopped = context.stop.load();
      outcome.placements_used_up = !outcome.stopped;
      break;
    }
    ++progress.accepted;
    Examine(kind, position, results, *tables, recorder, context, options);
    Report(context, recorder, progress, options.positions);
  }
  context.window.ShowProgress("Study search", 0, 0);
  // The recorder is local to this run, so its finds are copied into the outcome before it goes
  // away.
  outcome.finds = recorder.finds();
  progress.finds = recorder.count();
  return outcome;
}

StudySearchOutcome search_win_chains(StudySearchContext& context, const StudySearchOptions& options) {
  return RunStudySearch(StudyKind::WinChains, context, options);
}

StudySearchOutcome search_draw_chains(StudySearchContext& context, const StudySearchOptions& options) {
  return RunStudySearch(StudyKind::DrawChains, context, options);
}

StudySearchOutcome search_branching_studies(StudySearchContext& context, const StudySearchOptions& options) {
  return RunStudySearch(StudyKind::BranchingStudies, context, options);
}

}  // namespace velmora
