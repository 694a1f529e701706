// Reading back the games of a match.
#include "damexchange/match_record.h"

#include <sstream>

namespace velmora::dxp {

namespace {

bool tag(const std::string& line, std::string_view name, std::string& value) {
  const std::string opening = "[" + std::string(name) + " \"";
  if (!line.starts_with(opening)) return false;
  const std::size_t end = line.find('"', opening.size());
  if (end == std::string::npos) return false;
  value = line.substr(opening.size(), end - opening.size());
  return true;
}

RefereeResult result_of_token(const std::string& token) {
  if (token == "1-0" || token == "2-0") return RefereeResult::WhiteWins;
  if (token == "0-1" || token == "0-2") return RefereeResult::BlackWins;
  if (token == "1/2-1/2" || token == "1-1") return RefereeResult::Draw;
  return RefereeResult::Unproven;
}

}  // namespace

MatchRecord read_match_record(std::string_view pdn) {
  MatchRecord record;
  std::istringstream lines{std::string(pdn)};
  std::string line, value;
  bool in_tags = false;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.starts_with("[")) {
      in_tags = false;
      continue;
    }
    if (!in_tags) record.games.emplace_back();
    in_tags = true;
    RecordedGame& game = record.games.back();
    if (tag(line, "Round", value)) game.round = std::atoi(value.c_str());
    if (tag(line, "White", value)) game.white = value;
    if (tag(line, "Black", value)) game.black = value;
    if (tag(line, "Result", value)) game.result = result_of_token(value);
    if (tag(line, kSeedTag, value) && !value.empty() && value.size() <= 19 && value.find_first_not_of("0123456789") == std::string::npos)
      record.seed = std::stoull(value);
  }
  return record;
}

}  // namespace velmora::dxp
