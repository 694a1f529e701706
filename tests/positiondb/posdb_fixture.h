// A position database in a temporary folder, with a recording protocol
// and window, worker tables, and helpers that put raw records into the
// working table the way an older program or another user would have.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "positiondb/position_database.h"
#include "positiondb/position_key.h"
#include "support/recording_window.h"
#include "support/temporary_folder.h"

namespace velmora::testing {

// A board from (internal square, piece code) pairs.
inline Position Board(std::initializer_list<std::pair<int, int>> pieces) {
  Position position = Position::Empty();
  for (const auto& [square, code] : pieces) position[square] = static_cast<std::int8_t>(code);
  return position;
}

class PosDbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db_ = MakeDb(false);
    ASSERT_TRUE(db_->Open()) << db_->refusal();
  }

  std::unique_ptr<PositionDatabase> MakeDb(bool giveaway) {
    auto db = std::make_unique<PositionDatabase>(folder_.path(), protocol_, window_, giveaway);
    db->SeedRandom(7);
    return db;
  }

  // Reopens the same file as the give-away game sees it.
  void SwitchToGiveaway() {
    db_.reset();
    db_ = MakeDb(true);
    ASSERT_TRUE(db_->Open());
  }

  std::int64_t Store(const Position& position, int side, int fr, int to, int deep, int ocen, int ver = 655,
                     std::string note = "test") {
    PositionRecord record;
    record.key = key_of(position, side);
    record.deep = deep;
    record.ocen = ocen;
    record.ver = ver;
    record.fr = fr;
    record.to = to;
    record.note = std::move(note);
    const auto pk = db_->table().Append(record);
    EXPECT_TRUE(pk.has_value());
    return pk.value_or(0);
  }

  std::vector<PositionRecord> Records(const Position& position, int side) {
    return db_->table().RecordsWithKey(key_of(position, side), 1000).value_or(std::vector<PositionRecord>{});
  }

  // Puts the position at `ply` of the tables as the search would hold it.
  void PlaceAt(int ply, const Position& position, int side) {
    tables_->position(ply) = position;
    tables_->SetSideToMove(ply, side);
  }

  TemporaryFolder folder_;
  RecordingProtocol protocol_;
  RecordingWindow window_;
  std::unique_ptr<PositionDatabase> db_;
  std::unique_ptr<WorkerTables> tables_ = WorkerTables::Create();
};

// An endgame scope that claims chosen positions, for the rules that step
// aside where the endgame database answers.
class FakeEndgameScope : public EndgameScope {
 public:
  bool in_scope = false;
  bool base8 = true;
  bool move_choice_running = false;
  bool InScope8(const WorkerTables&, int) const override { return in_scope; }
  bool Base8Present() const override { return base8; }
  bool MoveChoiceRunning() const override { return move_choice_running; }
};

}  // namespace velmora::testing
