// Where the tests find their data files and the command-line tool. The paths
// are compiled into build_paths.cpp alone, so that the other test objects do
// not depend on where the tree is checked out (and the compiler cache serves
// them to every work tree).
#pragma once

#include <string>

namespace velmora::testing {

// The folder tests/data of the source tree.
const std::string& TestDataFolder();

// The velmora-cli binary built beside the tests.
const std::string& CliPath();

// The misbehaving DamExchange engine of the match tests (fake_engine.cpp).
const std::string& FakeEnginePath();

}  // namespace velmora::testing
