// A fresh game record, tables, games database, protocol and window for
// tests that read and write games, with helpers to read a text as a file.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gamesdb/games_db.h"
#include "support/build_paths.h"
#include "records/game_reader.h"
#include "records/game_text_lines.h"
#include "rules/move_generation.h"
#include "shell/protocol_sink.h"
#include "support/recording_window.h"
#include "support/temporary_folder.h"

namespace velmora::testing {

// The lines of a written text, without their line ends.
inline std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (std::string_view line : split_lines(text)) lines.emplace_back(line);
  return lines;
}

inline std::filesystem::path TestDataFile(const std::string& name) {
  return std::filesystem::path(TestDataFolder()) / name;
}

struct GameReading {
  std::unique_ptr<WorkerTables> tables = WorkerTables::Create();
  std::unique_ptr<GameRecord> owned_record = std::make_unique<GameRecord>();
  GameRecord& record = *owned_record;
  GamesDb db;
  RecordingProtocol protocol;
  RecordingWindow window;
  InterfaceTexts texts;
  TemporaryFolder folder;

  GameReading() { reset_record(record, *tables, ResetOptions{.when = Timestamp{2024, 3, 9, 12, 5}}); }

  ReaderContext Context() { return {record, *tables, db, protocol, window, texts}; }

  // Writes `text` to a file of that name in the temporary folder and reads it.
  ReadReport Read(const std::string& text, const std::string& name = "game.pdn", ReaderOptions options = {}) {
    const std::filesystem::path file = folder / name;
    WriteFile(file, text);
    return ReadFile(file, options);
  }
  ReadReport ReadFile(const std::filesystem::path& file, ReaderOptions options = {}) {
    options.today = Timestamp{2024, 3, 9, 12, 5};
    ReaderContext context = Context();
    return read_game_file(file, context, options);
  }

  // The recorded move texts of the game, without markers, in order.
  std::vector<std::string> MoveTexts() const {
    std::vector<std::string> texts_out;
    for (int k = 1; k <= record.recorded_moves && k <= kMaxFullMoves; ++k) {
      for (const int side : {kWhite, kBlack}) {
        std::string text(move_text_of(record, k, side));
        while (!text.empty() && text.back() == ' ') text.pop_back();
        if (!text.empty()) texts_out.push_back(text);
      }
    }
    return texts_out;
  }

  // The move texts of stored game g.
  std::vector<std::string> StoredMoveTexts(int game) const {
    std::vector<std::string> out;
    const GamesDb::MoveRange range = db.moves_of(game);
    for (int row = range.first; row < range.end; ++row) out.emplace_back(db.move(row).text.view());
    return out;
  }

  int ProtocolLinesContaining(const std::string& fragment) const {
    int count = 0;
    for (const std::string& line : protocol.lines()) count += line.find(fragment) != std::string::npos;
    return count;
  }
};

}  // namespace velmora::testing
