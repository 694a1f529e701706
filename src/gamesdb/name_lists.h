// The names of the stored games as the browser's filter page and
// statistics pages show them: the players and events lists (the filter
// page) and the per-name counts of results (the statistics pages).
#pragma once

#include <string>
#include <vector>

#include "gamesdb/games_db.h"
#include "shell/interface_texts.h"

namespace velmora {

class ProtocolSink;

inline constexpr int kMostPlayers = 50000;
inline constexpr int kMostEvents = 15000;

// One list of the filter page, sorted ascending in lower case.
struct NameList {
  std::vector<std::string> names;
  bool stale = true;  // must be rebuilt before it is shown
};

// build_players_list / build_events_list: the distinct names (exact
// comparison) of the games not marked deleted. False, with the protocol
// line written, when there are more names than the list holds: the
// program then shuts down.
bool build_players_list(const GamesDb& db, NameList& list, ProtocolSink& protocol);
bool build_events_list(const GamesDb& db, NameList& list, ProtocolSink& protocol);

// The sort images of the filter page (and the order of a rebuilt list):
// the comb sort on lower-case names.
void sort_name_list(NameList& list, bool ascending);

// The headers: "      Players (n)" and "      Events (n)".
std::string players_list_header(const NameList& list, const InterfaceTexts& texts);
std::string events_list_header(const NameList& list, const InterfaceTexts& texts);

// --- Statistics pages --------------------------------------------------------
enum class NameField { White, Black, Event, Date, Site };

struct NameStatisticsRow {
  std::string value;
  int total = 0;
  int white_wins = 0;  // " 1-0"
  int black_wins = 0;  // " 0-1"
  int draws = 0;       // " 1/2-1/2"
};

// name_statistics: over all games, deleted ones included, the distinct
// values of the field (letter case ignored, shown as first written) in
// ascending order, each with its counts of games and results.
std::vector<NameStatisticsRow> name_statistics(const GamesDb& db, NameField field);
// The page's label: "Total:" and the number of distinct values.
std::string name_statistics_label(const std::vector<NameStatisticsRow>& rows, const InterfaceTexts& texts);

}  // namespace velmora
