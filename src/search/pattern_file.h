// The evaluation's learned patterns: up to 25 small configurations of two
// or three squares read from a text file in the program folder.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "search/score.h"
#include "shell/protocol_sink.h"

namespace velmora {

struct Pattern {
  int square_count = 0;               // 2 or 3
  std::array<int, 3> squares{};       // internal numbering
  std::array<int, 3> codes{};         // the piece code required on each square
  int extra = 0;                      // the eighth field: kept, not used
};

inline constexpr int kMaxPatterns = 25;

struct PatternSet {
  std::array<Pattern, kMaxPatterns> patterns{};
  int count = 0;
};

// "Velmora_AI.vdb", or "Velmora_AI_p.vdb" in the give-away game.
std::string PatternFileName(Variant variant);

// One line of the file: eight signed integers of two characters each. On
// a malformed line, nullopt and the reason in `error`.
std::optional<Pattern> ParsePatternLine(std::string_view line, std::string& error);

// Reads the pattern file of the variant from `folder`. A missing file gives
// no patterns; a malformed line is reported in the protocol and skipped.
// Every pattern read is written to the protocol.
PatternSet LoadPatterns(const std::filesystem::path& folder, Variant variant, ProtocolSink& protocol);

}  // namespace velmora
