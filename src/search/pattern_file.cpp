// Reading the pattern file of the evaluation.
#include "search/pattern_file.h"

#include <charconv>
#include <fstream>

namespace velmora {
namespace {

// Eight fields of two characters make 16 per line: field 0 is the square count, 1 to 3 the
// squares, 4 to 6 the piece codes and 7 the extra value.
constexpr int kFieldCount = 8;
constexpr int kFieldWidth = 2;

// A field of two characters: blanks around a signed number.
std::optional<int> ParseField(std::string_view field) {
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  // An all-blank field is an error rather than zero, so a two-square pattern must still have
  // numbers in its unused third square and code.
  if (field.empty()) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  // The number must fill the whole trimmed field: "3x" parses as 3 but stops before the end and is
  // rejected.
  if (error != std::errc() || end != field.data() + field.size()) return std::nullopt;
  return value;
}

// Lists the squares that require `code`, in pattern order. When none match, the result is just
// ";".
std::string SquareList(const Pattern& pattern, int code) {
  std::string list;
  for (int i = 0; i < pattern.square_count; ++i) {
    if (pattern.codes[i] != code) continue;
    if (!list.empty()) list += ' ';
    list += std::to_string(pattern.squares[i]);
  }
  return list + ";";
}

// " i=3белые- 9 13; черные- 18; пусто- ;": which squares want a white
// man, a black man, or nothing.
std::string DescribePattern(int line_number, const Pattern& pattern) {
  return " i=" + std::to_string(line_number) + "белые- " + SquareList(pattern, kWhiteMan) + " черные- " +
         SquareList(pattern, kBlackMan) + " пусто- " + SquareList(pattern, kEmpty);
}

bool IsBlankOrComment(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  return first == std::string_view::npos || line[first] == '#';
}

}  // namespace

std::string PatternFileName(Variant variant) {
  return std::string("Velmora_AI") + (variant == Variant::GiveAway ? "_p" : "") + ".vdb";
}

std::optional<Pattern> ParsePatternLine(std::string_view line, std::string& error) {
  // Lines with CR LF endings can keep their CR after getline, so it is dropped before the length
  // is checked.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // Only a minimum is required. Characters after the sixteenth are never read, so a line may end
  // in free text.
  if (line.size() < static_cast<std::size_t>(kFieldCount * kFieldWidth)) {
    error = "a line holds eight fields of two characters";
    return std::nullopt;
  }
  std::array<int, kFieldCount> fields{};
  for (int i = 0; i < kFieldCount; ++i) {
    // Fields are cut by position, not by separators: characters 0 and 1 form field 0, and 14 and
    // 15 form field 7. The error text counts them from 1.
    const std::optional<int> value = ParseField(line.substr(static_cast<std::size_t>(i * kFieldWidth), kFieldWidth));
    if (!value) {
      error = "field " + std::to_string(i + 1) + " is not a number";
      return std::nullopt;
    }
    fields[i] = *value;
  }
  Pattern pattern;
  pattern.square_count = fields[0];
  // Checked before the loop below, which uses the count to index arrays of three.
  if (pattern.square_count != 2 && pattern.square_count != 3) {
    error = "a pattern has 2 or 3 squares, not " + std::to_string(fields[0]);
    return std::nullopt;
  }
  // Only the squares in use are copied and range-checked. For a two-square pattern the third
  // square and code must be numeric, but they are then dropped and stay 0.
  for (int i = 0; i < pattern.square_count; ++i) {
    pattern.squares[i] = fields[1 + i];
    pattern.codes[i] = fields[4 + i];
    if (pattern.squares[i] < 1 || pattern.squares[i] > kSquareCount) {
      error = "square " + std::to_string(pattern.squares[i]) + " is off the board";
      return std::nullopt;
    }
    if (pattern.codes[i] < kBlackKing || pattern.codes[i] > kWhiteKing) {
      error = "piece code " + std::to_string(pattern.codes[i]) + " is not a piece";
      return std::nullopt;
    }
  }
  pattern.extra = fields[7];
  return pattern;
}

// Reads line by line and keeps whatever is valid, so one bad line costs only itself. Patterns are
// stored without gaps in file order, and `count` tells how many entries are filled.
PatternSet LoadPatterns(const std::filesystem::path& folder, Variant variant, ProtocolSink& protocol) {
  PatternSet set;
  const std::string name = PatternFileName(variant);
  std::ifstream file(folder / name);
  if (!file) return set;
  std::string line;
  // Blank and comment lines are counted too, so the numbers in the protocol match the lines of the
  // file.
  for (int line_number = 1; std::getline(file, line); ++line_number) {
    if (IsBlankOrComment(line)) continue;
    // Tested after blanks and comments are skipped, so a full set followed only by those gives no
    // message. The next other line, well formed or not, ends the reading.
    if (set.count == kMaxPatterns) {
      protocol.WriteLine(" " + name + ": only the first " + std::to_string(kMaxPatterns) +
                         " patterns are used, the rest is ignored from line " + std::to_string(line_number));
      break;
    }
    std::string error;
    const std::optional<Pattern> pattern = ParsePatternLine(line, error);
    if (!pattern) {
      protocol.WriteLine(" ERROR " + name + " line " + std::to_string(line_number) + " skipped: " + error);
      continue;
    }
    set.patterns[set.count++] = *pattern;
    protocol.WriteLine(DescribePattern(line_number, *pattern));
  }
  return set;
}

}  // namespace velmora
