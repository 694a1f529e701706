// studies: a study search in the endgame databases of the program folder,
// one printed line per find: its length, its picture name and its chain.
#include <atomic>
#include <iostream>

#include "analysis/study_search.h"
#include "cli/commands.h"
#include "cli/common_options.h"
#include "cli/search_output.h"
#include "endgame/open_end_db.h"
#include "pictures/position_saving.h"

namespace velmora::cli {
namespace {

constexpr long long kDefaultStudyPositions = 1000;
// Placements per asked position before the search gives up: even the
// rarest kind is accepted far more often on a sound database.
constexpr long long kPlacementsPerPosition = 10'000;

// There is no default kind: leaving --kind out is a usage error just like an unknown word.
StudyKind TakeStudyKind(Arguments& arguments) {
  const std::optional<std::string> kind = arguments.TakeOption("--kind");
  if (!kind) throw UsageError{"--kind is required"};
  if (*kind == "win") return StudyKind::WinChains;
  if (*kind == "draw") return StudyKind::DrawChains;
  if (*kind == "branch") return StudyKind::BranchingStudies;
  throw UsageError{"--kind must be win, draw or branch, not " + *kind};
}

// Prints each find as it is kept, then hands it to the picture saver.
class PrintingSaver final : public StudyFindSaver {
 public:
  // Keeps only a reference, so the wrapped saver must outlive this object.
  explicit PrintingSaver(StudyFindSaver& next) : next_(next) {}
  void Save(const StudyFind& find) override {
    // The flush of std::endl puts the line out before the next saver runs, so a find is already
    // shown if saving it throws.
    std::cout << find.length << ' ' << find.picture_name << ' ' << find.chain_text << std::endl;
    next_.Save(find);
  }

 private:
  StudyFindSaver& next_;
};

}  // namespace

int RunStudies(Arguments& arguments) {
  const StudyKind kind = TakeStudyKind(arguments);
  StudySearchOptions options;
  options.positions = arguments.TakeInteger("--count", kDefaultStudyPositions);
  if (options.positions < 1 || options.positions > kStudySearchPositions)
    throw UsageError{"--count must be 1.." + std::to_string(kStudySearchPositions)};
  const long long seed = arguments.TakeInteger("--seed", 1);
  if (seed < 0 || seed > 0xFFFFFFFFLL) throw UsageError{"--seed must be 0..4294967295"};
  options.seed = static_cast<std::uint32_t>(seed);
  options.notation = TakeNotation(arguments, Notation::Numeric);
  options.most_placements = options.positions * kPlacementsPerPosition;
  const std::filesystem::path folder = TakeProgramFolder(arguments);
  const std::optional<std::string> out = arguments.TakeOption("--out");
  if (!arguments.Positionals().empty()) throw UsageError{"unexpected argument " + arguments.Positionals().front()};
  if (out && !std::filesystem::is_directory(*out)) throw UsageError{"--out: no such folder: " + *out};

  NullProtocol protocol;
  EndgameOpenOptions open_options;
  open_options.folder = folder;
  const EndgameOpening opening = open_end_db(open_options, protocol);
  for (const UnusableEndgameFile& file : opening.unusable)
    std::cerr << "velmora-cli: endgame database " << UnusableFileText(file) << '\n';
  const int complete = opening.databases ? CompletePieceCount(*opening.databases) : 0;
  if (!StudySearchesAvailable(complete)) {
    std::cerr << "velmora-cli studies: the endgame databases in " << folder.string() << " cover " << complete
              << " pieces completely; the study searches need every class up to at least "
              << kFewestStudyPieces << '\n';
    return 1;
  }

  DatabaseResults results(*opening.databases);
  PictureFindSaver pictures(out.value_or(std::string()), pictures::board_picture_writer(folder, protocol), protocol);
  PrintingSaver saver(pictures);
  SilentWindow window;
  std::atomic<bool> stop{false};
  StudySearchContext context{results, complete, protocol, window, saver, stop, {}};
  const StudySearchOutcome outcome = RunStudySearch(kind, context, options);
  std::cout << "positions " << outcome.progress.accepted << " tried " << outcome.progress.tried << " pieces "
            << outcome.material.pieces << " finds " << outcome.finds.size() << " longest " << outcome.progress.longest
            << std::endl;
  if (outcome.placements_used_up)
    std::cerr << "velmora-cli studies: no more positions of this kind found after " << outcome.progress.tried
              << " placements\n";
  return 0;
}

}  // namespace velmora::cli
