// The games the reading benchmarks read: the test collections, repeated
// into one temporary PDN file of the wanted size.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velmora::cli {

// The games of the PDN files of a folder, each as the text of one game.
std::vector<std::string> GamesOfFolder(const std::filesystem::path& folder);

// A PDN file in the temporary folder holding `wanted` games, `games` over
// and over; its name starts with `name` and carries the process number.
std::filesystem::path WriteBenchFile(const std::vector<std::string>& games, long long wanted, const std::string& name);

}  // namespace velmora::cli
