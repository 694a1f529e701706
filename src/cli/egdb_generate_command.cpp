// egdb generate, plan, assemble and verify: computing the 8-piece database
// of a folder, whole or a class at a time, and checking it.
//   generate  progress on standard error, last line "generated <positions> positions in <ms> ms"
//   generate --class KEY  one class into the work folder:
//             "generated class <KEY> positions <P> decided <D> in <ms> ms"
//   plan      the classes level by level (see PlanText)
//   assemble  the files from the finished classes: "assembled <positions> positions in <ms> ms"
//   verify    last line "verified <N> positions, <E> errors"; exit 1 on any error
#include <chrono>
#include <iostream>
#include <thread>

#include "cli/commands.h"
#include "cli/search_output.h"
#include "endgame/class_files.h"
#include "endgame/class_generation.h"
#include "endgame/database_assembly.h"
#include "endgame/egdb_generation.h"
#include "endgame/generation_plan.h"
#include "endgame/egdb_verification.h"
#include "endgame/material_class.h"

namespace velmora::cli {
namespace {

std::string TakeFolder(Arguments& arguments) {
  const std::optional<std::string> folder = arguments.TakeOption("--dir");
  if (!folder) throw UsageError{"--dir DIR is required"};
  return *folder;
}

// Leaving out --max-pieces gives the default 0, which fails the range test, so a missing option
// and a bad one such as 1 or 9 end in the same usage error.
int TakeMaxPieces(Arguments& arguments) {
  const long long pieces = arguments.TakeInteger("--max-pieces", 0);
  if (pieces < 2 || pieces > kMaxPieces8) throw UsageError{"--max-pieces N is required, N from 2 to 8"};
  // The range test comes before the narrowing to int, so a huge value is refused and not cut down
  // to one that looks valid.
  return static_cast<int>(pieces);
}

int TakeThreads(Arguments& arguments) {
  // hardware_concurrency may return 0 when the count is unknown; the maximum with 1 keeps the
  // default within the accepted range.
  const long long threads = arguments.TakeInteger("--threads", std::max(1u, std::thread::hardware_concurrency()));
  if (threads < 1 || threads > 64) throw UsageError{"--threads must be from 1 to 64"};
  return static_cast<int>(threads);
}

// 0 when not given: the machine's memory.
std::uint64_t TakeMemoryLimit(Arguments& arguments) {
  const long long mib = arguments.TakeInteger("--memory-mb", 0);
  if (mib < 0) throw UsageError{"--memory-mb must not be negative"};
  return static_cast<std::uint64_t>(mib) << 20;
}

std::int64_t MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

std::string MiB(std::uint64_t bytes) { return std::to_string((bytes + (1u << 20) - 1) >> 20); }

// egdb generate --class KEY: the one class, its needs already computed
// (by other jobs of a cluster run, say).
int GenerateOneClass(const std::string& key, const std::filesystem::path& folder, bool giveaway,
                     std::uint64_t limit) {
  const std::optional<PieceCounts> counts = ParseClassName(key);
  if (!counts) throw UsageError{"--class KEY: four digits (white men, white kings, black kings, black men) of a stored class"};
  const auto start = std::chrono::steady_clock::now();
  const GenerationPlan plan = PlanGeneration(std::vector<PieceCounts>{*counts});
  const PlannedClass& c = *plan.find(*counts);
  if (limit > 0 && c.memory_bytes > limit) {
    std::cerr << "egdb generate: class " << key << " needs about " << MiB(c.memory_bytes) << " MiB, the limit is "
              << MiB(limit) << " MiB\n";
    return 1;
  }
  const std::filesystem::path class_folder = ClassFolderOf(folder, giveaway);
  if (ClassFileIsWhole(class_folder, *counts)) {
    std::cout << "class " << key << " is computed already" << std::endl;
    return 0;
  }
  if (const std::vector<PieceCounts> missing = MissingNeeds(c, class_folder); !missing.empty()) {
    std::string names;
    for (const PieceCounts& need : missing) names += (names.empty() ? "" : ", ") + ClassName(need);
    std::cerr << "egdb generate: class " << key << " needs classes not computed yet: " << names << '\n';
    return 1;
  }
  const std::unique_ptr<WorkerTables> tables = WorkerTables::Create();
  const ClassGenerationResult result = GenerateClass(plan, c, giveaway, class_folder, *tables);
  if (!result.ok) {
    std::cerr << "egdb generate: " << result.error << '\n';
    return 1;
  }
  std::cout << "generated class " << key << " positions " << c.positions << " decided " << result.decided << " in "
            << MillisecondsSince(start) << " ms" << std::endl;
  return 0;
}

// Protocol lines of the opening that report a problem.
class ErrorLines final : public ProtocolSink {
 public:
  void WriteLine(std::string_view line) override {
    // The search is case-sensitive: "rror" matches both "Error" and "error", while "ERROR" needs
    // its own test.
    if (line.find("rror") != std::string_view::npos || line.find("ERROR") != std::string_view::npos)
      std::cerr << "protocol:" << line << '\n';
  }
};

}  // namespace

int RunEgdbGenerate(Arguments& arguments) {
  GenerationOptions options;
  options.folder = TakeFolder(arguments);
  options.giveaway = TakeVariant(arguments) == Variant::GiveAway;
  options.memory_limit_bytes = TakeMemoryLimit(arguments);
  if (const std::optional<std::string> key = arguments.TakeOption("--class")) {
    arguments.Positionals();
    return GenerateOneClass(*key, options.folder, options.giveaway, options.memory_limit_bytes);
  }
  options.max_pieces = TakeMaxPieces(arguments);
  options.threads = TakeThreads(arguments);
  options.keep_classes = arguments.TakeFlag("--keep-classes");
  arguments.Positionals();
  const GenerationResult result = GenerateEndgameDatabase(options, [](const GenerationProgress& progress) {
    std::cerr << "egdb: " << ProgressLine(progress) << std::endl;
  });
  if (!result.ok) {
    std::cerr << "egdb generate: " << result.error << '\n';
    return 1;
  }
  std::cout << "generated " << result.positions << " positions in " << result.milliseconds << " ms" << std::endl;
  return 0;
}

int RunEgdbPlan(Arguments& arguments) {
  const int max_pieces = TakeMaxPieces(arguments);
  const bool giveaway = TakeVariant(arguments) == Variant::GiveAway;
  arguments.Positionals();
  std::cout << PlanText(PlanGeneration(max_pieces), max_pieces, giveaway) << std::flush;
  return 0;
}

int RunEgdbAssemble(Arguments& arguments) {
  const std::filesystem::path folder = TakeFolder(arguments);
  const int max_pieces = TakeMaxPieces(arguments);
  const bool giveaway = TakeVariant(arguments) == Variant::GiveAway;
  arguments.Positionals();
  const auto start = std::chrono::steady_clock::now();
  const GenerationPlan plan = PlanGeneration(max_pieces);
  const AssemblyResult result = AssembleDatabase(plan, giveaway, ClassFolderOf(folder, giveaway), folder);
  if (!result.ok) {
    std::cerr << "egdb assemble: " << result.error << '\n';
    return 1;
  }
  std::cout << "assembled " << plan.positions << " positions in " << MillisecondsSince(start) << " ms" << std::endl;
  return 0;
}

int RunEgdbVerify(Arguments& arguments) {
  VerificationOptions options;
  options.folder = TakeFolder(arguments);
  options.max_pieces = TakeMaxPieces(arguments);
  options.sample = arguments.TakeInteger("--sample", 0);
  if (options.sample < 0) throw UsageError{"--sample must not be negative"};
  options.giveaway = TakeVariant(arguments) == Variant::GiveAway;
  options.threads = TakeThreads(arguments);
  arguments.Positionals();
  ErrorLines protocol;
  const VerificationResult result = VerifyEndgameDatabase(options, protocol);
  if (!result.opened) std::cerr << "egdb verify: " << result.error << '\n';
  for (const std::string& error : result.first_errors) std::cerr << "error: " << error << '\n';
  // A database that did not open counts as one more error: with no errors counted, the line reads
  // "1 errors" and so agrees with exit status 1.
  std::cout << "verified " << result.positions << " positions, " << result.errors + (result.opened ? 0 : 1)
            << " errors" << std::endl;
  // The conditional binds more loosely than &&, so status 0 needs both an opened database and no
  // errors.
  return result.opened && result.errors == 0 ? 0 : 1;
}

}  // namespace velmora::cli
