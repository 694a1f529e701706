// Lends ply 1 of the tables to a database write: some learning rules read
// the root position and its side to move from there, so a write that does
// not come from the search (an imported record, a user's opening move)
// puts its own position there and gives the old one back afterwards.
#pragma once

#include <cstdint>

#include "rules/worker_tables.h"

namespace velmora {

class RootBoardLoan {
 public:
  RootBoardLoan(WorkerTables& tables, const Position& position, int side)
      : tables_(tables), saved_(tables.position(1)), saved_before_(tables.colxod[0]), saved_root_(tables.colxod[1]) {
    Lend(position, side);
  }
  ~RootBoardLoan() {
    tables_.position(1) = saved_;
    tables_.colxod[0] = saved_before_;
    tables_.colxod[1] = saved_root_;
  }
  RootBoardLoan(const RootBoardLoan&) = delete;
  RootBoardLoan& operator=(const RootBoardLoan&) = delete;

  void Lend(const Position& position, int side) {
    tables_.position(1) = position;
    tables_.colxod[0] = static_cast<std::int8_t>(-side);
    tables_.colxod[1] = static_cast<std::int8_t>(side);
  }

 private:
  WorkerTables& tables_;
  Position saved_;
  std::int8_t saved_before_;
  std::int8_t saved_root_;
};

}  // namespace velmora
