// posdb bench: the speed of lookups on a table of 100,000 records and the
// time of one learning write, measured in a scratch folder under --home.
#include <chrono>
#include <iostream>
#include <random>
#include <string_view>
#include <unordered_set>
#include <system_error>
#include <vector>

#include "cli/commands.h"
#include "cli/search_output.h"
#include "positiondb/learning.h"
#include "positiondb/lookup.h"
#include "rules/move_execution.h"
#include "rules/move_generation.h"

namespace velmora::cli {
namespace {

// Measures the position database on positions taken from random games. RandomPositions makes one
// pool of distinct positions, which is split into those stored by BuildTable, those looked up
// without being stored, and those written last. Both lookup functions are asked the same positions
// through AskAll, and then the learning writes are timed. All of it works in a scratch folder that
// is emptied before the run and deleted after it.
constexpr int kDefaultRecords = 100000;
// This number sizes the tail of the pool, runs the write loop, divides its time and decides the
// exit status, so all of these must use the same constant.
constexpr int kLearningWrites = 200;
constexpr const char* kBenchFolder = "posdb_bench";

// One position with the side to move and the start and end squares of a move chosen there;
// BuildTable and the learning writes store that move as the answer.
struct Sample {
  Position position;
  int side;
  int fr;
  int to;
};

struct KeyHash {
  std::size_t operator()(const PositionKey& key) const {
    return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(key.data()), key.size()));
  }
};

// Distinct positions of random games, each with one of its legal moves.
// Games are cut short: late random play mostly shuffles kings through
// positions already seen.
std::vector<Sample> RandomPositions(WorkerTables& tables, std::size_t count, std::uint32_t seed) {
  // A fixed seed repeats the same games on each run with the same standard library, so that
  // timings can be compared.
  std::mt19937 random(seed);
  std::unordered_set<PositionKey, KeyHash> seen;
  std::vector<Sample> samples;
  while (samples.size() < count) {
    tables.position(1) = Position::Initial();
    int side = kWhite;
    // The inner test on the sample count ends a game as soon as the pool is full, so exactly count
    // samples are returned.
    for (int ply = 1; ply < 80 && samples.size() < count; ++ply) {
      GenerateMoveRecords(tables, ply, side);
      // With no move the game is over, and the range 1 to 0 would not be valid for the
      // distribution below. A single move ends the game too, so sampled positions have at least
      // two moves.
      if (tables.kvs(ply) < 2) break;
      const int pick = std::uniform_int_distribution<int>(1, tables.kvs(ply))(random);
      const Move& move = tables.record(ply, pick);
      // The key includes the side to move, so one placement can appear once for each side. A
      // position already seen is not sampled again, but the game goes on through it.
      if (seen.insert(key_of(tables.position(ply), side)).second)
        samples.push_back({tables.position(ply), side, move.from(), move.to()});
      // Writes the next ply's position, which the following round reads; the last round, at ply
      // 79, still fills ply 80.
      MakeMoveRecord(tables, ply, pick);
      side = -side;
    }
  }
  return samples;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

long long PerSecond(std::size_t count, double seconds) {
  return seconds > 0 ? static_cast<long long>(static_cast<double>(count) / seconds) : 0;
}

bool BuildTable(PositionDatabase& db, const std::vector<Sample>& samples) {
  // A separate generator with its own fixed seed, so the stored values do not depend on how many
  // random numbers the games used up.
  std::mt19937 random(11);
  // One transaction spans all the appends, so build_ms is the time of a bulk fill, unlike the
  // learning writes, which commit one at a time.
  WriteTransaction transaction(db.table().connection());
  for (const Sample& s : samples) {
    PositionRecord record;
    record.key = key_of(s.position, s.side);
    record.deep = std::uniform_int_distribution<int>(20, 60)(random);
    record.ocen = std::uniform_int_distribution<int>(-300, 300)(random);
    record.ver = kProgramVersion;
    record.fr = s.fr;
    record.to = s.to;
    record.note = "auto";
    if (!db.table().Append(record)) return false;
  }
  return transaction.Commit();
}

// Asks every sample once; returns the number of answers with a move.
template <typename Ask>
std::size_t AskAll(WorkerTables& tables, const std::vector<Sample>& samples, Ask ask) {
  std::size_t hits = 0;
  for (const Sample& s : samples) {
    tables.position(1) = s.position;
    // The lookups read the position and the side from ply 1 of the tables, so both must be set
    // before each question.
    tables.colxod[1] = static_cast<std::int8_t>(s.side);
    hits += ask(s.side).has_move();
  }
  return hits;
}

}  // namespace

int RunPosdbBench(Arguments& arguments) {
  const std::filesystem::path home = TakeProgramFolder(arguments);
  const long long records = arguments.TakeInteger("--records", kDefaultRecords);
  if (!arguments.Positionals().empty()) throw UsageError{"bench takes no further arguments"};
  if (records < 1 || records > 10'000'000) throw UsageError{"--records must be 1..10000000"};

  const std::filesystem::path folder = home / kBenchFolder;
  std::error_code error;
  // Clears what an interrupted run may have left. The error tested below is the one from
  // create_directories, which sets the code anew.
  std::filesystem::remove_all(folder, error);
  std::filesystem::create_directories(folder, error);
  if (error) throw std::runtime_error("cannot create " + folder.string());

  auto tables = WorkerTables::Create();
  const auto count = static_cast<std::size_t>(records);
  // One pool of distinct positions: the first part is stored, the rest is
  // looked up in vain and then learned.
  std::vector<Sample> pool = RandomPositions(*tables, 2 * count + kLearningWrites, 1);
  const std::vector<Sample> stored(pool.begin(), pool.begin() + static_cast<std::ptrdiff_t>(count));
  // With the default of 100000 records the pool holds 200200 positions: the first 100000 are
  // stored, the next 100000 are looked up in vain, and the last 200 are learned.
  const std::vector<Sample> others(pool.begin() + static_cast<std::ptrdiff_t>(count), pool.end());
  pool.clear();

  // Declared outside the block so that it outlives it. The block ends the database's life before
  // its folder is deleted below.
  int status = 0;
  {
    NullProtocol protocol;
    SilentWindow window;
    PositionDatabase db(folder, protocol, window);
    if (!db.Open()) throw std::runtime_error("cannot open the bench table: " + db.refusal());

    auto begin = std::chrono::steady_clock::now();
    if (!BuildTable(db, stored)) throw std::runtime_error("cannot fill the bench table");
    std::cout << "table records " << count << " build_ms " << static_cast<long long>(Seconds(begin) * 1000) << std::endl;

    // Lookups of stored positions and of positions the table does not hold,
    // as the search meets both.
    const LookupOptions exact{.exact_book_values = true};
    auto lookup = [&](int side) { return lookup_db(db, *tables, 1, side, 16, exact); };
    const std::vector<Sample> misses(others.begin(), others.begin() + static_cast<std::ptrdiff_t>(count));
    begin = std::chrono::steady_clock::now();
    // The measured time covers both passes, stored positions and misses, which is why the rate
    // below is taken over 2 * count questions.
    std::size_t hits = AskAll(*tables, stored, lookup) + AskAll(*tables, misses, lookup);
    double seconds = Seconds(begin);
    std::cout << "lookups " << 2 * count << " hits " << hits << " time_ms " << static_cast<long long>(seconds * 1000)
              << " lookups_per_second " << PerSecond(2 * count, seconds) << std::endl;

    // Asks the same positions in the same order as the lookup above, so the two output lines can
    // be compared directly.
    auto poisk = [&](int side) { return poisk_db(db, *tables, 1, side, 16, exact); };
    begin = std::chrono::steady_clock::now();
    hits = AskAll(*tables, stored, poisk) + AskAll(*tables, misses, poisk);
    seconds = Seconds(begin);
    std::cout << "poisk_db " << 2 * count << " hits " << hits << " time_ms " << static_cast<long long>(seconds * 1000)
              << " per_second " << PerSecond(2 * count, seconds) << std::endl;

    // Learning writes of new positions, each its own transaction.
    begin = std::chrono::steady_clock::now();
    int written = 0;
    for (int i = 0; i < kLearningWrites; ++i) {
      // Starts behind the first count entries, which served as misses, so these positions are
      // neither stored nor asked before.
      const Sample& s = others[count + static_cast<std::size_t>(i)];
      tables->position(1) = s.position;
      tables->SetSideToMove(1, s.side);
      // Each write passes the position's key and that of its mirror image with the sides swapped.
      // The appended results add up to the number of records really added.
      written += put_db(db, key_of(s.position, s.side), key_of(MirroredPosition(s.position), -s.side), 30,
                        kProgramVersion, s.fr, s.to, 10, "auto", *tables)
                     .appended;
    }
    seconds = Seconds(begin);
    // Divides by the number of attempts, not by those that succeeded: 0.05 seconds for 200 writes
    // is 250 microseconds each.
    std::cout << "learning_write writes " << written << " time_us_each "
              << static_cast<long long>(seconds * 1e6 / kLearningWrites) << std::endl;
    // The positions are new, so each write is expected to append. A shortfall only changes the
    // exit status, after the figures are printed.
    if (written != kLearningWrites) status = 1;
  }
  std::filesystem::remove_all(folder, error);
  return status;
}

}  // namespace velmora::cli
