#include "support/build_paths.h"

// Only the core tests build the fake engine beside them.
#ifndef VELMORA_FAKE_ENGINE_PATH
#define VELMORA_FAKE_ENGINE_PATH ""
#endif

namespace velmora::testing {

const std::string& TestDataFolder() {
  static const std::string folder = VELMORA_TEST_DATA;
  return folder;
}

const std::string& CliPath() {
  static const std::string path = VELMORA_CLI_PATH;
  return path;
}

const std::string& FakeEnginePath() {
  static const std::string path = VELMORA_FAKE_ENGINE_PATH;
  return path;
}

}  // namespace velmora::testing
