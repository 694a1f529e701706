// Positions for tests, drawn as the board is seen from White's side:
// eight rows from row 8 down to row 1, files a..h left to right.
// On dark squares: '.' empty, 'w' white man, 'W' white king,
// 'b' black man, 'B' black king. Light squares are written as ' ' or '.'.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "rules/position.h"

namespace velmora::testing {

inline Position FromDiagram(std::string_view diagram) {
  Position position = Position::Empty();
  int row = 8;
  std::size_t begin = 0;
  while (begin < diagram.size() && row >= 1) {
    std::size_t end = diagram.find('\n', begin);
    if (end == std::string_view::npos) end = diagram.size();
    std::string_view line = diagram.substr(begin, end - begin);
    begin = end + 1;
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos) continue;  // blank line
    line.remove_prefix(first);
    // Only the dark squares carry meaning: files b, d, f, h on even rows
    // and a, c, e, g on odd rows.
    for (int place = 0; place < 4; ++place) {
      const std::size_t column = static_cast<std::size_t>(place * 2 + (row % 2 == 0 ? 1 : 0));
      const char c = column < line.size() ? line[column] : '.';
      const int square = (row - 1) * 4 + place + 1;
      switch (c) {
        case 'w': position[square] = kWhiteMan; break;
        case 'W': position[square] = kWhiteKing; break;
        case 'b': position[square] = kBlackMan; break;
        case 'B': position[square] = kBlackKing; break;
        case '.': case ' ': break;
        default: throw std::invalid_argument(std::string("bad diagram character ") + c);
      }
    }
    --row;
  }
  return position;
}

}  // namespace velmora::testing
