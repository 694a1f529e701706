/*
 * Builds input for reading benchmarks in two steps: GamesOfFolder cuts the PDN files of a folder
 * into single game texts, and WriteBenchFile repeats those texts until the wanted number is
 * reached. The list is passed between them by the caller.
 */
#include "cli/bench_games.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string_view>

#include "records/game_text_lines.h"

namespace velmora::cli {

std::vector<std::string> GamesOfFolder(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  // With the error code a missing folder gives an empty list instead of an exception.
  std::error_code error;
  for (const auto& item : std::filesystem::directory_iterator(folder, error))
    if (item.path().extension() == ".pdn") files.push_back(item.path());
  // Directory order is unspecified; sorting makes the same folder give the same sequence of games.
  std::sort(files.begin(), files.end());
  std::vector<std::string> games;
  for (const std::filesystem::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The lines are views into `text`, which must stay alive and unchanged while the splitter
    // runs.
    const std::vector<std::string_view> lines = split_lines(text);
    GameTextSplitter splitter(lines, false);
    GameText game;
    while (splitter.Next(game)) {
      std::string written;
      for (const std::string& tag : game.tag_lines) written += tag + "\r\n";
      games.push_back(written + "\r\n" + game.move_text + "\r\n");
    }
  }
  return games;
}

std::filesystem::path WriteBenchFile(const std::vector<std::string>& games, long long wanted, const std::string& name) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()) + ".pdn");
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  // The index wraps around: 3 games and 5 wanted give 0, 1, 2, 0, 1. `games` must not be empty
  // when `wanted` is positive, as its size is the divisor.
  for (long long g = 0; g < wanted; ++g) out << games[static_cast<std::size_t>(g) % games.size()] << "\r\n";
  return file;
}

}  // namespace velmora::cli
