// Re-deriving stored values from the moves of each position.
#include "endgame/egdb_verification.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <random>
#include <thread>

#include "endgame/class_table.h"
#include "endgame/digit_tables.h"
#include "endgame/distance_bytes.h"
#include "endgame/open_end_db.h"
#include "endgame/placements.h"
#include "records/notation.h"
#include "rules/move_execution.h"
#include "rules/move_generation.h"

namespace velmora {
namespace {

// Limits only the texts a worker keeps per class and adds to the result; the error count itself
// goes on.
constexpr std::size_t kErrorsKept = 10;

// Both files read whole into memory and addressed as the probes address them.
struct LoadedFiles {
  ClassTable classes{};
  bool giveaway = false;
  int distance_version = 0;
  std::vector<std::int8_t> values;
  std::vector<std::int8_t> distance;

  // Indexes the vector without a range check, as Distance does, so the address must belong to a
  // class present in the table.
  int Outcome(const BlockAddress& a) const {
    return TernaryDigit(values[static_cast<std::size_t>(BlockByteOffset(a))], a.digit);
  }
  std::int8_t Distance(const BlockAddress& a) const {
    return distance[static_cast<std::size_t>(DistanceOffset(a, distance_version))];
  }
};

bool ReadWhole(const DatabaseFile& file, std::vector<std::int8_t>& out) {
  out.resize(static_cast<std::size_t>(file.size()));
  return file.ReadExact(0, out.data(), out.size());
}

// The plies mean something only for a win or a loss; a draw keeps 0.
struct Expected {
  int outcome = 0;
  int plies = 0;
};

class Checker {
 public:
  // Derive writes into the tables, so each thread needs its own Checker. The loaded files are held
  // by reference, only read, and must outlive it.
  explicit Checker(const LoadedFiles& files) : files_(files), tables_(WorkerTables::Create()) {}

  // The error text for position g of class `counts`, empty when it agrees.
  std::string Check(const PieceCounts& counts, std::int64_t g) {
    // g counts from 0, as AddressInClass8 takes it, while PositionOfNumber8 counts from 1.
    const std::optional<NumberedPosition> p = PositionOfNumber8(counts, g + 1);
    if (!p) return "no position for number " + std::to_string(g);
    const BlockAddress address = AddressInClass8(files_.classes[ClassKey8(counts)], g);
    const std::optional<Expected> expected = Derive(p->position, p->side);
    const std::string fen = position_to_fen(p->position, p->side);
    if (!expected) return fen + " a move leads outside the database";
    const int outcome = files_.Outcome(address);
    const std::int8_t distance = files_.Distance(address);
    // Bytes are compared, not plies, because DistanceByte clamps long games. A child won with byte
    // 1 reads as 126 plies, the parent is lost in 127, and the magnitude 0 is raised to 1, giving
    // -1.
    const std::int8_t wanted = expected->outcome == 0 ? 0 : DistanceByte(expected->outcome, expected->plies);
    if (outcome == expected->outcome && distance == wanted) return {};
    return fen + " stored " + std::to_string(outcome) + "/" + std::to_string(distance) + " derived " +
           std::to_string(expected->outcome) + "/" + std::to_string(wanted);
  }

 private:
  // Looks one move ahead and takes the stored entries of the children as given. It therefore tests
  // whether a position agrees with its successors, and an error in a child may show up at its
  // parents too.
  std::optional<Expected> Derive(const Position& position, int side) {
    WorkerTables& t = *tables_;
    t.position(1) = position;
    GenerateSuccessors(t, 1, side);
    if (t.kvs(1) == 0) return Expected{files_.giveaway ? 1 : -1, 0};
    bool win = false, draw = false;
    int soonest = 1 << 20, longest = 0;
    for (int m = 1; m <= t.kvs(1); ++m) {
      const Position child = ResultOfSuccessor(t, 1, m);
      const PieceCounts c = CountPieces(child);
      int outcome = 0, plies = 0;
      // The opponent has no piece left, a position the files do not hold. The outcome is the
      // opponent's, like the stored ones: -1 in the normal game with 0 plies, so the mover wins in
      // 1.
      if ((side == kWhite ? c.black() : c.white()) == 0) {
        outcome = files_.giveaway ? 1 : -1;
      } else {
        const Index8 index = index_end8(child, -side, files_.classes);
        if (!index.indexed) return std::nullopt;
        const std::int8_t byte = files_.Distance(index.address);
        outcome = files_.Outcome(index.address);
        plies = PliesOfDistanceByte(byte, files_.giveaway);
      }
      // The child's outcome is from the opponent's side, so its loss is the mover's win. A child
      // byte of -120 means lost in 7 plies; the mover wins in 8, byte 119. The winner keeps the
      // shortest line, the loser the longest.
      if (outcome < 0) win = true, soonest = std::min(soonest, plies + 1);
      if (outcome == 0) draw = true;
      if (outcome > 0) longest = std::max(longest, plies + 1);
    }
    // A win outranks a draw, and a draw outranks a loss; the loss remains only when every move
    // leads to a child won by the opponent.
    if (win) return Expected{1, soonest};
    if (draw) return Expected{0, 0};
    return Expected{-1, longest};
  }

  const LoadedFiles& files_;
  std::unique_ptr<WorkerTables> tables_;
};

// The work: one class at a time, every position or a drawn few.
struct Task {
  PieceCounts counts;
  std::vector<std::int64_t> numbers;  // empty: all
};

std::vector<Task> Tasks(const std::vector<PieceCounts>& classes, std::int64_t sample) {
  std::vector<Task> tasks;
  for (const PieceCounts& c : classes) tasks.push_back(Task{c, {}});
  if (sample <= 0) return tasks;
  std::int64_t total = 0;
  for (const PieceCounts& c : classes) total += ClassPositionCount8(c);
  // The fixed seed lets a repeated run with the same library, classes and sample size check the
  // same positions. Numbers are drawn with replacement, so a position can come up twice and is
  // then counted twice.
  std::mt19937_64 random(1);
  std::uniform_int_distribution<std::int64_t> pick(0, total - 1);
  for (std::int64_t k = 0; k < sample; ++k) {
    std::int64_t n = pick(random);
    // Turns a number over all classes into one within a class. With classes of 100 and 50
    // positions, 120 passes the first and becomes number 20 of the second, so large classes are
    // drawn more often.
    for (Task& task : tasks) {
      const std::int64_t size = ClassPositionCount8(task.counts);
      if (n < size) {
        task.numbers.push_back(n);
        break;
      }
      n -= size;
    }
  }
  // Classes that drew nothing must be dropped, because an empty list tells the worker to check the
  // whole class.
  std::erase_if(tasks, [](const Task& t) { return t.numbers.empty(); });
  return tasks;
}

}  // namespace

VerificationResult VerifyEndgameDatabase(const VerificationOptions& options, ProtocolSink& protocol) {
  VerificationResult result;
  EndgameOpenOptions open;
  open.folder = options.folder;
  open.giveaway = options.giveaway;
  const EndgameOpening opening = open_end_db(open, protocol);
  const EndgameFiles* db = opening.databases.get();
  // Only the flat form will do, since LoadedFiles finds value bytes by plain offset.
  if (db == nullptr || db->form != Base8Form::Flat || !db->distance) {
    result.error = "no flat 8-piece file with a distance file in " + options.folder.string();
    return result;
  }
  LoadedFiles files;
  files.classes = db->classes();
  files.giveaway = options.giveaway;
  files.distance_version = db->distance->version();
  if (!ReadWhole(db->flat->file(), files.values) || !ReadWhole(db->distance->file(), files.distance)) {
    result.error = "cannot read the database files";
    return result;
  }
  result.opened = true;

  std::vector<PieceCounts> classes;
  for (const PieceCounts& c : StoredClassesUpTo(options.max_pieces)) {
    // A missing class counts as one error and gets no task, as its positions have no address to
    // read.
    if (HasClass(files.classes, c)) {
      classes.push_back(c);
    } else {
      ++result.errors;
      result.first_errors.push_back("class " + std::to_string(c.wm) + " " + std::to_string(c.wk) + " " +
                                    std::to_string(c.bk) + " " + std::to_string(c.bm) + " is missing");
    }
  }
  const std::vector<Task> tasks = Tasks(classes, options.sample);

  std::atomic<std::size_t> next{0};
  std::mutex mutex;
  auto work = [&] {
    Checker checker(files);
    // The shared counter hands each task to exactly one thread, without a lock.
    for (std::size_t i = next++; i < tasks.size(); i = next++) {
      const Task& task = tasks[i];
      std::int64_t checked = 0, errors = 0;
      std::vector<std::string> found;
      auto check = [&](std::int64_t g) {
        ++checked;
        std::string error = checker.Check(task.counts, g);
        if (error.empty()) return;
        ++errors;
        if (found.size() < kErrorsKept) found.push_back(std::move(error));
      };
      if (task.numbers.empty()) {
        for (std::int64_t g = 0; g < ClassPositionCount8(task.counts); ++g) check(g);
      } else {
        for (const std::int64_t g : task.numbers) check(g);
      }
      // Tallies are kept per task and merged here, so the lock is taken once per class instead of
      // once per position. Which texts come first depends on which threads finish first.
      std::lock_guard lock(mutex);
      result.positions += checked;
      result.errors += errors;
      for (std::string& e : found)
        if (result.first_errors.size() < kErrorsKept) result.first_errors.push_back(std::move(e));
    }
  };
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread works too; a thread count of 1 or less adds no others.
  // The joins must precede the return, since work refers to locals of this function.
  for (int w = 1; w < options.threads; ++w) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  return result;
}

}  // namespace velmora
