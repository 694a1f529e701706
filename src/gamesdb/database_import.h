// The import of a games file into the games database: each game read
// becomes a game row, each half-move a move row with the key of the
// position after it, each comment a comment row.
#pragma once

#include <string>

#include "gamesdb/games_db.h"
#include "records/game_builder.h"

namespace velmora {

class DatabaseGameBuilder final : public GameBuilder {
 public:
  // `games_counted` is the count of games made before reading (the error
  // line of a full move table names it).
  DatabaseGameBuilder(GamesDb& db, WorkerTables& tables, Notation notation, ProtocolSink& protocol,
                      int games_counted)
      : db_(db), tables_(tables), notation_(notation), protocol_(protocol), games_counted_(games_counted) {}

  void BeginGame() override;
  void SetStart(const Position& position, int side) override;
  bool Play(int number) override;
  bool PlayAsWritten(int from, int to) override;
  void AddComment(int slot, std::string_view text) override;
  void EndGame(const GameHeader& tags, bool has_fen) override;
  void DiscardGame() override;

  int side_to_move() const override { return side_; }
  int half_moves() const override { return half_moves_; }
  bool abandoned() const override { return abandoned_; }

  // Games stored by this import.
  int games_added() const { return games_added_; }

 private:
  bool AppendMove(std::string_view text);
  void FlushComment();

  GamesDb& db_;
  WorkerTables& tables_;
  Notation notation_;
  ProtocolSink& protocol_;
  int games_counted_;

  bool in_game_ = false;
  int side_ = kWhite;
  int half_moves_ = 0;
  std::string pending_comment_;  // comments after the last half-move, stored with its row
  bool abandoned_ = false;
  int games_added_ = 0;
};

// The row of a game from its tags (cut to the lengths the table holds).
GameEntry entry_from_tags(const GameHeader& tags);

}  // namespace velmora
