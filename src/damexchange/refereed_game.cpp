// The referee of a game between two engines.
#include "damexchange/refereed_game.h"

#include <algorithm>
#include <cstdio>
#include <tuple>
#include <set>
#include <sstream>
#include <variant>

#include "records/notation.h"
#include "rules/move_execution.h"
#include "rules/move_generation.h"

namespace velmora::dxp {

namespace {

// Runs one game between two engines and prepares the openings it can start from. Start encodes the
// position as a setup request for both engines; FromEngine decodes their messages and hands moves
// to PlayMove, which matches them against the generated legal moves, advances the position and
// returns the move for the opponent. Game endings go through Finish, where the first result
// stands. The move helpers share one ply of the WorkerTables: generate fills it, and its records
// must be used before the next generate replaces them.
constexpr int kOpeningHalfMoves = 3;
constexpr int kPly = 1;

// The letters are among those decode_request accepts for a setup position; any other square
// content becomes e.
char wire_letter(int piece) {
  switch (piece) {
    case kWhiteMan:
      return 'w';
    case kBlackMan:
      return 'z';
    case kWhiteKing:
      return 'W';
    case kBlackKing:
      return 'Z';
    default:
      return 'e';
  }
}

std::vector<int> sorted_numbers(const Move& move) {
  std::vector<int> numbers;
  for (int i = 0; i < move.captured_count(); ++i) numbers.push_back(square_number(move.captured(i)));
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

std::string numeric_move_text(const Move& move) {
  return std::to_string(square_number(move.from())) + (move.captured_count() > 0 ? "x" : "-") +
         std::to_string(square_number(move.to()));
}

// Plays move `index` of the list of `kPly` and returns the position after it.
Position after_move(WorkerTables& tables, int index) {
  MakeMoveRecord(tables, kPly, index);
  Position next = tables.position(kPly + 1);
  next[0] = kBorder;
  // Built anew from the squares alone, so nothing else held in the table entry is passed on.
  return Position::FromSquares(next.Squares());
}

// Returns the number of legal moves, found at records 1 to that count; 0 means the side cannot
// move.
int generate(WorkerTables& tables, const Position& position, int side) {
  tables.position(kPly) = position;
  tables.SetSideToMove(kPly, side);
  GenerateMoveRecords(tables, kPly, side);
  return tables.kvs(kPly);
}

void collect_openings(WorkerTables& tables, const Position& position, int side, int depth, std::set<BoardSquares>& seen,
                      std::vector<Opening>& openings) {
  if (depth == kOpeningHalfMoves) {
    // The duplicate check can leave out the side to move, because positions reaching this depth
    // have the same side to move. Unbalanced positions and those with a capture waiting are not
    // entered in seen.
    const bool balanced = position.CountPieces(kWhite) == position.CountPieces(kBlack) && !HasCapture(position, side);
    if (balanced && seen.insert(position.Squares()).second)
      openings.push_back(Opening{position, side, position_to_fen(position, side)});
    return;
  }
  const int count = generate(tables, position, side);
  // Successors are computed before descending, because the recursive calls generate into the same
  // ply and would overwrite the records still to be played.
  std::vector<Position> successors;
  for (int i = 1; i <= count; ++i) successors.push_back(after_move(tables, i));
  for (const Position& next : successors) collect_openings(tables, next, -side, depth + 1, seen, openings);
}

}  // namespace

std::vector<Opening> built_in_openings() {
  auto tables = WorkerTables::Create();
  std::set<BoardSquares> seen;
  std::vector<Opening> openings;
  collect_openings(*tables, Position::Initial(), kWhite, 0, seen, openings);
  return openings;
}

bool read_opening(std::string_view line, Opening& opening, std::string& error) {
  if (line.find(':') != std::string_view::npos) return read_opening(line, "", opening, error);
  return read_opening("", line, opening, error);
}

bool read_opening(std::string_view fen_text, std::string_view moves, Opening& opening, std::string& error) {
  opening = Opening{};
  opening.text = std::string(fen_text.empty() ? moves : fen_text);
  if (!fen_text.empty()) {
    const FenResult fen = fen_to_position(fen_text);
    if (!fen.ok) {
      error = fen.error;
      return false;
    }
    opening.position = fen.position;
    opening.side_to_move = fen.side;
  }
  auto tables = WorkerTables::Create();
  std::istringstream words{std::string(moves)};
  std::string word;
  while (words >> word) {
    // Move numbers ("1." or "1...") are skipped.
    if (word.back() == '.') continue;
    const std::size_t separator = word.find_first_of("-x");
    if (separator == std::string::npos) {
      error = "not a move: " + word;
      return false;
    }
    // A capture may name its stops ("18x11x4"): the first and last squares count.
    const std::size_t last = word.find_last_of("-x");
    const int from = square_from_number(std::atoi(word.substr(0, separator).c_str()));
    const int to = square_from_number(std::atoi(word.substr(last + 1).c_str()));
    const int count = generate(*tables, opening.position, opening.side_to_move);
    int found = 0;
    for (int i = 1; i <= count && found == 0; ++i)
      if (tables->record(kPly, i).from() == from && tables->record(kPly, i).to() == to) found = i;
    if (found == 0) {
      error = "not a legal move: " + word;
      return false;
    }
    opening.position = after_move(*tables, found);
    opening.side_to_move = -opening.side_to_move;
  }
  return true;
}

RefereedGame::RefereedGame(const Opening& opening, int white_engine, std::array<std::string, 2> names,
                           const RefereeSettings& settings, GameEndProver& prover)
    : opening_(opening),
      white_engine_(white_engine),
      names_(std::move(names)),
      settings_(settings),
      prover_(prover),
      tables_(WorkerTables::Create()),
      position_(opening.position),
      side_to_move_(opening.side_to_move) {
  positions_.push_back({position_, side_to_move_});
  for (std::size_t e = 0; e < 2; ++e) clocks_[e].remaining_ms = settings_.clocks[e].base_ms;
}

RefereedGame::~RefereedGame() = default;

namespace {

// The request's time fields: whole minutes (at least one) and the moves
// of a period; a fixed time per move is given as the minutes of 100 moves.
std::pair<int, int> request_time(const TimeControl& clock) {
  constexpr long long kMinuteMs = 60'000;
  const long long game_ms = clock.base_ms > 0 ? clock.base_ms : 100 * clock.movetime_ms;
  const long long minutes = std::clamp<long long>((game_ms + kMinuteMs - 1) / kMinuteMs, 1, 999);
  return {static_cast<int>(minutes), clock.base_ms > 0 ? std::clamp(clock.moves, 0, 999) : 0};
}

// Free text inside a tag or a comment: no quote or brace may end it early.
std::string pdn_safe(std::string text) {
  for (char& c : text) {
    if (c == '"') c = '\'';
    if (c == '{') c = '(';
    if (c == '}') c = ')';
    if (static_cast<unsigned char>(c) < ' ' || c == '\\') c = ' ';
  }
  return text;
}

std::string seconds_text(long long ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f s", static_cast<double>(ms) / 1000.0);
  return text;
}

}  // namespace

std::vector<Outgoing> RefereedGame::Start(long long now_ms) {
  started_ms_ = now_ms;
  std::vector<Outgoing> requests;
  for (int engine = 0; engine < 2; ++engine) {
    GameRequest request;
    request.name = "Velmora match";
    request.follower_colour = side_of(engine) == kWhite ? Colour::White : Colour::Black;
    std::tie(request.minutes, request.moves) = request_time(settings_.clocks[static_cast<std::size_t>(engine)]);
    request.setup = true;
    request.setup_side_to_move = side_to_move_ == kWhite ? Colour::White : Colour::Black;
    for (int n = 1; n <= 32; ++n) request.setup_squares += wire_letter(position_[square_from_number(n)]);
    requests.push_back({engine, encode(request)});
  }
  // An opening in which the side to move has no move is over at once.
  AdjudicateAfterMove();
  return requests;
}

std::vector<Outgoing> RefereedGame::FromEngine(int engine, std::string_view text, long long now_ms) {
  const DecodeResult decoded = decode_message(text);
  if (finished()) {
    // After the end only the engines' GAMEEND answers matter.
    if (decoded.ok && std::holds_alternative<GameEnd>(decoded.message))
      end_heard_[static_cast<std::size_t>(engine)] = true;
    return {};
  }
  // Before its acceptance whatever an engine sends belongs to the game
  // before: a move it made while that game's end was on its way.
  if (!accepted_[static_cast<std::size_t>(engine)] && !text.empty() && text[0] != 'A') return {};
  if (!decoded.ok) {
    const std::string shown(text.substr(0, 60));
    if (!text.empty() && text[0] == 'A') Lose(engine, "sent a malformed game acceptance (" + decoded.error + "): " + shown);
    if (!text.empty() && text[0] == 'M') Lose(engine, "sent a malformed move (" + decoded.error + "): " + shown);
    return {};
  }
  if (const auto* answer = std::get_if<GameAccept>(&decoded.message)) {
    Accept(engine, *answer, now_ms);
  } else if (const auto* move = std::get_if<MoveMessage>(&decoded.message)) {
    return PlayMove(engine, *move, now_ms);
  } else if (const auto* end = std::get_if<GameEnd>(&decoded.message)) {
    Claim(engine, *end);
  } else if (std::holds_alternative<BackRequest>(decoded.message)) {
    return {{engine, encode(BackAccept{kBackNotSupported})}};
  }
  return {};
}

void RefereedGame::Accept(int engine, const GameAccept& answer, long long now_ms) {
  if (!answer.accepted()) {
    Lose(engine, std::string("refused the game (code ") + answer.code + ")");
    return;
  }
  accepted_[static_cast<std::size_t>(engine)] = true;
  // The clock of the side to move runs from its own acceptance on.
  if (engine == engine_of(side_to_move_) && turn_started_ms_ < 0) turn_started_ms_ = now_ms;
}

void RefereedGame::Claim(int engine, const GameEnd& end) {
  end_heard_[static_cast<std::size_t>(engine)] = true;
  const ClaimJudgement judged = judge_claim(end.reason, side_of(engine), prover_.Prove(positions_));
  if (end.reason == EndReason::SenderLoses) {
    Finish(judged.result, name_of(engine) + " resigned");
  } else {
    Finish(judged.result, judged.stands ? judged.reason : name_of(engine) + " lost: " + judged.reason);
  }
}

std::vector<Outgoing> RefereedGame::PlayMove(int engine, const MoveMessage& move, long long now_ms) {
  if (engine_of(side_to_move_) != engine) {
    Lose(engine, "moved out of turn");
    return {};
  }
  if (!ChargeTime(engine, now_ms)) return {};
  const int count = generate(*tables_, position_, side_to_move_);
  std::vector<int> captured = move.captured;
  std::sort(captured.begin(), captured.end());
  int found = 0;
  for (int i = 1; i <= count; ++i) {
    const Move& legal = tables_->record(kPly, i);
    if (legal.from() != square_from_number(move.from) || legal.to() != square_from_number(move.to)) continue;
    if (!captured.empty() && sorted_numbers(legal) != captured) continue;
    found = i;
  }
  if (found == 0) {
    Lose(engine, "wrong move " + std::to_string(move.from) + "-" + std::to_string(move.to));
    return {};
  }
  const Move played = tables_->record(kPly, found);
  moves_.push_back(numeric_move_text(played));
  position_ = after_move(*tables_, found);
  side_to_move_ = -side_to_move_;
  positions_.push_back({position_, side_to_move_});
  turn_started_ms_ = accepted_[static_cast<std::size_t>(engine_of(side_to_move_))] ? now_ms : -1;
  // The other engine hears the move with all its captured squares.
  MoveMessage passed = move;
  passed.captured.clear();
  for (int i = 0; i < played.captured_count(); ++i) passed.captured.push_back(square_number(played.captured(i)));
  AdjudicateAfterMove();
  return {{1 - engine, encode(passed)}};
}

// Charges the move's thinking time to the engine's clock; false when the
// engine overstepped its time and lost.
bool RefereedGame::ChargeTime(int engine, long long now_ms) {
  const std::size_t e = static_cast<std::size_t>(engine);
  const TimeControl& control = settings_.clocks[e];
  const long long used = turn_started_ms_ < 0 ? 0 : now_ms - turn_started_ms_;
  if (control.movetime_ms > 0 && used > control.movetime_ms + settings_.time_margin_ms) {
    Lose(engine, "lost on time: " + seconds_text(used) + " for a move of " + seconds_text(control.movetime_ms));
    return false;
  }
  if (control.base_ms <= 0) return true;
  EngineClock& clock = clocks_[e];
  clock.remaining_ms -= used;
  if (clock.remaining_ms < -settings_.time_margin_ms) {
    Lose(engine, "lost on time: its clock ran out (" + seconds_text(-clock.remaining_ms) + " over)");
    return false;
  }
  clock.remaining_ms += control.increment_ms;
  ++clock.moves_made;
  if (control.moves > 0 && clock.moves_made % control.moves == 0) clock.remaining_ms += control.base_ms;
  return true;
}

long long RefereedGame::AllowanceOf(int engine) const {
  const std::size_t e = static_cast<std::size_t>(engine);
  const TimeControl& control = settings_.clocks[e];
  long long allowance = -1;
  if (control.movetime_ms > 0) allowance = control.movetime_ms;
  if (control.base_ms > 0) allowance = allowance < 0 ? clocks_[e].remaining_ms : std::min(allowance, clocks_[e].remaining_ms);
  return allowance < 0 ? -1 : allowance + settings_.time_margin_ms;
}

void RefereedGame::CheckTime(long long now_ms) {
  if (finished()) return;
  for (int engine = 0; engine < 2; ++engine) {
    if (!accepted_[static_cast<std::size_t>(engine)] && now_ms - started_ms_ > settings_.accept_limit_ms) {
      Lose(engine, "did not accept the game within " + seconds_text(settings_.accept_limit_ms));
      return;
    }
  }
  if (turn_started_ms_ < 0) return;
  const int engine = engine_of(side_to_move_);
  const long long allowance = AllowanceOf(engine);
  if (allowance >= 0 && now_ms - turn_started_ms_ > allowance)
    Lose(engine, "lost on time: no move after " + seconds_text(now_ms - turn_started_ms_));
}

void RefereedGame::AdjudicateAfterMove() {
  if (const ProvenEnd by_rules = prover_.ByRules(positions_)) {
    Finish(by_rules.result, by_rules.reason);
  } else if (settings_.adjudicate_by_databases) {
    if (const ProvenEnd by_databases = prover_.ByDatabases(positions_.back()))
      Finish(by_databases.result, "adjudicated by the " + by_databases.reason);
  }
  if (!finished() && settings_.draw_after_half_moves > 0 && half_moves() >= settings_.draw_after_half_moves)
    Finish(RefereeResult::Draw, "adjudicated a draw after " + std::to_string(settings_.draw_after_half_moves) + " half-moves");
}

void RefereedGame::EngineGone(int engine, const std::string& why) { Lose(engine, why); }

void RefereedGame::Interrupt(const std::string& why) {
  if (finished()) return;
  interrupted_ = true;
  how_ = "interrupted: " + why;
}

void RefereedGame::Lose(int engine, std::string how) {
  Finish(side_of(engine) == kWhite ? RefereeResult::BlackWins : RefereeResult::WhiteWins, name_of(engine) + " " + how);
}

void RefereedGame::Finish(RefereeResult result, std::string how) {
  if (finished() || result == RefereeResult::Unproven) return;
  result_ = result;
  how_ = std::move(how);
}

double RefereedGame::points_of(int engine) const {
  if (result_ == RefereeResult::Draw || result_ == RefereeResult::Unproven) return 0.5;
  const bool white_won = result_ == RefereeResult::WhiteWins;
  return (white_won == (side_of(engine) == kWhite)) ? 1.0 : 0.0;
}

std::vector<Outgoing> RefereedGame::EndMessages() const {
  std::vector<Outgoing> messages;
  for (int engine = 0; engine < 2; ++engine) {
    // The referee speaks as the engine's opponent.
    EndReason reason = EndReason::Unknown;
    if (result_ == RefereeResult::Draw) reason = EndReason::Draw;
    if (result_ == RefereeResult::WhiteWins || result_ == RefereeResult::BlackWins)
      reason = points_of(engine) == 1.0 ? EndReason::SenderLoses : EndReason::SenderWins;
    messages.push_back({engine, encode(GameEnd{reason, false})});
  }
  return messages;
}

std::string RefereedGame::Pdn(const std::string& event, int round, const std::string& extra_tags) const {
  const std::string token = result_token(result_);
  std::ostringstream pdn;
  pdn << "[Event \"" << event << "\"]\n[Round \"" << round << "\"]\n";
  pdn << "[White \"" << name_of(white_engine_) << "\"]\n";
  pdn << "[Black \"" << name_of(1 - white_engine_) << "\"]\n";
  pdn << "[Result \"" << token << "\"]\n[GameType \"26\"]\n";
  pdn << "[FEN \"" << position_to_fen(opening_.position, opening_.side_to_move) << "\"]\n";
  const std::string how = pdn_safe(how_);
  pdn << "[Termination \"" << how << "\"]\n" << extra_tags;
  int number = 1;
  bool white_turn = opening_.side_to_move == kWhite;
  if (!white_turn && !moves_.empty()) pdn << "1... ";
  for (const std::string& move : moves_) {
    if (white_turn) pdn << number << ". ";
    pdn << move << ' ';
    if (!white_turn) ++number;
    white_turn = !white_turn;
  }
  pdn << "{" << how << "} " << token << "\n\n";
  return pdn.str();
}

}  // namespace velmora::dxp
