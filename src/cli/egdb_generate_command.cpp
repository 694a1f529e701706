// egdb generate and egdb verify: computing the 8-piece database of a
// folder and checking it.
//   generate  progress on standard error, last line "generated <positions> positions in <ms> ms"
//   verify    last line "verified <N> positions, <E> errors"; exit 1 on any error
#include <iostream>
#include <thread>

#include "cli/commands.h"
#include "cli/search_output.h"
#include "endgame/egdb_generation.h"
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
  options.max_pieces = TakeMaxPieces(arguments);
  options.giveaway = TakeVariant(arguments) == Variant::GiveAway;
  options.threads = TakeThreads(arguments);
  arguments.Positionals();
  // Progress goes to the error stream, so standard output carries just the closing "generated"
  // line, and nothing at all when the generation fails.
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
