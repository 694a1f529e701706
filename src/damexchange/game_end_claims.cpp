// The proof of a game's end by the rules or the endgame databases, and the
// judgement of an engine's claim.
#include "damexchange/game_end_claims.h"

#include <algorithm>
#include <vector>

#include "control/rule_draws.h"
#include "endgame/endgame_files.h"
#include "endgame/endgame_probe.h"
#include "records/game_record.h"
#include "rules/move_generation.h"
#include "rules/worker_tables.h"

namespace velmora::dxp {

namespace {

constexpr int kProbePly = 1;

ProvenResult win_for(int side) { return side == kWhite ? ProvenResult::WhiteWins : ProvenResult::BlackWins; }

bool is_third_occurrence(std::span<const GamePosition> game) {
  const GamePosition& now = game.back();
  const auto same = [&now](const GamePosition& at) {
    return at.side_to_move == now.side_to_move && at.position.SameSquares(now.position);
  };
  return std::count_if(game.begin(), game.end(), same) >= 3;
}

std::string rule_draw_reason(const RuleDraw& draw) {
  switch (draw.code) {
    case kRuleDrawKingsOnly:
      return "draw by rule: 15 moves with only kings moved and nothing captured";
    case kRuleDrawLoneKing:
      return "draw by rule: 15 moves of three kings against a lone king";
    case kRuleDrawLongEnding:
      return "draw by rule: " + std::to_string(draw.moves) + " moves of an unchanged ending with kings (" +
             std::to_string(draw.pieces) + " pieces)";
    default:
      return "draw by rule";
  }
}

std::string side_name(int side) { return side == kWhite ? "White" : "Black"; }

std::string result_words(ProvenResult result) {
  switch (result) {
    case ProvenResult::WhiteWins:
      return "a win for White";
    case ProvenResult::BlackWins:
      return "a win for Black";
    case ProvenResult::Draw:
      return "a draw";
    default:
      return "not decided";
  }
}

}  // namespace

GameEndProver::GameEndProver(EndgameFiles* databases, bool giveaway)
    : databases_(databases), giveaway_(giveaway), tables_(WorkerTables::Create()) {}

GameEndProver::~GameEndProver() = default;

void GameEndProver::SetUp(const GamePosition& at) {
  tables_->position(kProbePly) = at.position;
  tables_->position(kProbePly)[0] = kBorder;
  tables_->SetSideToMove(kProbePly, at.side_to_move);
}

ProvenEnd GameEndProver::ByRules(std::span<const GamePosition> game) {
  if (game.empty()) return {};
  const GamePosition& now = game.back();
  SetUp(now);
  GenerateMoveRecords(*tables_, kProbePly, now.side_to_move);
  if (tables_->kvs(kProbePly) == 0) {
    const int winner = giveaway_ ? now.side_to_move : -now.side_to_move;
    return {win_for(winner), "no move left"};
  }
  if (!giveaway_ && is_third_occurrence(game)) return {ProvenResult::Draw, "draw by rule: threefold repetition"};

  std::vector<BoardSquares> squares;
  squares.reserve(game.size());
  for (const GamePosition& at : game) squares.push_back(at.position.Squares());
  if (const RuleDraw draw = move_count_draw(squares)) return {ProvenResult::Draw, rule_draw_reason(draw)};

  if (static_cast<int>(game.size()) - 1 >= kMaxHalfMoves)
    return {ProvenResult::Draw, "draw by rule: " + std::to_string(kMaxFullMoves) + " moves played"};
  return {};
}

ProvenEnd GameEndProver::ByDatabases(const GamePosition& at) {
  if (databases_ == nullptr) return {};
  SetUp(at);
  GenerateSuccessors(*tables_, kProbePly, at.side_to_move);
  const EndgameNodeAnswer answer = ProbeEndgame(*databases_, *tables_, kProbePly, at.side_to_move);
  if (!answer.found) return {};
  // The probe's score is absolute: positive good for White, 0 a draw.
  if (answer.score == 0) return {ProvenResult::Draw, "endgame databases: a draw"};
  const int winner = answer.score > 0 ? kWhite : kBlack;
  return {win_for(winner), "endgame databases: a win for " + side_name(winner)};
}

ProvenEnd GameEndProver::Prove(std::span<const GamePosition> game) {
  if (ProvenEnd by_rules = ByRules(game)) return by_rules;
  if (game.empty()) return {};
  return ByDatabases(game.back());
}

ClaimJudgement judge_claim(EndReason claim, int claimant_side, const ProvenEnd& proven) {
  const ProvenResult claimant_loses = win_for(-claimant_side);
  switch (claim) {
    case EndReason::SenderLoses:
      return {true, claimant_loses, side_name(claimant_side) + " resigned"};
    case EndReason::SenderWins:
      if (proven.result == win_for(claimant_side)) return {true, proven.result, "win claimed: " + proven.reason};
      return {false, claimant_loses,
              side_name(claimant_side) + " claimed a win the position does not prove (" + result_words(proven.result) + ")"};
    case EndReason::Draw:
      if (proven.result == ProvenResult::Draw) return {true, proven.result, "draw claimed: " + proven.reason};
      return {false, claimant_loses,
              side_name(claimant_side) + " claimed a draw the position does not prove (" + result_words(proven.result) + ")"};
    default:
      return {false, claimant_loses, side_name(claimant_side) + " ended the game without a result"};
  }
}

std::string result_token(ProvenResult result) {
  switch (result) {
    case ProvenResult::WhiteWins:
      return "1-0";
    case ProvenResult::BlackWins:
      return "0-1";
    case ProvenResult::Draw:
      return "1/2-1/2";
    default:
      return "*";
  }
}

}  // namespace velmora::dxp
