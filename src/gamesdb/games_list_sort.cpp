// The sort states of the games list and the comb sort that orders it.
#include <variant>

#include "gamesdb/games_list.h"
#include "gamesdb/text_order.h"

namespace velmora {
namespace {

// One table serves both lookups: from a state number to its button, column and direction, and from
// a button and direction back to the number.
struct SortStateRow {
  int state;
  SortStateInfo info;
};

// The numbers follow no pattern that could be computed: descending is 0 for White but 5 for
// Result, where ascending is 4. Each state from 0 to 15 and each pair of button and direction must
// stand here exactly once, because both lookups take the first match.
constexpr std::array<SortStateRow, 16> kSortStates{{
    {0, {SortButton::White, 1, true}},   {2, {SortButton::White, 1, false}},
    {1, {SortButton::Black, 2, true}},   {3, {SortButton::Black, 2, false}},
    {5, {SortButton::Result, 3, true}},  {4, {SortButton::Result, 3, false}},
    {8, {SortButton::Moves, 4, true}},   {9, {SortButton::Moves, 4, false}},
    {11, {SortButton::Event, 5, true}},  {10, {SortButton::Event, 5, false}},
    {12, {SortButton::Site, 6, true}},   {13, {SortButton::Site, 6, false}},
    {15, {SortButton::Date, 7, true}},   {14, {SortButton::Date, 7, false}},
    {6, {SortButton::List, 8, true}},    {7, {SortButton::List, 8, false}},
}};

int state_of(SortButton button, bool descending) {
  for (const SortStateRow& row : kSortStates)
    if (row.info.button == button && row.info.descending == descending) return row.state;
  return kUnsorted;
}

// What a row is compared by: its moves count, or the lower-case text of
// the column.
using SortKey = std::variant<int, std::string>;

// Moves stay a number so that 9 sorts below 10; as text, "10" would come first. The column is
// fixed during one sort, so all its keys hold the same variant alternative and compare by value.
SortKey sort_key(const GamesDb& db, const ListedGame& listed, int column, bool transliterate) {
  if (column == 4) return moves_column_value(db, listed);
  return lower_case_text(list_cell(db, listed, column, transliterate));
}

}  // namespace

// On false, `info` is left as the caller passed it.
bool sort_state_info(int state, SortStateInfo& info) {
  for (const SortStateRow& row : kSortStates) {
    if (row.state != state) continue;
    info = row.info;
    return true;
  }
  return false;
}

// A button that is not the current one starts descending, and the current one flips its direction.
// From state 0 (White descending), White gives 2 and Black gives 1.
int next_sort_state(int current, SortButton button) {
  SortStateInfo info{};
  if (sort_state_info(current, info) && info.button == button) return state_of(button, !info.descending);
  return state_of(button, true);
}

CaptionStyle caption_style(SortButton button, int state) {
  SortStateInfo info{};
  if (!sort_state_info(state, info) || info.button != button) return CaptionStyle::Plain;
  return info.descending ? CaptionStyle::Bold : CaptionStyle::Italic;
}

// The gap starts at the count and shrinks by 10/13 each pass (9 and 10
// become 11); passes go on until a pass with gap 1 exchanges nothing.
void comb_sort(std::size_t count, const std::function<bool(std::size_t, std::size_t)>& out_of_order,
               const std::function<void(std::size_t, std::size_t)>& exchange) {
  std::size_t gap = count;
  for (;;) {
    // Integer division: a count of 20 gives the gaps 15, 11, 8, 6, 4, 3, 2, 1.
    gap = gap * 10 / 13;
    // From gap 1 the division gives 0, which would compare rows with themselves and never meet the
    // end condition.
    if (gap < 1) gap = 1;
    if (gap == 9 || gap == 10) gap = 11;
    bool exchanged = false;
    // Adding the gap to `i`, not subtracting it from the unsigned count, keeps a count of 0 from
    // wrapping round.
    for (std::size_t i = 0; i + gap < count; ++i) {
      // The test must be false for equal entries, or the gap 1 passes would exchange them for
      // ever.
      if (!out_of_order(i, i + gap)) continue;
      exchange(i, i + gap);
      exchanged = true;
    }
    if (gap == 1 && !exchanged) return;
  }
}

void sort_games_list(const GamesDb& db, GamesList& list, int state, bool transliterate) {
  SortStateInfo info{};
  if (!sort_state_info(state, info)) return;
  std::vector<SortKey> keys;
  keys.reserve(list.rows.size());
  // Keys are built once per row, so comparisons do not rebuild the cell text.
  for (const ListedGame& listed : list.rows) keys.push_back(sort_key(db, listed, info.column, transliterate));
  const auto out_of_order = [&](std::size_t i, std::size_t j) {
    return info.descending ? keys[i] < keys[j] : keys[j] < keys[i];
  };
  const auto exchange = [&](std::size_t i, std::size_t j) {
    // Key and row move together; index i must mean the same game in both vectors.
    std::swap(keys[i], keys[j]);
    std::swap(list.rows[i], list.rows[j]);
  };
  comb_sort(list.rows.size(), out_of_order, exchange);
}

}  // namespace velmora
