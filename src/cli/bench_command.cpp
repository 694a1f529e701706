// bench: the engine's speed on a fixed set of positions searched to fixed
// depths. The node count is the same on every run of one build, so a
// change in it shows a change in the search.
#include <algorithm>
#include <ctime>
#include <iostream>

#include "cli/commands.h"
#include "cli/search_output.h"
#include "records/notation.h"
#include "rules/move_generation.h"
#include "search/engine.h"
#include "search/move_decision.h"

namespace velmora::cli {
namespace {

struct BenchPosition {
  const char* fen;
  int depth;
};

// Opening, middle games and endgames with kings, in numeric notation.
constexpr BenchPosition kBenchPositions[] = {
    {"W:W21-32:B1-12", 14},
    {"B:W17,22-32:B1-12", 14},
    {"W:W30,31,32,25,28,22,23,19:B20,14,10,11,12,5,7,2", 18},
    {"W:W26,27,28,21,22,23,24:B13,14,15,9,10,11,12,7", 18},
    {"W:W31,25,28,22,24,20:B19,14,15,8,1,3", 18},
    {"W:W26,21,22,24,20:B18,15,10,12,1", 20},
    {"W:WK27,19,22:BK30,11,6", 16},
    {"W:WK1,K32,20:BK17,K8,6", 16},
    {"W:WK31,25:B6,7,14,15,22,23,K2", 16},
};

// The processor time of this thread: the figure is the engine's speed on
// one core, whatever else the machine is doing meanwhile.
std::int64_t ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The window stays alive only through the search's progress display, which
// lets it process its events. This measures the longest gap between two
// such pumps, counting the start and the end of each decision as pumps:
// the time the window would stand frozen. Like the other figures it is
// the processor time of the search, so a busy machine does not blur it.
class PumpGapMeter final : public SearchDisplay {
 public:
  void BeginDecision() { last_ms_ = ThreadCpuMs(); }
  void EndDecision() { Mark(); }
  void OnProgress(const ProgressReport&) override { Mark(); }
  std::int64_t longest_ms() const { return longest_ms_; }

 private:
  void Mark() {
    const std::int64_t now = ThreadCpuMs();
    longest_ms_ = std::max(longest_ms_, now - last_ms_);
    last_ms_ = now;
  }
  std::int64_t last_ms_ = 0;
  std::int64_t longest_ms_ = 0;
};

}  // namespace

int RunBench(Arguments& arguments) {
  if (!arguments.Positionals().empty()) throw UsageError{"bench takes no arguments"};
  NullProtocol protocol;
  Engine engine(protocol);
  if (!engine.table_allocation().ok) {
    std::cerr << "velmora-cli bench: " << engine.table_allocation().message << '\n';
    return 1;
  }
  PumpGapMeter pumps;
  engine.SetDisplay(&pumps);
  std::uint64_t total_nodes = 0;
  std::int64_t total_ms = 0;
  int number = 0;
  for (const BenchPosition& bench : kBenchPositions) {
    const FenResult parsed = fen_to_position(bench.fen);
    if (!parsed.ok) throw std::logic_error(std::string("bad bench position ") + bench.fen);
    // Every position starts from an empty table, so each count stands alone.
    engine.NewGame();
    DecisionRequest request;
    request.position = parsed.position;
    request.side = parsed.side;
    request.max_depth = bench.depth;
    const std::int64_t begin = ThreadCpuMs();
    pumps.BeginDecision();
    const DecisionResult result = DecideMove(engine, request);
    pumps.EndDecision();
    const std::int64_t ms = ThreadCpuMs() - begin;
    total_nodes += result.nodes;
    total_ms += ms;
    const PvMove move{result.from, result.to, HasCapture(parsed.position, parsed.side)};
    std::cout << "position " << ++number << " depth " << result.depth << " nodes " << result.nodes << " time_ms " << ms
              << " bestmove " << (result.has_move ? MoveText(move) : "none") << " score " << result.value << std::endl;
  }
  const long long nps = total_ms > 0 ? static_cast<long long>(total_nodes * 1000 / static_cast<std::uint64_t>(total_ms)) : 0;
  std::cout << "pump_gap_ms " << pumps.longest_ms() << std::endl;
  std::cout << "bench nodes " << total_nodes << " time_ms " << total_ms << " nps " << nps << std::endl;
  return 0;
}

}  // namespace velmora::cli
