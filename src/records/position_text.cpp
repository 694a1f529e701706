// Reading the FEN-style position text of game files and the command line.
#include <cctype>
#include <string>
#include <vector>

#include "records/notation.h"
#include "rules/geometry.h"

namespace velmora {
namespace {

// Drops whitespace anywhere as well as lowering the case: "W: W21, K22" becomes "w:w21,k22", so
// the parsing below needs no handling of blanks. Error messages quote this reduced form.
std::string Lowered(std::string_view text) {
  std::string lowered;
  lowered.reserve(text.size());
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    lowered += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return lowered;
}

// The parts are views into `text`, which must outlive them. Empty parts are kept ("1,,2" gives
// "1", "" and "2"), and at least one part is returned, which is why ReadAll can look at
// sections[0] without a size check.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t begin = 0;
  while (true) {
    const std::size_t at = text.find(separator, begin);
    parts.push_back(text.substr(begin, at == std::string_view::npos ? std::string_view::npos : at - begin));
    if (at == std::string_view::npos) return parts;
    begin = at + 1;
  }
}

// A square written as a number 1..32 or as an algebraic name; 0 when it is neither.
int ParseSquare(std::string_view token) {
  // The limit of two characters also keeps the number built below at 99 or less.
  if (token.empty() || token.size() > 2) return 0;
  if (std::isalpha(static_cast<unsigned char>(token[0]))) {
    return token.size() == 2 && std::isdigit(static_cast<unsigned char>(token[1])) ? square_from_text(token) : 0;
  }
  int number = 0;
  for (char c : token) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
    number = number * 10 + (c - '0');
  }
  return square_from_number(number);
}

// Looks at the first character only; ParseSquare does the full check. It keeps algebraic names
// such as "a1" out of ranges, which run by square number.
bool IsNumber(std::string_view token) {
  return !token.empty() && std::isdigit(static_cast<unsigned char>(token[0]));
}

// Good for one text: the board, the seen flags and the error build up in the members and are not
// reset, so fen_to_position makes a new reader for each call. The first step to fail records its
// reason through Fail, and the false it returns ends the parse.
class FenReader {
 public:
  FenResult Read(std::string_view raw) {
    FenResult result;
    if (ReadAll(Lowered(raw))) {
      result.ok = true;
      result.position = position_;
      result.side = side_;
    } else {
      result.error = error_;
    }
    return result;
  }

 private:
  // The sections are views into this function's own copy, so the final full stop has to go before
  // the split. "w:w21,k22:b1-12." splits into "w", "w21,k22" and "b1-12".
  bool ReadAll(std::string text) {
    if (!text.empty() && text.back() == '.') text.pop_back();
    if (text.empty()) return Fail("empty position text");
    const std::vector<std::string_view> sections = Split(text, ':');
    if (sections[0] == "w") {
      side_ = kWhite;
    } else if (sections[0] == "b") {
      side_ = kBlack;
    } else {
      return Fail("the text must begin with W or B for the side to move");
    }
    if (sections.size() < 2) return Fail("no piece sections after the side to move");
    for (std::size_t i = 1; i < sections.size(); ++i)
      if (!ReadSection(sections[i])) return false;
    // Comes last because the piece counts are complete only after the final section.
    if (const std::optional<std::string> problem = position_problem(position_)) return Fail(*problem);
    return true;
  }

  bool Fail(std::string reason) {
    error_ = std::move(reason);
    return false;
  }

  bool ReadSection(std::string_view section) {
    if (section.empty()) return Fail("an empty section");
    int owner = 0;
    if (section[0] == 'w') owner = kWhite;
    if (section[0] == 'b') owner = kBlack;
    if (owner == 0) return Fail("a section must begin with W or B: \"" + std::string(section) + "\"");
    bool& seen = owner == kWhite ? seen_white_ : seen_black_;
    if (seen) return Fail("a side's section appears twice");
    seen = true;
    const std::string_view list = section.substr(1);
    if (list.empty()) return true;  // a side without pieces
    for (std::string_view token : Split(list, ','))
      if (!ReadToken(token, owner)) return false;
    return true;
  }

  bool ReadToken(std::string_view token, int owner) {
    if (token.empty()) return Fail("an empty square in a piece list");
    // 'k' cannot begin a square name, since the files end at h. Before a range it applies to the
    // whole range: "k1-3" gives three kings.
    const bool king = token[0] == 'k';
    if (king) token.remove_prefix(1);
    const std::size_t dash = token.find('-');
    if (dash == std::string_view::npos) {
      const int square = ParseSquare(token);
      if (square == 0) return Fail("not a square: \"" + std::string(token) + "\"");
      return Place(square, owner, king);
    }
    // A PDN range of square numbers, e.g. 1-12.
    const std::string_view low = token.substr(0, dash);
    const std::string_view high = token.substr(dash + 1);
    if (!IsNumber(low) || !IsNumber(high) || ParseSquare(low) == 0 || ParseSquare(high) == 0 ||
        square_number(ParseSquare(low)) > square_number(ParseSquare(high)))
      return Fail("not a range of squares: \"" + std::string(token) + "\"");
    // Walks the square numbers and converts each one, so the range does not depend on board
    // indexes running in the same order.
    for (int n = square_number(ParseSquare(low)); n <= square_number(ParseSquare(high)); ++n)
      if (!Place(square_from_number(n), owner, king)) return false;
    return true;
  }

  bool Place(int square, int owner, bool king) {
    // Catches an overlap within a list, such as "1-5,3", and between the two sides, since both
    // fill the same board.
    if (position_[square] != kEmpty) return Fail("square " + std::to_string(square_number(square)) + " is given twice");
    position_[square] = static_cast<std::int8_t>(king ? KingCode(owner) : ManCode(owner));
    return true;
  }

  Position position_ = Position::Empty();
  int side_ = kWhite;
  bool seen_white_ = false;
  bool seen_black_ = false;
  std::string error_;
};

}  // namespace

FenResult fen_to_position(std::string_view text) { return FenReader().Read(text); }

// Returns the first problem found, or nothing when the board passes: White's count, then Black's,
// then the squares in index order.
std::optional<std::string> position_problem(const Position& position) {
  for (const int side : {kWhite, kBlack}) {
    const int pieces = position.CountPieces(side);
    if (pieces > kMostPiecesOfASide)
      return std::string(side == kWhite ? "White" : "Black") + " has " + std::to_string(pieces) +
             " pieces, more than the 12 a side starts with";
  }
  for (int s = 1; s <= kSquareCount; ++s) {
    // PromotionCode giving the king's code is what marks `s` as a crowning square for that side.
    const bool white_man_crowned = position[s] == kWhiteMan && PromotionCode(kWhite, s) == kWhiteKing;
    const bool black_man_crowned = position[s] == kBlackMan && PromotionCode(kBlack, s) == kBlackKing;
    if (white_man_crowned || black_man_crowned)
      return std::string(white_man_crowned ? "a white" : "a black") + " man on its crowning row (square " +
             std::to_string(square_number(s)) + ")";
  }
  return std::nullopt;
}

}  // namespace velmora
