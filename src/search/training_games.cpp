// Reading finished games into training positions, and random openings.
#include "search/training_games.h"

#include <cstdlib>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <utility>

#include "records/notation.h"
#include "rules/move_execution.h"
#include "rules/move_generation.h"

namespace velmora {
namespace {

constexpr int kPly = 1;

// One game as the PDN text holds it: the tags that matter and the moves.
struct GameText {
  std::string result;
  std::string fen;
  std::string moves;
  bool has_tags = false;
};

std::optional<float> WhiteScoreOf(const std::string& result) {
  if (result == "1-0" || result == "2-0") return 1.0f;
  if (result == "0-1" || result == "0-2") return 0.0f;
  if (result == "1/2-1/2" || result == "1-1") return 0.5f;
  return std::nullopt;
}

bool IsResultToken(const std::string& word) { return WhiteScoreOf(word).has_value() || word == "*"; }

// The value of a tag line `[Name "value"]` when its name is `name`.
std::optional<std::string> TagValue(std::string_view line, std::string_view name) {
  if (line.size() < name.size() + 4 || line.substr(1, name.size()) != name || line[name.size() + 1] != ' ')
    return std::nullopt;
  const std::size_t open = line.find('"');
  const std::size_t close = line.rfind('"');
  if (open == std::string_view::npos || close <= open) return std::nullopt;
  return std::string(line.substr(open + 1, close - open - 1));
}

// Splits the text into games: a tag line after move text begins the next.
std::vector<GameText> SplitGames(std::string_view pdn) {
  std::vector<GameText> games;
  GameText current;
  bool in_moves = false;
  std::istringstream lines{std::string(pdn)};
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '[') {
      if (in_moves) {
        games.push_back(std::move(current));
        current = GameText{};
        in_moves = false;
      }
      current.has_tags = true;
      if (auto result = TagValue(line, "Result")) current.result = *result;
      if (auto fen = TagValue(line, "FEN")) current.fen = *fen;
    } else if (!line.empty()) {
      in_moves = true;
      current.moves += line + ' ';
    }
  }
  if (current.has_tags || !current.moves.empty()) games.push_back(std::move(current));
  return games;
}

std::string WithoutComments(const std::string& moves) {
  std::string plain;
  int depth = 0;
  for (char c : moves) {
    if (c == '{') ++depth;
    if (depth == 0) plain += c;
    if (c == '}' && depth > 0) --depth;
  }
  return plain;
}

int GenerateMoves(WorkerTables& tables, const Position& position, int side) {
  tables.position(kPly) = position;
  tables.SetSideToMove(kPly, side);
  GenerateMoveRecords(tables, kPly, side);
  return tables.kvs(kPly);
}

Position AfterMove(WorkerTables& tables, int index) {
  MakeMoveRecord(tables, kPly, index);
  return Position::FromSquares(tables.position(kPly + 1).Squares());
}

// The move a word like "9x18x27" names by its first and last square among
// `count` legal moves: the indices of all that match (two captures may
// share both ends and take different pieces).
std::vector<int> MatchingMoves(const WorkerTables& tables, int count, const std::string& word) {
  std::vector<int> found;
  const std::size_t first = word.find_first_of("-x");
  const std::size_t last = word.find_last_of("-x");
  if (first == std::string::npos || first == 0 || last + 1 >= word.size()) return found;
  const int from = square_from_number(std::atoi(word.substr(0, first).c_str()));
  const int to = square_from_number(std::atoi(word.substr(last + 1).c_str()));
  for (int i = 1; i <= count; ++i)
    if (tables.record(kPly, i).from() == from && tables.record(kPly, i).to() == to) found.push_back(i);
  return found;
}

// Of several captures with the same ends, the one after which the next
// move of the game is legal (the first when that does not decide).
int ChooseMove(WorkerTables& tables, const Position& position, int side, const std::string& word,
               const std::string* next_word) {
  std::vector<int> found = MatchingMoves(tables, GenerateMoves(tables, position, side), word);
  if (found.size() <= 1 || next_word == nullptr) return found.empty() ? 0 : found.front();
  for (const int index : found) {
    GenerateMoves(tables, position, side);
    const Position after = AfterMove(tables, index);
    if (!MatchingMoves(tables, GenerateMoves(tables, after, -side), *next_word).empty()) {
      GenerateMoves(tables, position, side);
      return index;
    }
  }
  GenerateMoves(tables, position, side);
  return found.front();
}

// Plays one game through, keeping its quiet positions; false (and nothing
// kept) when the game has no result or a move is not legal.
bool ReadOneGame(const GameText& game, const TrainingSelection& selection, WorkerTables& tables, int number,
                 std::vector<TrainingPosition>& positions) {
  const std::optional<float> score = WhiteScoreOf(game.result);
  if (!score) return false;
  Position position = Position::Initial();
  int side = kWhite;
  if (!game.fen.empty()) {
    const FenResult fen = fen_to_position(game.fen);
    if (!fen.ok) return false;
    position = fen.position;
    side = fen.side;
  }
  std::vector<std::string> moves;
  std::istringstream words{WithoutComments(game.moves)};
  std::string word;
  while (words >> word)
    if (word.back() != '.' && !IsResultToken(word)) moves.push_back(word);

  std::vector<TrainingPosition> kept;
  for (std::size_t half_move = 0; half_move < moves.size(); ++half_move) {
    const std::string* next = half_move + 1 < moves.size() ? &moves[half_move + 1] : nullptr;
    const int index = ChooseMove(tables, position, side, moves[half_move], next);
    if (index == 0) return false;
    const bool quiet = tables.record(kPly, index).captured_count() == 0;
    const int pieces = position.CountPieces(kWhite) + position.CountPieces(kBlack);
    if (static_cast<int>(half_move) >= selection.skip_half_moves && quiet && pieces > selection.fewest_pieces)
      kept.push_back(TrainingPosition{position, side, *score, number});
    position = AfterMove(tables, index);
    side = -side;
  }
  positions.insert(positions.end(), kept.begin(), kept.end());
  return true;
}

}  // namespace

TrainingReport ReadTrainingGames(std::string_view pdn, const TrainingSelection& selection,
                                 std::vector<TrainingPosition>& positions, int first_game) {
  TrainingReport report;
  auto tables = WorkerTables::Create();
  const std::size_t before = positions.size();
  for (const GameText& game : SplitGames(pdn)) {
    if (ReadOneGame(game, selection, *tables, first_game + report.games + report.games_unreadable, positions)) {
      ++report.games;
    } else {
      ++report.games_unreadable;
    }
  }
  report.positions = static_cast<long long>(positions.size() - before);
  return report;
}

std::vector<std::string> RandomOpenings(int count, int half_moves, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  auto tables = WorkerTables::Create();
  std::set<std::pair<BoardSquares, int>> seen;
  std::vector<std::string> openings;
  // Most tries give a new opening; the bound ends the loop when too few exist.
  const long long most_tries = 100LL * count + 1000;
  for (long long attempt = 0; attempt < most_tries && static_cast<int>(openings.size()) < count; ++attempt) {
    Position position = Position::Initial();
    int side = kWhite;
    bool playable = true;
    for (int i = 0; i < half_moves && playable; ++i) {
      const int moves = GenerateMoves(*tables, position, side);
      if (moves == 0) {
        playable = false;
        break;
      }
      position = AfterMove(*tables, 1 + static_cast<int>(random() % static_cast<std::uint64_t>(moves)));
      side = -side;
    }
    const bool balanced = position.CountPieces(kWhite) == position.CountPieces(kBlack);
    if (!playable || !balanced || HasCapture(position, side)) continue;
    if (seen.insert({position.Squares(), side}).second) openings.push_back(position_to_fen(position, side));
  }
  return openings;
}

}  // namespace velmora
