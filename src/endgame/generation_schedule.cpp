// Class dependencies and the workers of the generation.
#include "endgame/generation_schedule.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>

#include "endgame/material_class.h"

namespace velmora {
namespace {

// Works out which material classes one move can lead into, and solves classes in parallel so that
// each waits for those it depends on. ClassesWithTheirSources follows the moves until nothing new
// turns up and sorts the result; RunSchedule takes such a list, turns the dependencies into
// indices and lets the workers pick ready classes under one mutex. Classes are compared in their
// stored form, so a class and its colour-flipped twin count as one.
PieceCounts StoredForm(const PieceCounts& c) { return NeedsColourFlip(c, kWhite) ? FlipCounts(c) : c; }

bool EarlierInOrder(const PieceCounts& a, const PieceCounts& b) {
  // A capture lowers the total and a quiet promotion keeps it but lowers the number of men, so
  // every source sorts ahead of the class that needs it. The key only settles ties.
  return std::tuple(a.total(), a.wm + a.bm, ClassKey8(a)) < std::tuple(b.total(), b.wm + b.bm, ClassKey8(b));
}

// White's moves leaving the class; Black's are the same on the flipped counts.
void AddWhiteMoves(const PieceCounts& c, bool flipped, std::vector<PieceCounts>& out) {
  auto add = [&](PieceCounts reached) {
    if (flipped) reached = FlipCounts(reached);
    // Taking the last piece ends the game, so there is no class to solve.
    if (reached.white() == 0 || reached.black() == 0) return;
    out.push_back(StoredForm(reached));
  };
  const int crownings = c.wm > 0 ? 1 : 0;
  for (int kings = 0; kings <= c.bk; ++kings)
    for (int men = 0; men <= c.bm; ++men) {
      // Nothing captured is the quiet case, handled after the loops.
      if (kings + men == 0) continue;
      for (int crown = 0; crown <= crownings; ++crown)
        add(PieceCounts{c.wm - crown, c.wk + crown, c.bk - kings, c.bm - men});
    }
  if (crownings > 0) add(PieceCounts{c.wm - 1, c.wk + 1, c.bk, c.bm});
}

}  // namespace

std::vector<PieceCounts> ClassesReachedByOneMove(const PieceCounts& counts) {
  std::vector<PieceCounts> reached;
  AddWhiteMoves(counts, false, reached);
  // Black's moves are found by swapping colours, moving as White and swapping back. Two white men
  // against one black man thus lead into four classes: either side's quiet promotion, and Black's
  // capture of one man with or without crowning.
  AddWhiteMoves(FlipCounts(counts), true, reached);
  std::vector<PieceCounts> unique;
  for (const PieceCounts& c : reached)
    if (!(c == counts) && std::find(unique.begin(), unique.end(), c) == unique.end()) unique.push_back(c);
  return unique;
}

std::vector<PieceCounts> ClassesWithTheirSources(const std::vector<PieceCounts>& wanted) {
  std::vector<PieceCounts> all;
  std::vector<PieceCounts> pending = wanted;
  // This ends because each step lowers either the number of pieces or the number of men.
  while (!pending.empty()) {
    const PieceCounts c = pending.back();
    pending.pop_back();
    if (std::find(all.begin(), all.end(), c) != all.end()) continue;
    all.push_back(c);
    for (const PieceCounts& reached : ClassesReachedByOneMove(c)) pending.push_back(reached);
  }
  std::sort(all.begin(), all.end(), EarlierInOrder);
  return all;
}

ScheduleReport RunSchedule(const std::vector<PieceCounts>& classes, int threads,
                           const std::function<void(int, const PieceCounts&)>& solve,
                           const std::function<void(const PieceCounts&)>& done) {
  const std::size_t n = classes.size();
  std::vector<std::vector<std::size_t>> needs(n);
  for (std::size_t i = 0; i < n; ++i)
    for (const PieceCounts& reached : ClassesReachedByOneMove(classes[i])) {
      const auto at = std::find(classes.begin(), classes.end(), reached);
      // A source absent from the list is not waited for; the caller must have it solved already.
      if (at != classes.end()) needs[i].push_back(static_cast<std::size_t>(at - classes.begin()));
    }
  std::vector<bool> started(n, false), finished(n, false);
  std::size_t finished_count = 0;
  ScheduleReport report;
  std::mutex mutex;
  std::condition_variable changed;

  // The first class in order whose sources are all solved.
  auto next_ready = [&]() -> std::size_t {
    for (std::size_t i = 0; i < n; ++i) {
      if (started[i]) continue;
      if (std::all_of(needs[i].begin(), needs[i].end(), [&](std::size_t s) { return finished[s]; })) return i;
    }
    return n;
  };

  auto work = [&](int worker) {
    std::unique_lock lock(mutex);
    for (;;) {
      std::size_t i = n;
      // Waiting sleeps until there is a failure, everything is finished or a class is ready. The
      // dependencies have no cycle, so while work remains some class is either ready or being
      // solved.
      changed.wait(lock, [&] { return !report.ok || finished_count == n || (i = next_ready()) < n; });
      if (!report.ok || finished_count == n) return;
      // Marked under the lock, before it is released for solving, so no other worker can take the
      // same class.
      started[i] = true;
      lock.unlock();
      std::string error;
      try {
        solve(worker, classes[i]);
      } catch (const std::exception& failure) {
        error = failure.what();
      }
      lock.lock();
      if (!error.empty() && report.ok) {
        report.ok = false;
        report.error = error;
      }
      finished[i] = true;
      ++finished_count;
      // Called with the mutex held, so no dependent class can start before it returns. After the
      // first failure it is not called again, and workers stop once their current class ends.
      if (report.ok) done(classes[i]);
      changed.notify_all();
    }
  };

  const int workers = std::max(1, threads);
  std::vector<std::thread> pool;
  for (int w = 1; w < workers; ++w) pool.emplace_back(work, w);
  // The calling thread serves as worker 0, so one thread means no extra threads are created.
  work(0);
  for (std::thread& t : pool) t.join();
  return report;
}

}  // namespace velmora
