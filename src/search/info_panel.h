// The information panel beside the board: the material on the board, the
// advancement balance, the score with the moves left to a proven end and,
// with the details switched on, the search's node count and time.
#pragma once

#include <cstdint>
#include <string>

#include "rules/position.h"
#include "shell/interface_texts.h"

namespace velmora {

class Engine;

// A proven result as the panel's side sees it: the front end writes the
// outcome text in white for a win and in red for a loss.
enum class PanelOutcome { None, Win, Loss };

struct InfoPanel {
  std::string material;     // "8+1 vs 7": the panel's side first, kings after "+"
  std::string advancement;  // "+3", "0", "-2": rows gained, the panel's side against the other
  std::string score;        // `ocen`, "?" for exactly +-29000, or the moves to a proven end
  PanelOutcome outcome = PanelOutcome::None;
  std::string outcome_text;  // shown beside the moves to the end
  // Empty unless the details are switched on.
  std::string nodes;    // "830K", "12M"
  std::string elapsed;  // "0:01:05"
  std::uint64_t nodes_per_second = 0;
};

struct InfoPanelInput {
  Position position = Position::Initial();
  int panel_side = kWhite;
  int ocen = 0;
  bool details = false;
  std::uint64_t nodes = 0;
  std::int64_t elapsed_ms = 0;
  std::uint64_t nodes_per_second = 0;
  Language language = Language::English;
};

InfoPanel BuildInfoPanel(const InfoPanelInput& input);

// The parts of the panel, for front ends that lay it out themselves.
std::string MaterialText(const Position& position, int panel_side);
int AdvancementBalance(const Position& position, int panel_side);
// Moves to a proven end for |ocen| above a database win; -1 otherwise.
int MovesToEnd(int ocen);
std::string ScoreLabelText(int ocen, Language language);
std::string NodeCountText(std::uint64_t nodes);
std::string ElapsedText(std::int64_t elapsed_ms);

// Hands the panel of the engine's current search (the position at ply 1,
// the game's score `ocen`, the counters) to the display.
void RefreshInfoPanel(Engine& engine);
// The progress display refreshes the panel only this often (350 ms).
bool InfoPanelDue(Engine& engine);

}  // namespace velmora
