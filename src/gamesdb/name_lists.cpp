/*
 * Builds the sorted lists of distinct players and events, and counts results per distinct value of
 * a chosen game field. The two lists share one builder, which walks the games, collects names
 * through a set and then sorts; a lambda tells it which fields of a game to take. The lists tell
 * names apart by exact spelling and skip deleted games, while the statistics fold letter case and
 * count every game.
 */
#include "gamesdb/name_lists.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "gamesdb/games_list.h"
#include "gamesdb/text_order.h"
#include "shell/protocol_sink.h"

namespace velmora {
namespace {

constexpr int kPlayersText = BaseOf(1845);  // "Players"
constexpr int kEventsText = BaseOf(1345);   // "Events"
constexpr int kTotalText = BaseOf(765);     // "Total"

// Appends `name` unless it is there already; false when the list is full.
bool add_distinct(NameList& list, std::unordered_set<std::string>& seen, const std::string& name, int most) {
  // The repeat test comes before the size test, so a list that is exactly full still accepts games
  // whose names it already has.
  if (seen.contains(name)) return true;
  if (static_cast<int>(list.names.size()) >= most) return false;
  seen.insert(name);
  list.names.push_back(name);
  return true;
}

// `names_of_game` returns pointers to strings inside the game entry, so a name is copied only when
// it is new. On false the list is left partly filled and unsorted, with `stale` unchanged.
template <class NamesOfGame>
bool build_list(const GamesDb& db, NameList& list, int most, const NamesOfGame& names_of_game) {
  list.names.clear();
  std::unordered_set<std::string> seen;
  for (int number = 1; number <= db.games_count(); ++number) {
    const GameEntry& game = db.game(number);
    if (game.deleted != 0) continue;
    for (const std::string* name : names_of_game(game))
      if (!add_distinct(list, seen, *name, most)) return false;
  }
  sort_name_list(list, true);
  list.stale = false;
  return true;
}

std::string header(std::string_view title, const NameList& list) {
  return "      " + std::string(title) + " (" + std::to_string(list.names.size()) + ")";
}

const std::string& field_of(const GameEntry& game, NameField field) {
  switch (field) {
    case NameField::White: return game.white;
    case NameField::Black: return game.black;
    case NameField::Event: return game.event;
    case NameField::Date: return game.date;
    case NameField::Site: return game.site;
  }
  // Reached only by a value outside the enumeration; it keeps the function from ending without a
  // result.
  return game.white;
}

}  // namespace

bool build_players_list(const GamesDb& db, NameList& list, ProtocolSink& protocol) {
  const bool ok = build_list(db, list, kMostPlayers, [](const GameEntry& game) {
    return std::array<const std::string*, 2>{&game.white, &game.black};
  });
  if (!ok) protocol.WriteLine(" ERROR-1588SP IN SORT_PLAYERS");
  return ok;
}

bool build_events_list(const GamesDb& db, NameList& list, ProtocolSink& protocol) {
  const bool ok = build_list(db, list, kMostEvents, [](const GameEntry& game) {
    return std::array<const std::string*, 1>{&game.event};
  });
  if (!ok) protocol.WriteLine(" ERROR-1589SP IN SORT_EVENTS");
  return ok;
}

// Names that differ only in letter case have equal keys: "Open" and "OPEN" end up side by side,
// but their order between themselves is not fixed.
void sort_name_list(NameList& list, bool ascending) {
  std::vector<std::string> keys;
  keys.reserve(list.names.size());
  for (const std::string& name : list.names) keys.push_back(lower_case_text(name));
  comb_sort(
      keys.size(), [&](std::size_t i, std::size_t j) { return ascending ? keys[j] < keys[i] : keys[i] < keys[j]; },
      [&](std::size_t i, std::size_t j) {
        // The keys must follow their names, or later comparisons would judge the wrong entry.
        std::swap(keys[i], keys[j]);
        std::swap(list.names[i], list.names[j]);
      });
}

std::string players_list_header(const NameList& list, const InterfaceTexts& texts) {
  return header(texts.Text(kPlayersText), list);
}

std::string events_list_header(const NameList& list, const InterfaceTexts& texts) {
  return header(texts.Text(kEventsText), list);
}

std::vector<NameStatisticsRow> name_statistics(const GamesDb& db, NameField field) {
  std::map<std::string, NameStatisticsRow> by_value;  // keyed by the lower-case value
  for (int number = 1; number <= db.games_count(); ++number) {
    const GameEntry& game = db.game(number);
    const std::string& value = field_of(game, field);
    // The map's order on the lower-case key gives the ascending order of the result. A new key
    // gets a row of zero counts, and `added` is true only then, so the spelling shown is that of
    // the lowest-numbered game.
    auto [place, added] = by_value.try_emplace(lower_case_text(value));
    NameStatisticsRow& row = place->second;
    if (added) row.value = value;
    ++row.total;
    // A comparison adds 1 or 0. A game with any other result raises only `total`, so the three
    // result counts may sum to less than it.
    row.white_wins += game.result == GameResult::WhiteWon;
    row.black_wins += game.result == GameResult::BlackWon;
    row.draws += game.result == GameResult::Draw;
  }
  std::vector<NameStatisticsRow> rows;
  rows.reserve(by_value.size());
  for (auto& [key, row] : by_value) rows.push_back(std::move(row));
  return rows;
}

std::string name_statistics_label(const std::vector<NameStatisticsRow>& rows, const InterfaceTexts& texts) {
  return std::string(texts.Text(kTotalText)) + ":" + std::to_string(rows.size());
}

}  // namespace velmora
