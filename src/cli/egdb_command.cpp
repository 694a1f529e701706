// egdb: the endgame databases of a folder, as the program opens them.
//   probe  one line per position: "<fen> <win|draw|loss> <score>" or "<fen> unknown"
//   info   which files opened, their forms, versions, classes and positions
//   bench  probes per second: cached flat probes, then the value and distance paths
//   check  every class against the checksums written by the generator
//   generate, plan, assemble, verify  see egdb_generate_command.cpp
#include <time.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/search_output.h"
#include "endgame/class_table.h"
#include "endgame/endgame_probe.h"
#include "endgame/index_end8.h"
#include "endgame/open_end_db.h"
#include "endgame/placements.h"
#include "endgame/poisk_end8.h"
#include "endgame/scope.h"
#include "records/notation.h"
#include "rules/move_generation.h"
#include "search/evaluation.h"

namespace velmora::cli {
namespace {

constexpr int kProbePly = 1;
constexpr int kRandomPositions = 120;
constexpr int kRandomPositionStride = 2;

// Protocol lines that report a problem go to the error stream; the rest
// of the protocol is of no use to the tool.
class ErrorLines final : public ProtocolSink {
 public:
  void WriteLine(std::string_view line) override {
    if (line.find("ERROR") != std::string_view::npos || line.find("rror") != std::string_view::npos)
      std::cerr << "protocol:" << line << '\n';
  }
};

struct OpenFolder {
  ErrorLines protocol;
  EndgameOpening opening;
  // The packed file's corrections are keyed by the evaluation's
  // piece-square sum, as in the program.
  Evaluator evaluator;
};

std::unique_ptr<OpenFolder> Open(Arguments& arguments) {
  const std::optional<std::string> folder = arguments.TakeOption("--dir");
  if (!folder) throw UsageError{"--dir DIR is required"};
  const Variant variant = TakeVariant(arguments);
  auto open = std::make_unique<OpenFolder>();
  EndgameOpenOptions options;
  options.folder = *folder;
  options.giveaway = variant == Variant::GiveAway;
  open->opening = open_end_db(options, open->protocol);
  if (open->opening.shut_down) throw std::runtime_error("not enough memory for the databases");
  const Evaluator& evaluator = open->evaluator;
  open->opening.databases->signature = [&evaluator](const Position& p) { return evaluator.PieceSquareSum(p); };
  return open;
}

std::string Trimmed(const std::string& text) {
  const std::size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

std::string ProbeLine(EndgameFiles& db, WorkerTables& tables, const std::string& fen, const FenResult& parsed) {
  tables.position(kProbePly) = parsed.position;
  tables.SetSideToMove(kProbePly, parsed.side);
  GenerateSuccessors(tables, kProbePly, parsed.side);
  const EndgameNodeAnswer answer = ProbeEndgame(db, tables, kProbePly, parsed.side);
  if (!answer.found) return fen + " unknown";
  const int relative = answer.score * parsed.side;
  const char* outcome = relative > 0 ? "win" : relative < 0 ? "loss" : "draw";
  return fen + " " + outcome + " " + std::to_string(answer.score);
}

int RunEgdbProbe(Arguments& arguments) {
  const std::optional<std::string> fen = arguments.TakeOption("--fen");
  std::unique_ptr<OpenFolder> open = Open(arguments);
  arguments.Positionals();
  EndgameFiles& db = *open->opening.databases;
  auto tables = WorkerTables::Create();
  if (fen) {
    const FenResult parsed = fen_to_position(*fen);
    if (!parsed.ok) throw UsageError{"invalid --fen \"" + *fen + "\": " + parsed.error};
    std::cout << ProbeLine(db, *tables, Trimmed(*fen), parsed) << std::endl;
    return 0;
  }
  int status = 0;
  std::string line;
  while (std::getline(std::cin, line)) {
    const std::string text = Trimmed(line);
    if (text.empty()) continue;
    const FenResult parsed = fen_to_position(text);
    if (!parsed.ok) {
      std::cerr << "invalid position \"" << text << "\": " << parsed.error << '\n';
      status = 1;
      continue;
    }
    std::cout << ProbeLine(db, *tables, text, parsed) << '\n';
  }
  std::cout.flush();
  return status;
}

const char* FormName(Base8Form form) {
  switch (form) {
    case Base8Form::Flat: return "flat";
    case Base8Form::Packed: return "packed";
    case Base8Form::Plain: return "plain";
    case Base8Form::None: break;
  }
  return "none";
}

std::string ClassList(const ClassTable& classes) {
  std::string list;
  for (int key = 0; key < kClassKeys8; ++key) {
    const PieceCounts c = CountsOfClassKey8(key);
    if (classes[key] < 0 || !IsStoredClass8(c)) continue;
    for (const int count : {-1, c.wm, c.wk, c.bk, c.bm}) list.push_back(count < 0 ? ' ' : static_cast<char>('0' + count));
  }
  return list;
}

std::string Base8FileName(const EndgameFiles& db) {
  if (db.flat) return db.flat->file().name();
  if (db.packed) return db.packed->file().name();
  if (db.plain) return db.plain->file().name();
  return "";
}

int RunEgdbInfo(Arguments& arguments) {
  std::unique_ptr<OpenFolder> open = Open(arguments);
  arguments.Positionals();
  const EndgameOpening& opening = open->opening;
  const EndgameFiles& db = *opening.databases;
  if (db.base8_present()) {
    const ClassTableSummary summary = SummariseClassTable(db.classes());
    std::cout << "8-piece: " << Base8FileName(db) << " form " << FormName(db.form) << " version "
              << db.db_end_version << " classes " << summary.classes << " positions " << summary.positions
              << " max_pieces " << summary.max_pieces << " reported_positions " << db.total_positions << '\n';
    std::cout << "8-piece classes (wm wk bk bm):" << ClassList(db.classes()) << '\n';
  } else {
    std::cout << "8-piece: missing\n";
  }
  if (db.distance) {
    std::cout << "distance: " << db.distance->file().name() << " version " << db.distance->version() << " limit "
              << db.distance->limit() << '\n';
  } else {
    std::cout << "distance: missing\n";
  }
  if (db.database16) {
    const Database16& file = *db.database16;
    std::cout << "16: " << file.file().name() << " version " << file.version() << " searched "
              << (file.usable() ? "yes" : "no") << " classes " << file.ClassCount() << " max_pieces "
              << file.max_pieces() << " positions " << file.positions() << '\n';
  } else {
    std::cout << "16: missing\n";
  }
  for (const UnusableEndgameFile& file : opening.unusable) std::cout << "unusable " << UnusableFileText(file) << '\n';
  std::cout << "memory: physical_mib " << opening.budget.physical_mib << " total_memory " << opening.budget.total_memory
            << " transposition_entries " << opening.plan.transposition_entries << std::endl;
  return 0;
}

// Positions of the first class present whose values lie in one block, so
// that every probe after the first finds its block in the buffer.
int PlaceBenchPositions(EndgameFiles& db, WorkerTables& tables, std::vector<int>& sides, int wanted) {
  const ClassTable& classes = db.classes();
  std::mt19937 random(1);
  for (int key = 0; key < kClassKeys8; ++key) {
    const PieceCounts counts = CountsOfClassKey8(key);
    if (classes[key] < 0 || !IsStoredClass8(counts)) continue;
    std::int64_t block = -1;
    int placed = 0;
    for (int attempt = 0; attempt < 100 * wanted && placed < wanted; ++attempt) {
      const Position p = RandomPlacement(counts, random);
      const int side = attempt % 2 == 0 ? kWhite : kBlack;
      const Index8 index = index_end8(p, side, classes);
      if (!index.indexed || (block >= 0 && index.address.block != block)) continue;
      block = index.address.block;
      const int ply = 1 + placed;
      tables.position(ply) = p;
      GenerateSuccessors(tables, ply, side);
      if (tables.kvs(ply) == 0) continue;
      sides.push_back(side);
      ++placed;
    }
    if (placed > 0) return placed;
  }
  return 0;
}

// The processor time of this thread in seconds: the figure is the probes'
// speed on one core, whatever else the machine is doing meanwhile.
double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Positions of random classes of at most `max_pieces` pieces: their
// blocks lie all over the files, as in a search. They stand on every
// other ply, since a probe with the distance file makes its moves on the
// ply above its own.
int PlaceRandomPositions(EndgameFiles& db, WorkerTables& tables, std::vector<int>& sides, int wanted,
                         int max_pieces) {
  const ClassTable& classes = db.classes();
  std::vector<PieceCounts> present;
  for (int key = 0; key < kClassKeys8; ++key) {
    const PieceCounts counts = CountsOfClassKey8(key);
    if (classes[key] >= 0 && IsStoredClass8(counts) && counts.total() <= max_pieces) present.push_back(counts);
  }
  if (present.empty()) return 0;
  std::mt19937 random(2);
  int placed = 0;
  for (int attempt = 0; attempt < 100 * wanted && placed < wanted; ++attempt) {
    const PieceCounts counts = present[random() % present.size()];
    const Position p = RandomPlacement(counts, random);
    const int side = attempt % 2 == 0 ? kWhite : kBlack;
    const int ply = 1 + kRandomPositionStride * placed;
    tables.position(ply) = p;
    GenerateSuccessors(tables, ply, side);
    if (tables.kvs(ply) == 0) continue;
    sides.push_back(side);
    ++placed;
  }
  return placed;
}

// Probes the positions at plies 1, 1 + stride, ... round and round as the
// search's node probe does, and prints the line of figures.
void MeasureProbes(const std::string& name, EndgameFiles& db, WorkerTables& tables, const std::vector<int>& sides,
                   long long probes, int stride) {
  const int positions = static_cast<int>(sides.size());
  long long answered = 0;
  const double begin = ThreadCpuSeconds();
  for (long long i = 0; i < probes; ++i) {
    const int at = static_cast<int>(i % positions);
    answered += ProbeEndgame(db, tables, 1 + stride * at, sides[static_cast<std::size_t>(at)]).found;
  }
  const double seconds = ThreadCpuSeconds() - begin;
  std::cout << name << " probes " << probes << " positions " << positions << " answered " << answered
            << " time_ms " << static_cast<long long>(seconds * 1000) << " probes_per_second "
            << static_cast<long long>(seconds > 0 ? static_cast<double>(probes) / seconds : 0) << std::endl;
}

// Three figures: probes whose block the flat buffer holds; then probes of
// random positions the distance file covers, first by the stored values
// alone, then by the path the search takes with the distance file (every
// move tried, each child's distance read).
int RunEgdbBench(Arguments& arguments) {
  const long long probes = arguments.TakeInteger("--probes", 20'000'000);
  std::unique_ptr<OpenFolder> open = Open(arguments);
  arguments.Positionals();
  EndgameFiles& db = *open->opening.databases;
  if (db.form != Base8Form::Flat) {
    std::cerr << "egdb bench needs a flat 8-piece file in the folder\n";
    return 1;
  }
  std::unique_ptr<DistanceFile> distance = std::move(db.distance);
  auto tables = WorkerTables::Create();
  std::vector<int> sides;
  if (PlaceBenchPositions(db, *tables, sides, 200) == 0) {
    std::cerr << "egdb bench: the flat file holds no class to probe\n";
    return 1;
  }
  MeasureProbes("flat cached", db, *tables, sides, probes, 1);

  const long long random_probes = std::max(1LL, probes / 10);
  sides.clear();
  const int limit = distance ? distance->limit() : kMaxPieces8;
  if (PlaceRandomPositions(db, *tables, sides, kRandomPositions, limit) == 0) return 0;
  MeasureProbes("value path", db, *tables, sides, random_probes, kRandomPositionStride);
  if (!distance) {
    std::cerr << "egdb bench: no distance file, no distance path\n";
    return 0;
  }
  db.distance = std::move(distance);
  MeasureProbes("distance path", db, *tables, sides, random_probes, kRandomPositionStride);
  return 0;
}

// Every class against the checksums beside the flat file, as the probes
// check a class at its first use; the wall time tells what the check
// costs, reading included.
int RunEgdbCheck(Arguments& arguments) {
  std::unique_ptr<OpenFolder> open = Open(arguments);
  arguments.Positionals();
  EndgameFiles& db = *open->opening.databases;
  if (db.form != Base8Form::Flat || !db.verification) {
    for (const UnusableEndgameFile& file : open->opening.unusable)
      std::cout << "unusable " << UnusableFileText(file) << '\n';
    std::cerr << "egdb check needs a flat 8-piece file with its checksum file\n";
    return 1;
  }
  const ClassTable classes = db.classes();
  int checked = 0, refused = 0;
  double slowest = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int key = 0; key < kClassKeys8; ++key) {
    if (classes[key] < 0 || !IsStoredClass8(CountsOfClassKey8(key))) continue;
    const auto class_start = std::chrono::steady_clock::now();
    const bool values = db.ValuesUsable(key);
    const bool distances = db.DistancesUsable(key);
    slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - class_start).count());
    ++checked;
    if (!values || !distances) ++refused;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << "checked classes " << checked << " refused " << refused << " time_ms "
            << static_cast<long long>(seconds * 1000) << " slowest_class_ms " << static_cast<long long>(slowest * 1000)
            << std::endl;
  // A file the opening could not use (empty, truncated, damaged) has no
  // class to refuse, yet the databases are not sound.
  for (const UnusableEndgameFile& file : open->opening.unusable) std::cout << "unusable " << UnusableFileText(file) << '\n';
  std::cout.flush();
  return refused > 0 || !open->opening.unusable.empty() ? 1 : 0;
}

}  // namespace

int RunEgdb(Arguments& arguments) {
  const std::optional<std::string> action = arguments.TakeFirstWord();
  if (!action) throw UsageError{"expected probe, info, bench, check, generate, plan, assemble or verify"};
  if (*action == "probe") return RunEgdbProbe(arguments);
  if (*action == "info") return RunEgdbInfo(arguments);
  if (*action == "bench") return RunEgdbBench(arguments);
  if (*action == "check") return RunEgdbCheck(arguments);
  if (*action == "generate") return RunEgdbGenerate(arguments);
  if (*action == "plan") return RunEgdbPlan(arguments);
  if (*action == "assemble") return RunEgdbAssemble(arguments);
  if (*action == "verify") return RunEgdbVerify(arguments);
  throw UsageError{"unknown egdb action " + *action};
}

}  // namespace velmora::cli
