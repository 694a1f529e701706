// The endgame databases of a program folder, opened as the program opens
// them and installed in an engine for as long as this object lives. The
// tool's transposition table keeps its size.
#pragma once

#include <filesystem>
#include <iostream>
#include <optional>

#include "endgame/engine_link.h"
#include "endgame/open_end_db.h"
#include "search/engine.h"
#include "shell/protocol_sink.h"

namespace velmora::cli {

class FolderEndgames {
 public:
  FolderEndgames(const std::filesystem::path& folder, Engine& engine, ProtocolSink& protocol) {
    EndgameOpenOptions options;
    options.folder = folder;
    options.giveaway = engine.giveaway();
    opening_ = open_end_db(options, protocol);
    // The tool's protocol is usually silent: what the engine plays without
    // is said on the error stream.
    for (const UnusableEndgameFile& file : opening_.unusable)
      std::cerr << "velmora-cli: endgame database " << UnusableFileText(file) << '\n';
    if (!opening_.databases) return;
    link_.emplace(*opening_.databases, engine);
    link_->Install();
  }
  FolderEndgames(const FolderEndgames&) = delete;
  FolderEndgames& operator=(const FolderEndgames&) = delete;

  // The opened files; nullptr when the folder's databases could not be opened.
  EndgameFiles* files() const { return opening_.databases.get(); }

 private:
  EndgameOpening opening_;
  std::optional<EndgameEngineLink> link_;
};

}  // namespace velmora::cli
