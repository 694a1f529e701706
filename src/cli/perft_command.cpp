// perft and divide: move-tree counts from a position.
#include <chrono>
#include <iostream>
#include <string>

#include "cli/commands.h"
#include "cli/common_options.h"
#include "rules/move_execution.h"
#include "rules/move_generation.h"
#include "rules/perft.h"

namespace velmora::cli {
namespace {

// Counts move trees from a start position placed at the root ply of the worker tables. RunPerft
// counts every depth from 1 up to the one asked for, can compare two move generators, and ends
// with the total and the speed. RunDivide instead splits the count of one depth over the root
// moves, which it generates and makes itself before Perft counts the rest of each tree.
constexpr int kRootPly = 1;
constexpr int kMaxPerftDepth = 64;

PerftGenerator TakeGenerator(Arguments& arguments) {
  const std::string name = arguments.TakeOption("--generator").value_or("successors");
  if (name == "successors") return PerftGenerator::Successors;
  if (name == "records") return PerftGenerator::Records;
  if (name == "both") return PerftGenerator::Both;
  // An unknown name is an error and does not fall back to the default, so a typing mistake cannot
  // test the wrong generator unnoticed.
  throw UsageError{"--generator must be records, successors or both, not " + name};
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int RunPerft(Arguments& arguments) {
  const StartPosition start = TakeStartPosition(arguments);
  const PerftGenerator generator = TakeGenerator(arguments);
  TakeNotation(arguments, Notation::Numeric);  // accepted for symmetry; perft prints no moves
  const int depth = TakeDepth(arguments, kMaxPerftDepth);

  auto tables = WorkerTables::Create();
  tables->position(kRootPly) = start.position;
  std::uint64_t total = 0;
  const auto begin = std::chrono::steady_clock::now();
  // Each depth is counted again from the root, and total adds them all up: counts of 9 and 81 for
  // depths 1 and 2 give 90 nodes.
  for (int d = 1; d <= depth; ++d) {
    PerftMismatch mismatch;
    const std::uint64_t count = Perft(*tables, kRootPly, start.side, d, generator, &mismatch);
    // The first mismatch ends the run before this depth's count is printed; the lines of the
    // shallower depths are already out.
    if (mismatch.found) {
      std::cout << "mismatch at " << position_to_fen(mismatch.position, mismatch.side) << " successors "
                << mismatch.successor_moves << " records " << mismatch.record_moves << std::endl;
      return 1;
    }
    std::cout << "perft " << d << ' ' << count << std::endl;
    total += count;
  }
  const double seconds = Seconds(std::chrono::steady_clock::now() - begin);
  const auto milliseconds = static_cast<long long>(seconds * 1000.0);
  // Nodes and time both cover all depths together. A time of zero gives 0 instead of a division by
  // zero.
  const auto nps = static_cast<long long>(seconds > 0 ? static_cast<double>(total) / seconds : 0.0);
  std::cout << "nodes " << total << " time_ms " << milliseconds << " nps " << nps << std::endl;
  return 0;
}

int RunDivide(Arguments& arguments) {
  const StartPosition start = TakeStartPosition(arguments);
  const Notation notation = TakeNotation(arguments, Notation::Numeric);
  const int depth = TakeDepth(arguments, kMaxPerftDepth);

  auto tables = WorkerTables::Create();
  tables->position(kRootPly) = start.position;
  tables->SetSideToMove(kRootPly, start.side);
  // Fills the root ply's records, numbered from 1 to kvs, which the loop below names and makes one
  // by one.
  GenerateMoveRecords(*tables, kRootPly, start.side);
  std::uint64_t total = 0;
  for (int i = 1; i <= tables->kvs(kRootPly); ++i) {
    const std::string text = move_text(*tables, kRootPly, i, notation).text;
    // Puts the position after move i at the next ply, where Perft picks it up. The root's records
    // must stay as they are, since the loop goes on reading them.
    MakeMoveRecord(*tables, kRootPly, i);
    // At depth 1 the move itself is the one leaf, so Perft is not asked for depth 0. At depth 3
    // each root move adds its depth 2 count, with the other side to move.
    const std::uint64_t count =
        depth == 1 ? 1 : Perft(*tables, kRootPly + 1, -start.side, depth - 1, PerftGenerator::Successors);
    std::cout << text << ' ' << count << '\n';
    total += count;
  }
  std::cout << "total " << total << std::endl;
  return 0;
}

}  // namespace velmora::cli
