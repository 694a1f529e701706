// Checking a generated 8-piece database: every position's stored value
// and distance must follow from its moves and the stored values of the
// positions they reach (or from the end of the game), as the files are
// opened and addressed by the program.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/protocol_sink.h"

namespace velmora {

struct VerificationOptions {
  std::filesystem::path folder;
  int max_pieces = 4;
  bool giveaway = false;
  std::int64_t sample = 0;  // 0: every position; else this many drawn at random
  int threads = 1;
};

struct VerificationResult {
  bool opened = false;  // false: the files could not be used at all (see error)
  std::string error;
  std::int64_t positions = 0;
  std::int64_t errors = 0;
  std::vector<std::string> first_errors;  // a few, as FEN texts with what was found
};

VerificationResult VerifyEndgameDatabase(const VerificationOptions& options, ProtocolSink& protocol);

}  // namespace velmora
