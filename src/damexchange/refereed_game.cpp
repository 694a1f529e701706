// The referee of a game between two engines.
#include "damexchange/refereed_game.h"

#include <algorithm>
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
  // Reset first, so a line without moves means the start position with White to move. On failure
  // the opening may hold the moves played before the bad word.
  opening = Opening{};
  opening.text = std::string(line);
  if (line.find(':') != std::string_view::npos) {
    const FenResult fen = fen_to_position(line);
    if (!fen.ok) {
      error = fen.error;
      return false;
    }
    opening.position = fen.position;
    opening.side_to_move = fen.side;
    return true;
  }
  auto tables = WorkerTables::Create();
  std::istringstream words{std::string(line)};
  std::string word;
  while (words >> word) {
    // Move numbers ("1." or "1...") are skipped.
    if (word.back() == '.') continue;
    const std::size_t separator = word.find_first_of("-x");
    if (separator == std::string::npos) {
      error = "not a move: " + word;
      return false;
    }
    const int from = square_from_number(std::atoi(word.substr(0, separator).c_str()));
    const int to = square_from_number(std::atoi(word.substr(separator + 1).c_str()));
    const int count = generate(*tables, opening.position, opening.side_to_move);
    int found = 0;
    // The first record with these two squares is taken; captured squares are not compared, as the
    // text does not name them.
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

RefereedGame::RefereedGame(const Opening& opening, int white_engine, std::array<std::string, 2> names)
    : opening_(opening),
      white_engine_(white_engine),
      names_(std::move(names)),
      tables_(WorkerTables::Create()),
      position_(opening.position),
      side_to_move_(opening.side_to_move) {}

RefereedGame::~RefereedGame() = default;

// Reads the current position and side to move, so it gives the opening only until the first move
// is played. Engine 0 comes first.
std::vector<Outgoing> RefereedGame::Start() const {
  std::vector<Outgoing> requests;
  for (int engine = 0; engine < 2; ++engine) {
    GameRequest request;
    request.name = "Velmora match";
    request.follower_colour = side_of(engine) == kWhite ? Colour::White : Colour::Black;
    request.setup = true;
    request.setup_side_to_move = side_to_move_ == kWhite ? Colour::White : Colour::Black;
    for (int n = 1; n <= 32; ++n) request.setup_squares += wire_letter(position_[square_from_number(n)]);
    requests.push_back({engine, encode(request)});
  }
  return requests;
}

std::vector<Outgoing> RefereedGame::FromEngine(int engine, std::string_view text) {
  if (finished()) return {};
  const DecodeResult decoded = decode_message(text);
  if (!decoded.ok) {
    // A text starting with M that cannot be decoded loses the game; other undecodable texts are
    // ignored. The quoted text is cut to 40 characters.
    if (!text.empty() && text[0] == 'M') Lose(engine, "malformed move " + std::string(text.substr(0, 40)));
    return {};
  }
  if (const auto* answer = std::get_if<GameAccept>(&decoded.message)) {
    if (!answer->accepted()) Lose(engine, "refused the game");
    accepted_[static_cast<std::size_t>(engine)] = true;
  } else if (const auto* move = std::get_if<MoveMessage>(&decoded.message)) {
    return PlayMove(engine, *move);
  } else if (const auto* end = std::get_if<GameEnd>(&decoded.message)) {
    // A GAMEEND before both accepted this game belongs to the game before.
    if (!accepted_[0] || !accepted_[1]) return {};
    // The reason is the sender's view, so it is turned into a colour: SenderWins from the engine
    // playing Black gives BlackWins.
    const int side = side_of(engine);
    if (end->reason == EndReason::Draw) Finish(RefereeResult::Draw, "draw announced");
    if (end->reason == EndReason::SenderWins)
      Finish(side == kWhite ? RefereeResult::WhiteWins : RefereeResult::BlackWins, "win announced");
    if (end->reason == EndReason::SenderLoses)
      Finish(side == kWhite ? RefereeResult::BlackWins : RefereeResult::WhiteWins, "loss announced");
  } else if (std::holds_alternative<BackRequest>(decoded.message)) {
    // Take-backs are answered here and not shown to the opponent.
    return {{engine, encode(BackAccept{kBackNotSupported})}};
  }
  return {};
}

std::vector<Outgoing> RefereedGame::PlayMove(int engine, const MoveMessage& move) {
  // Checked first, since the legal moves below are generated for the side to move.
  if (engine_of(side_to_move_) != engine) {
    Lose(engine, "moved out of turn");
    return {};
  }
  const int count = generate(*tables_, position_, side_to_move_);
  std::vector<int> captured = move.captured;
  std::sort(captured.begin(), captured.end());
  int found = 0;
  for (int i = 1; i <= count; ++i) {
    const Move& legal = tables_->record(kPly, i);
    if (legal.from() != square_from_number(move.from) || legal.to() != square_from_number(move.to)) continue;
    // An engine may leave out its captured squares; from and to then decide, and the last matching
    // record is kept.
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
  // The other engine hears the move with all its captured squares.
  MoveMessage passed = move;
  // Refilled from the legal move, so the opponent gets the complete list even when the sender gave
  // none; the seconds pass unchanged.
  passed.captured.clear();
  for (int i = 0; i < played.captured_count(); ++i) passed.captured.push_back(square_number(played.captured(i)));
  std::vector<Outgoing> out{{1 - engine, encode(passed)}};
  // Checked before the length limit, so a win on half-move 400 counts as a win. The move is
  // returned in either case, so the opponent's copy of the final one is not lost.
  if (generate(*tables_, position_, side_to_move_) == 0) {
    Finish(side_to_move_ == kWhite ? RefereeResult::BlackWins : RefereeResult::WhiteWins, "no move left");
  } else if (static_cast<int>(moves_.size()) >= kMostHalfMoves) {
    Finish(RefereeResult::Draw, "adjudicated after " + std::to_string(kMostHalfMoves) + " half-moves");
  }
  return out;
}

void RefereedGame::EngineGone(int engine, const std::string& why) { Lose(engine, why); }

void RefereedGame::SideToMoveSilent() { Lose(engine_of(side_to_move_), "silent on move"); }

void RefereedGame::Lose(int engine, std::string how) {
  Finish(side_of(engine) == kWhite ? RefereeResult::BlackWins : RefereeResult::WhiteWins,
         names_[static_cast<std::size_t>(engine)] + " " + how);
}

// A later announcement, EngineGone or silence changes neither the result nor its text, so callers
// need not check finished() first.
void RefereedGame::Finish(RefereeResult result, std::string how) {
  if (finished()) return;
  result_ = result;
  how_ = std::move(how);
}

double RefereedGame::points_of(int engine) const {
  if (result_ == RefereeResult::Draw) return 0.5;
  const bool white_won = result_ == RefereeResult::WhiteWins;
  // An unfinished game counts half a point, so the points of the two engines add up to 1 in this
  // state too.
  if (result_ == RefereeResult::Unfinished) return 0.5;
  return (white_won == (side_of(engine) == kWhite)) ? 1.0 : 0.0;
}

std::string RefereedGame::Pdn(const std::string& event, int round) const {
  const std::string token = result_ == RefereeResult::WhiteWins   ? "1-0"
                            : result_ == RefereeResult::BlackWins ? "0-1"
                            : result_ == RefereeResult::Draw      ? "1/2-1/2"
                                                                  : "*";
  std::ostringstream pdn;
  pdn << "[Event \"" << event << "\"]\n[Round \"" << round << "\"]\n";
  pdn << "[White \"" << names_[static_cast<std::size_t>(white_engine_)] << "\"]\n";
  pdn << "[Black \"" << names_[static_cast<std::size_t>(1 - white_engine_)] << "\"]\n";
  pdn << "[Result \"" << token << "\"]\n[GameType \"26\"]\n";
  pdn << "[FEN \"" << position_to_fen(opening_.position, opening_.side_to_move) << "\"]\n";
  pdn << "[Termination \"" << how_ << "\"]\n";
  // The number goes up after Black's move. With Black to move first the text runs 1... 11-15 2.
  // 22-18, the leading 1... being written once before the loop.
  int number = 1;
  bool white_turn = opening_.side_to_move == kWhite;
  if (!white_turn && !moves_.empty()) pdn << "1... ";
  for (const std::string& move : moves_) {
    if (white_turn) pdn << number << ". ";
    pdn << move << ' ';
    if (!white_turn) ++number;
    white_turn = !white_turn;
  }
  pdn << token << "\n\n";
  return pdn.str();
}

}  // namespace velmora::dxp
