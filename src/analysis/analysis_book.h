// The position database as an analysis asks it: the opening entries'
// values as stored (no random offset), and what the analysis learns
// stored under its own label. Installed on the engine for the length of
// the analysis, in place of the book the engine plays with.
#pragma once

#include <string>

#include "positiondb/position_database.h"
#include "search/extension_points.h"

namespace velmora {

class AnalysisBook final : public PositionBook {
 public:
  AnalysisBook(PositionDatabase& db, Engine& engine, std::string learned_label);
  ~AnalysisBook() override;
  AnalysisBook(const AnalysisBook&) = delete;
  AnalysisBook& operator=(const AnalysisBook&) = delete;

  BookAnswer Lookup(Engine& engine, int ply, int side, int minimum_depth) override;
  void Learn(Engine& engine, const LearnedResult& result) override;

 private:
  PositionDatabase& db_;
  Engine& engine_;
  PositionBook* previous_;
  std::string label_;
};

}  // namespace velmora
