// Where the reader puts the game it reads: the one game goes into the game
// record (and is then on the board); an import puts every game into the
// games database. Both play the moves on the game ply of the tables.
#pragma once

#include <string_view>

#include "records/game_header.h"
#include "records/game_record.h"
#include "records/notation.h"
#include "rules/position.h"
#include "rules/worker_tables.h"

namespace velmora {

class ProtocolSink;

class GameBuilder {
 public:
  virtual ~GameBuilder() = default;

  // A new game from the standard start, White to move, nothing played.
  virtual void BeginGame() = 0;
  // The game starts from `position` with `side` to move (a FEN tag, or the
  // board set up by moves written with ">").
  virtual void SetStart(const Position& position, int side) = 0;
  // Plays move `number` of the move-record list of the game ply. False when
  // the game can take no more moves.
  virtual bool Play(int number) = 0;
  // Plays a move as written: the piece on `from` goes to `to`, nothing is
  // checked. False when the game can take no more moves.
  virtual bool PlayAsWritten(int from, int to) = 0;
  // A comment or variation that follows half-move `slot` (0: before the
  // first move).
  virtual void AddComment(int slot, std::string_view text) = 0;
  // The game has been read; `tags` holds exactly the tags it had.
  virtual void EndGame(const GameHeader& tags, bool has_fen) = 0;
  // The game read is not kept (games without a set-up position when only
  // those are wanted).
  virtual void DiscardGame() {}

  virtual int side_to_move() const = 0;
  virtual int half_moves() const = 0;
  // Set when a table the games go into is full: the reading stops.
  virtual bool abandoned() const { return false; }
};

// Reading one game into the game record, as "Load game" does.
class RecordGameBuilder final : public GameBuilder {
 public:
  RecordGameBuilder(GameRecord& record, WorkerTables& tables, Notation notation, ProtocolSink& protocol)
      : record_(record), tables_(tables), notation_(notation), protocol_(protocol) {}

  void BeginGame() override;
  void SetStart(const Position& position, int side) override;
  bool Play(int number) override;
  bool PlayAsWritten(int from, int to) override;
  void AddComment(int slot, std::string_view text) override;
  void EndGame(const GameHeader&, bool) override {}

  int side_to_move() const override { return record_.colxod; }
  int half_moves() const override { return half_moves_; }

 private:
  bool Record(int number, bool as_written);

  GameRecord& record_;
  WorkerTables& tables_;
  Notation notation_;
  ProtocolSink& protocol_;
  int half_moves_ = 0;
};

}  // namespace velmora
