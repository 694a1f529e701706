// The position database installed on the engine: the book its root search
// and move decision ask, and where its decided moves are learned. The
// engine owns the database switches; the book takes them on every call.
#pragma once

#include <string>

#include "positiondb/endgame_scope.h"
#include "positiondb/position_database.h"
#include "search/extension_points.h"

namespace velmora {

// The steps every book on the position database takes, whoever installs
// it; both take the database switches as the engine holds them now.
// poisk_db as a book answer; `exact_values` reads opening entries' values
// as stored (no random offset).
BookAnswer look_up_book(PositionDatabase& db, Engine& engine, int ply, int side, int minimum_depth, bool exact_values);
// put_db of a decided move under `label`, below the depth of a solved entry.
void learn_in_book(PositionDatabase& db, Engine& engine, const LearnedResult& result, const std::string& label);

class PositionDbBook final : public PositionBook {
 public:
  // Installs itself on the engine and lends the engine's endgame scope to
  // the database; both are undone on destruction.
  PositionDbBook(PositionDatabase& db, Engine& engine);
  ~PositionDbBook() override;
  PositionDbBook(const PositionDbBook&) = delete;
  PositionDbBook& operator=(const PositionDbBook&) = delete;

  BookAnswer Lookup(Engine& engine, int ply, int side, int minimum_depth) override;
  void Learn(Engine& engine, const LearnedResult& result) override;

 private:
  // The endgame databases as the engine sees them. Whether the 8-piece
  // file itself is open is not part of the engine's view: it is taken to be
  // open, the usual case, which only decides the depth of the answer
  // without a move that the book gives inside the scope.
  class EngineScope final : public EndgameScope {
   public:
    explicit EngineScope(Engine& engine) : engine_(engine) {}
    bool InScope8(const WorkerTables& tables, int ply) const override;
    bool Base8Present() const override { return true; }

   private:
    Engine& engine_;
  };

  PositionDatabase& db_;
  Engine& engine_;
  EngineScope scope_;
};

}  // namespace velmora
