// The open endgame database files of one program run, with their caches,
// the switches the probes obey and the counters. The opening creates it;
// every probe takes it by reference.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "endgame/class_checksums.h"
#include "endgame/database16.h"
#include "endgame/distance_file.h"
#include "endgame/flat_base.h"
#include "endgame/packed_base.h"
#include "endgame/plain_base.h"
#include "rules/worker_tables.h"
#include "shell/protocol_sink.h"

namespace velmora {

enum class Base8Form { None, Flat, Packed, Plain };

struct EndgameCounters {
  std::uint64_t flat_hits = 0;         // kol_povt_block_8: probes that found their block in the flat buffer
  std::uint64_t hits16 = 0;            // kol_povt_block_16
  std::uint64_t probes8 = 0;           // kol_poisk_end8
  std::uint64_t probes16 = 0;          // kol_poisk_end16
  std::uint64_t unknown16 = 0;         // 16 probes that found the digit "unknown"
  std::uint64_t distance_cleared = 0;  // capture resolutions cleared between plies 96 and 109
  std::vector<std::uint64_t> class_probes8 = std::vector<std::uint64_t>(kClassKeys8);
  std::vector<std::uint64_t> class_probes16 = std::vector<std::uint64_t>(kHeaderWords16);
};

struct EndgameFiles;

// The endgame move choice that `poisk_end8` hands a refined result to:
// given the database value v (-1, 0, +1, absolute) of the position at
// `ply`, the move to play and its score.
class EndgameMoveChoice {
 public:
  struct Choice {
    int score = 0;
    int from = 0;
    int to = -1;
  };
  virtual ~EndgameMoveChoice() = default;
  virtual Choice Choose(EndgameFiles& databases, WorkerTables& tables, int ply, int side, int value) = 0;
};

// The signature the packed file's correction table is keyed by: the
// evaluation's piece-square sum of the position.
using SignatureSource = std::function<int(const Position&)>;

struct EndgameFiles {
  EndgameFiles(ProtocolSink& protocol_sink, bool giveaway_game)
      : protocol(protocol_sink), giveaway(giveaway_game) {
    no_classes.fill(-1);
  }

  ProtocolSink& protocol;
  // The game variant the files were chosen for, once, at the opening.
  const bool giveaway;

  // `EndgamesDB`: the user's switch; every probe answers nothing while off.
  bool endgames_db = true;
  // Set while the program closes: the "16" probe answers nothing.
  bool closing = false;
  // Set while a game analysis runs: the 8-piece probe does not refine.
  bool game_analysis = false;
  // Extension points: the endgame move choice and the signature source.
  EndgameMoveChoice* move_choice = nullptr;
  SignatureSource signature;

  // The 8-piece base: at most one form is open.
  Base8Form form = Base8Form::None;
  int db_end_version = 0;
  std::int64_t total_positions = 0;
  std::unique_ptr<FlatBase> flat;
  std::unique_ptr<PackedBase> packed;
  std::unique_ptr<PlainBase> plain;
  std::unique_ptr<DistanceFile> distance;
  std::unique_ptr<Database16> database16;

  // The class checksums of the flat file, when its companion file was
  // there (files without one are read unchecked).
  std::unique_ptr<ClassVerification> verification;

  EndgameCounters counters;

  // Whether the value (distance) bytes of a class may be read. A class is
  // checked against its checksum at its first probe; a mismatch is logged
  // and the class is not used again: its values are left out of the
  // class table, so that every probe and scope test finds it absent.
  bool ValuesUsable(int class_key);
  bool DistancesUsable(int class_key);

  bool base8_present() const { return form != Base8Form::None; }
  // The open 8-piece file's class table; every class absent without one.
  const ClassTable& classes() const;
  // use16: the "16" database is open and of a version the search may probe.
  bool use16() const { return database16 != nullptr && database16->usable(); }
  int distance_limit() const { return distance ? distance->limit() : 0; }

  // A read showed a file to be broken: log it and stop using the file, as
  // if it had never been there.
  void DropBase8(std::string_view detail);
  void DropDistance(std::string_view detail);
  void DropDatabase16(std::string_view detail);

 private:
  bool ClassMatches(int class_key, bool distances);

  ClassTable no_classes{};
};

// The shut-down line of the endgame counters.
std::string EndgameStatisticsLine(const EndgameFiles& databases);

// The counters a long analysis writes after every iteration: the 8-piece
// probes and flat-buffer hits, the "16" probes, hits and unknown answers,
// then the hit shares of both buffers, "probes8;hits8;probes16;hits16;unknown16[h8%|h16%]".
// Empty while neither database is open.
std::string EndgameIterationStatistics(const EndgameFiles& databases);

}  // namespace velmora
