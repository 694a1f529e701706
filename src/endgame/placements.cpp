// Enumerating and drawing placements of a class.
#include "endgame/placements.h"

#include <algorithm>

namespace velmora {
namespace {

// Turns piece counts into board positions by way of four groups, each holding a piece code, a
// count and a range of squares. ForEachPlacement fills the groups in turn by recursion on one
// shared position, while RandomPlacement draws squares from the same ranges. StoredClassesUpTo
// works apart from them and lists the piece counts that IsStoredClass8 accepts.
struct Group {
  std::int8_t code;
  int count;
  int lowest;
  int highest;
};

void PlaceGroups(Position& position, const std::vector<Group>& groups, std::size_t group, int placed, int from,
                 const std::function<void(const Position&)>& visit) {
  if (group == groups.size()) {
    visit(position);
    return;
  }
  const Group& g = groups[group];
  if (placed == g.count) {
    PlaceGroups(position, groups, group + 1, 0, 0, visit);
    return;
  }
  for (int s = std::max(from, g.lowest); s <= g.highest; ++s) {
    if (position[s] != kEmpty) continue;
    position[s] = g.code;
    // Going on from s + 1 keeps equal pieces in ascending order, so each set of squares comes up
    // once: two white men alone give 28 * 27 / 2 = 378 placements.
    PlaceGroups(position, groups, group, placed + 1, s + 1, visit);
    // The visitor sees this same board by reference, so it must copy a position it wants to keep.
    position[s] = kEmpty;
  }
}

std::vector<Group> GroupsOf(const PieceCounts& c) {
  return {{kWhiteMan, c.wm, 1, 28}, {kBlackMan, c.bm, 5, 32}, {kWhiteKing, c.wk, 1, 32}, {kBlackKing, c.bk, 1, 32}};
}

}  // namespace

void ForEachPlacement(const PieceCounts& counts, const std::function<void(const Position&)>& visit) {
  Position position = Position::Empty();
  PlaceGroups(position, GroupsOf(counts), 0, 0, 0, visit);
}

Position RandomPlacement(const PieceCounts& counts, std::mt19937& random) {
  Position position = Position::Empty();
  for (const Group& g : GroupsOf(counts)) {
    std::uniform_int_distribution<int> square(g.lowest, g.highest);
    for (int placed = 0; placed < g.count;) {
      const int s = square(random);
      // An occupied square is drawn again, so the loop ends only if the group's range has enough
      // free squares.
      if (position[s] != kEmpty) continue;
      position[s] = g.code;
      ++placed;
    }
  }
  return position;
}

std::vector<PieceCounts> StoredClassesUpTo(int max_pieces) {
  std::vector<PieceCounts> classes;
  for (int wm = 0; wm <= max_pieces; ++wm)
    for (int wk = 0; wm + wk <= max_pieces; ++wk)
      for (int bk = 0; wm + wk + bk <= max_pieces; ++bk)
        for (int bm = 0; wm + wk + bk + bm <= max_pieces; ++bm) {
          const PieceCounts c{wm, wk, bk, bm};
          if (IsStoredClass8(c)) classes.push_back(c);
        }
  return classes;
}

}  // namespace velmora
