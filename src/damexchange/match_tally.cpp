// The plan and the score of a match.
#include "damexchange/match_tally.h"

#include <algorithm>
#include <cstdio>

namespace velmora::dxp {

namespace {

double white_points(RefereeResult result) {
  return result == RefereeResult::WhiteWins ? 1 : result == RefereeResult::Draw ? 0.5 : 0;
}
double black_points(RefereeResult result) {
  return result == RefereeResult::BlackWins ? 1 : result == RefereeResult::Draw ? 0.5 : 0;
}

std::string formatted(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string padded(const std::string& text, std::size_t width, bool left) {
  if (text.size() >= width) return text;
  const std::string blanks(width - text.size(), ' ');
  return left ? text + blanks : blanks + text;
}

}  // namespace

std::vector<std::pair<int, int>> match_pairings(int engines, bool gauntlet) {
  std::vector<std::pair<int, int>> pairings;
  for (int i = 0; i < engines; ++i)
    for (int j = i + 1; j < engines; ++j)
      if (!gauntlet || i == 0) pairings.emplace_back(i, j);
  return pairings;
}

MatchTally::MatchTally(MatchPlan plan)
    : plan_(std::move(plan)), pairings_(match_pairings(static_cast<int>(plan_.names.size()), plan_.gauntlet)) {
  scores_.resize(pairings_.size());
  // Pair after pair of games, every pairing in turn: a match cut short
  // leaves the pairings even and every pair played with both colours.
  for (long long k = 0; k < plan_.games_per_pairing / 2; ++k)
    for (std::size_t p = 0; p < pairings_.size(); ++p)
      for (int colour = 0; colour < 2; ++colour) {
        ScheduledGame game;
        game.number = static_cast<int>(schedule_.size());
        game.pairing = static_cast<int>(p);
        game.white = colour == 0 ? pairings_[p].first : pairings_[p].second;
        game.black = colour == 0 ? pairings_[p].second : pairings_[p].first;
        game.opening = static_cast<int>(k % std::max(1, plan_.openings));
        schedule_.push_back(game);
      }
  taken_.assign(schedule_.size(), false);
}

bool MatchTally::Resume(const MatchRecord& record, std::string& error) {
  for (const RecordedGame& recorded : record.games) {
    const int number = recorded.round - 1;
    if (number < 0 || number >= total_games()) continue;
    const ScheduledGame& game = schedule_[static_cast<std::size_t>(number)];
    if (recorded.white != name(game.white) || recorded.black != name(game.black)) {
      error = "round " + std::to_string(recorded.round) + " of the file is " + recorded.white + " - " + recorded.black +
              ", not a game of this match";
      return false;
    }
    if (recorded.result == RefereeResult::Unproven || taken_[static_cast<std::size_t>(number)]) continue;
    taken_[static_cast<std::size_t>(number)] = true;
    ++resumed_;
    Count(game, recorded.result);
  }
  return true;
}

const ScheduledGame* MatchTally::TakeGame() {
  if (cut_short_) return nullptr;
  for (std::size_t n = 0; n < schedule_.size(); ++n) {
    // Games 2k and 2k + 1 are a pair: the same opening, colours swapped.
    if (taken_[n] || (sprt_decided_ && !taken_[n ^ 1])) continue;
    taken_[n] = true;
    return &schedule_[n];
  }
  return nullptr;
}

void MatchTally::Count(const ScheduledGame& game, RefereeResult result) {
  if (result == RefereeResult::Unproven) return;
  PairingScore& score = scores_[static_cast<std::size_t>(game.pairing)];
  const bool first_is_white = pairings_[static_cast<std::size_t>(game.pairing)].first == game.white;
  const double first = first_is_white ? white_points(result) : black_points(result);
  score.games.Add(first);
  points_[game.white] += white_points(result);
  points_[game.black] += black_points(result);
  ++played_[game.white];
  ++played_[game.black];
  cross_[{game.white, game.black}] += white_points(result);
  cross_[{game.black, game.white}] += black_points(result);
  const int pair = game.number / 2;
  if (const auto other = score.first_of_pair.find(pair); other != score.first_of_pair.end()) {
    score.pairs.Add(other->second, first);
    score.first_of_pair.erase(other);
  } else {
    score.first_of_pair[pair] = first;
  }
  if (plan_.sprt && !sprt_decided_)
    sprt_decided_ = sprt(scores_[0].pairs, plan_.sprt->first, plan_.sprt->second).verdict != SprtVerdict::Continue;
}

std::string MatchTally::ProgressLine(const ScheduledGame& game, RefereeResult result, const std::string& how) const {
  const MatchScore& score = scores_[static_cast<std::size_t>(game.pairing)].games;
  const int first = pairings_[static_cast<std::size_t>(game.pairing)].first;
  return "game " + std::to_string(game.number + 1) + "/" + std::to_string(total_games()) + " white " + name(game.white) +
         " black " + name(game.black) + " opening " + std::to_string(game.opening + 1) + ": " + result_token(result) +
         " (" + how + ")  " + name(first) + " " + std::to_string(score.wins) + "-" + std::to_string(score.draws) + "-" +
         std::to_string(score.losses);
}

std::string MatchTally::PairingLines(std::size_t pairing, const std::string& label) const {
  const PairingScore& score = scores_[pairing];
  std::string lines = label + " " + std::to_string(score.games.wins) + "-" + std::to_string(score.games.draws) + "-" +
                      std::to_string(score.games.losses) + " points " + formatted("%.1f", score.games.points()) + "/" +
                      std::to_string(score.games.games()) + "\n";
  lines += "elo " + elo_text(estimate_elo(score.games)) + " trinomial\n";
  lines += "elo " + elo_text(estimate_elo(score.pairs)) + " pentanomial pairs " + score.pairs.text() + "\n";
  if (plan_.sprt) {
    const SprtResult test = sprt(score.pairs, plan_.sprt->first, plan_.sprt->second);
    lines += "llr " + formatted("%.3f", test.llr) + " bounds [" + formatted("%.3f", test.lower_bound) + ", " +
             formatted("%.3f", test.upper_bound) + "] elo0 " + formatted("%.1f", plan_.sprt->first) + " elo1 " +
             formatted("%.1f", plan_.sprt->second) + " " + verdict_text(test.verdict) + "\n";
  }
  return lines;
}

// Each engine's points against each other engine, then its total.
std::string MatchTally::CrossTable() const {
  const int engines = static_cast<int>(plan_.names.size());
  std::size_t width = 6;
  for (int e = 0; e < engines; ++e) width = std::max(width, name(e).size() + 1);
  std::string table = padded("table", width, true);
  for (int e = 0; e < engines; ++e) table += " " + padded(name(e), width, false);
  table += "  points\n";
  for (int e = 0; e < engines; ++e) {
    table += padded(name(e), width, true);
    for (int o = 0; o < engines; ++o) {
      const auto cell = cross_.find({e, o});
      table += " " + padded(cell == cross_.end() ? "-" : formatted("%.1f", cell->second), width, false);
    }
    const auto points = points_.find(e);
    const auto played = played_.find(e);
    table += "  " + formatted("%.1f", points == points_.end() ? 0.0 : points->second) + "/" +
             std::to_string(played == played_.end() ? 0 : played->second) + "\n";
  }
  return table;
}

std::string MatchTally::Summary() const {
  if (pairings_.size() == 1) return PairingLines(0, "score " + name(pairings_[0].first));
  std::string summary;
  for (std::size_t p = 0; p < pairings_.size(); ++p)
    summary += PairingLines(p, "score " + name(pairings_[p].first) + " vs " + name(pairings_[p].second));
  return summary + CrossTable();
}

}  // namespace velmora::dxp
