// The folder of random games and positions.
#include "control/random_position.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include "control/controller_tick.h"

namespace velmora {

namespace {

constexpr const char* kFolderMissing = " Folder \"Flying\" missing! ";
constexpr const char* kNothingThere = " Flying positions/games missing! ";

// Looks only at the folder itself, not at subfolders, and compares extensions exactly, so ".PDN"
// does not count as ".pdn". Errors go into error codes instead of exceptions: a listing that
// breaks off yields the files found so far, and an entry whose status cannot be read is skipped.
std::vector<std::filesystem::path> files_with_extension(const std::filesystem::path& folder, const char* extension) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code status_error;
    if (!it->is_regular_file(status_error) || status_error) continue;
    if (it->path().extension() == extension) files.push_back(it->path());
  }
  // The listing order of the file system is not the user's business, but
  // the same seed must choose the same file.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

// Exactly one of choice and message is filled on return.
FlyingResult choose_flying_file(const std::filesystem::path& program_folder, std::mt19937& random) {
  FlyingResult result;
  const std::filesystem::path folder = program_folder / kFlyingFolder;
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    result.message = kFolderMissing;
    return result;
  }
  struct Kind {
    const char* extension;
    bool position;
  };
  // The order of the kinds is their priority, not a weight: one ".pdn" beside ten ".vgm" files is
  // picked every time. An empty kind is passed over before the draw, which also keeps size() - 1
  // from wrapping round at zero.
  for (const Kind kind : {Kind{".pdn", false}, Kind{".vgm", false}, Kind{".vpo", true}}) {
    const std::vector<std::filesystem::path> files = files_with_extension(folder, kind.extension);
    if (files.empty()) continue;
    std::uniform_int_distribution<std::size_t> pick(0, files.size() - 1);
    result.choice = FlyingChoice{files[pick(random)], kind.position};
    return result;
  }
  result.message = kNothingThere;
  return result;
}

void LoadRandomPosition(GameSession& session) {
  const FlyingResult result = choose_flying_file(session.options.folder, session.random);
  if (!result.choice) {
    session.Log(result.message);
    session.window.Inform("Velmora", result.message);
    return;
  }
  // The flag tells the loader whether to expect a position or a whole game.
  LoadRequest(session, result.choice->file, result.choice->position);
}

}  // namespace velmora
