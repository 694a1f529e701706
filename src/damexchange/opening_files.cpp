// Reading the openings of a match.
#include "damexchange/opening_files.h"

#include <algorithm>
#include <random>
#include <sstream>

#include "records/notation.h"

namespace velmora::dxp {

namespace {

bool is_blank(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

// The value of a tag line `[Name "value"]`, when it is that tag.
bool tag_value(std::string_view line, std::string_view name, std::string& value) {
  const std::string opening = "[" + std::string(name) + " \"";
  if (!line.starts_with(opening)) return false;
  const std::size_t end = line.find('"', opening.size());
  if (end == std::string_view::npos) return false;
  value = std::string(line.substr(opening.size(), end - opening.size()));
  return true;
}

// The moves of a game's text: comments, variations, move numbers and the
// result left out.
std::string bare_moves(std::string_view text) {
  std::string moves;
  int comment = 0;
  int variation = 0;
  for (const char c : text) {
    if (c == '{') ++comment;
    if (c == '(' && comment == 0) ++variation;
    if (comment == 0 && variation == 0) moves += c;
    if (c == '}' && comment > 0) --comment;
    if (c == ')' && comment == 0 && variation > 0) --variation;
  }
  std::istringstream words(moves);
  std::string word;
  std::string kept;
  while (words >> word) {
    if (word == "*" || word == "1-0" || word == "0-1" || word == "1/2-1/2" || word == "2-0" || word == "0-2" ||
        word == "1-1")
      continue;
    // "12." or "12..." before a move, or glued to it ("12.22-18").
    const std::size_t dot = word.find_last_of('.');
    if (dot != std::string::npos) word = word.substr(dot + 1);
    if (!word.empty()) kept += word + ' ';
  }
  return kept;
}

// One PDN game: its FEN (empty for the start) and its moves.
struct PdnGame {
  std::string fen;
  std::string moves;
};

std::vector<PdnGame> split_pdn(std::string_view text) {
  std::vector<PdnGame> games;
  std::istringstream lines{std::string(text)};
  std::string line;
  bool in_tags = false;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("[")) {
      if (!in_tags) games.emplace_back();
      in_tags = true;
      std::string fen;
      if (tag_value(line, "FEN", fen)) games.back().fen = fen;
      continue;
    }
    in_tags = false;
    if (games.empty()) games.emplace_back();
    games.back().moves += line + '\n';
  }
  return games;
}

}  // namespace

OpeningsRead read_openings_text(std::string_view text) {
  OpeningsRead read;
  const bool pdn = text.find("\n[") != std::string_view::npos || text.starts_with("[");
  std::string error;
  if (pdn) {
    int number = 0;
    for (const PdnGame& game : split_pdn(text)) {
      ++number;
      Opening opening;
      const std::string moves = bare_moves(game.moves);
      if (!read_opening(game.fen, moves, opening, error)) {
        read.error = "game " + std::to_string(number) + ": " + error;
        return read;
      }
      read.openings.push_back(opening);
    }
  } else {
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (is_blank(line) || line[0] == '#') continue;
      Opening opening;
      if (!read_opening(line, opening, error)) {
        read.error = "line " + std::to_string(number) + ": " + error;
        return read;
      }
      read.openings.push_back(opening);
    }
  }
  if (read.openings.empty()) {
    read.error = "no opening in it";
    return read;
  }
  read.ok = true;
  return read;
}

void shuffle_openings(std::vector<Opening>& openings, std::uint64_t seed) {
  // The engine is fixed by the standard: a seed gives the same order everywhere.
  std::mt19937_64 generator(seed);
  for (std::size_t i = openings.size(); i > 1; --i) {
    const std::size_t j = static_cast<std::size_t>(generator() % i);
    std::swap(openings[i - 1], openings[j]);
  }
}

}  // namespace velmora::dxp
