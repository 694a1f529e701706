// What every analysis works with: the engine (with the position and
// endgame databases installed on it), the protocol, where it shows its
// progress, the Stop request, and how long each engine decision may think.
// The window and velmora-cli build one; tests build one with a small
// engine and a fixed depth.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "records/notation.h"
#include "rules/position.h"
#include "search/engine.h"
#include "search/move_decision.h"
#include "shell/interface_texts.h"
#include "shell/protocol_sink.h"

namespace velmora {

class AnalysisBook;
class EndgameFiles;
class PositionDatabase;

// Stop ends an analysis after the engine decision that runs; closing the
// program ends it too, but then nothing is written.
class AnalysisStop {
 public:
  void Request() { stop_.store(true, std::memory_order_relaxed); }
  void RequestClose() { close_.store(true, std::memory_order_relaxed); }
  void Clear() {
    stop_.store(false, std::memory_order_relaxed);
    close_.store(false, std::memory_order_relaxed);
  }
  bool Requested() const { return stop_.load(std::memory_order_relaxed) || Closing(); }
  bool Closing() const { return close_.load(std::memory_order_relaxed); }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<bool> close_{false};
};

// Where an analysis reports while it runs. The window shows the text in
// its forecast label and processes its events; the tool prints it.
class AnalysisProgress {
 public:
  virtual ~AnalysisProgress() = default;
  // The text of the forecast label ("predict").
  virtual void ShowProgress(std::string_view text) { (void)text; }
  // Between two engine decisions: the place to let the window breathe.
  virtual void PumpEvents() {}
  // A game analysis looks at the position before a half-move now.
  virtual void ShowPosition(const Position& position, int side) { (void)position, (void)side; }
  // A game analysis has finished half-move `half_move` (numbered from 1).
  virtual void OnHalfMoveAnalysed(int half_move, int analysed_so_far) { (void)half_move, (void)analysed_so_far; }
  // A position analysis has finished a round; its line as the tool prints it.
  virtual void OnRound(std::string_view line) { (void)line; }
};

struct AnalysisLimits {
  // Thinking time of one engine decision.
  std::int64_t movetime_ms = 1000;
  // Tools and tests: every decision searches exactly this depth instead.
  int fixed_depth = 0;
};

struct AnalysisContext {
  AnalysisContext(Engine& engine_in, ProtocolSink& protocol_in, AnalysisProgress& progress_in, AnalysisStop& stop_in,
                  const InterfaceTexts& texts_in)
      : engine(engine_in), protocol(protocol_in), progress(progress_in), stop(stop_in), texts(texts_in) {}

  Engine& engine;
  ProtocolSink& protocol;
  AnalysisProgress& progress;
  AnalysisStop& stop;
  const InterfaceTexts& texts;
  Notation notation = kDefaultNotation;
  AnalysisLimits limits;
  // The endgame files opened by the program, when any: the game analysis
  // switches their refinement off while it runs.
  EndgameFiles* endgame_files = nullptr;
  // Seed of the position analysis's random offsets (0: from the system).
  std::uint32_t seed = 0;
  // The position database the engine's book reads, when one is open: the
  // analysis asks it for the opening entries' values as stored and learns
  // into it under `learned_label` (empty: the engine's usual label).
  PositionDatabase* position_db = nullptr;
  std::string learned_label;

  std::string Text(int english_entry) const { return std::string(texts.Text(BaseOf(english_entry))); }
};

// One engine decision for `side` in `position` within the context's limits.
// The engine's stop flag is cleared first: Stop ends the analysis between
// decisions, not inside one.
DecisionResult DecideForAnalysis(AnalysisContext& context, const Position& position, int side,
                                 std::int64_t movetime_ms = -1);

// The text of a move (from, to) in `notation`; a capture is written with
// the notation's capture separator.
std::string AnalysisMoveText(int from, int to, bool capture, Notation notation);

// While an analysis runs the engine reports its evaluations to nobody,
// sees no game history and asks the analysis's book; the previous ports
// come back when this guard ends.
class AnalysisEngineGuard {
 public:
  explicit AnalysisEngineGuard(AnalysisContext& context);
  ~AnalysisEngineGuard();
  AnalysisEngineGuard(const AnalysisEngineGuard&) = delete;
  AnalysisEngineGuard& operator=(const AnalysisEngineGuard&) = delete;

 private:
  Engine& engine_;
  GameRecordPort* saved_record_;
  std::unique_ptr<AnalysisBook> book_;
};

}  // namespace velmora
