// Replays the regression corpus of the fuzzers: every input that once
// crashed, hung or contradicted a reader, and a few that reach deep into
// one, is fed again to its reader exactly as the fuzzer fed it. The test
// build runs under AddressSanitizer and UndefinedBehaviorSanitizer, so a
// fixed fault that returns fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "readers/input_readers.h"
#include "support/build_paths.h"

namespace velmora::fuzzing {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> BytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// Test names and failures show the reader by its name.
void PrintTo(const NamedReader& reader, std::ostream* out) { *out << reader.name; }

namespace {

class RegressionCorpus : public ::testing::TestWithParam<NamedReader> {};

TEST_P(RegressionCorpus, EveryInputReadsWithoutFault) {
  const NamedReader reader = GetParam();
  const fs::path folder = fs::path(velmora::testing::TestDataFolder()) / "fuzz" / reader.name;
  ASSERT_TRUE(fs::is_directory(folder)) << folder;
  std::vector<fs::path> inputs;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  ASSERT_FALSE(inputs.empty()) << folder;
  std::sort(inputs.begin(), inputs.end());
  for (const fs::path& input : inputs) {
    // A fault aborts the process: the name on standard error says which input.
    std::fprintf(stderr, "feeding %s\n", input.filename().c_str());
    const std::vector<std::uint8_t> bytes = BytesOf(input);
    reader.feed(bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(Fuzzers, RegressionCorpus, ::testing::ValuesIn(kInputReaders),
                         [](const ::testing::TestParamInfo<NamedReader>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::fuzzing
