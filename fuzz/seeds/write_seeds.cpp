// velmora_fuzz_seeds OUT DATA: writes the seed inputs of every fuzzer into
// OUT/<fuzzer name>/, from the real PDN files of DATA/pdn and from files
// the program's writers (and the tests' endgame file writers) produce.
// Seeds are small: a few games of each collection, the smallest endgame
// classes, a position database of a few records.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "endgame/class_info_table.h"
#include "endgame/index_end16.h"
#include "gamesdb/games_db.h"
#include "positiondb/learning.h"
#include "positiondb/position_database.h"
#include "positiondb/position_key.h"
#include "positiondb/position_record.h"
#include "readers/endgame_archive.h"
#include "records/game_files.h"
#include "records/game_reader.h"
#include "records/position_file.h"
#include "records/text_encoding.h"
#include "shell/protocol_sink.h"
#include "shell/settings.h"
#include "support/endgame_file_writers.h"

namespace velmora::fuzzing {
namespace {

namespace fs = std::filesystem;

std::string ContentOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
}

// A part of a file (the "16" file is large and sparse).
std::string PartOf(const fs::path& file, std::int64_t offset, std::size_t length) {
  std::ifstream in(file, std::ios::binary);
  in.seekg(offset);
  std::string bytes(length, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(length));
  bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return bytes;
}

class SeedFolder {
 public:
  SeedFolder(fs::path out, std::string_view fuzzer) : folder_(std::move(out) / fuzzer) {
    fs::create_directories(folder_);
  }
  void Add(std::string_view bytes) {
    std::ofstream(folder_ / ("seed-" + std::to_string(++count_)), std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // A text read by the game reader: its first byte says how.
  void AddGameText(std::uint8_t how, std::string_view text) { Add(std::string(1, static_cast<char>(how)) + std::string(text)); }

 private:
  fs::path folder_;
  int count_ = 0;
};

// The games of a PDN collection: a game begins at a tag line that follows
// a line of moves.
std::vector<std::string> GamesOf(const std::string& collection, std::size_t wanted) {
  std::vector<std::string> games;
  std::size_t begin = 0;
  bool in_moves = false;
  for (std::size_t at = 0; at < collection.size() && games.size() < wanted;) {
    std::size_t end = collection.find('\n', at);
    end = end == std::string::npos ? collection.size() : end + 1;
    const std::string_view line(collection.data() + at, end - at);
    const std::size_t first = line.find_first_not_of(" \t\r\n");
    if (first != std::string_view::npos) {
      const bool tag = line[first] == '[';
      if (tag && in_moves) {
        games.push_back(collection.substr(begin, at - begin));
        begin = at;
      }
      in_moves = !tag;
    }
    at = end;
  }
  if (games.size() < wanted && begin < collection.size()) games.push_back(collection.substr(begin));
  return games;
}

void WritePositionTexts(const fs::path& out) {
  SeedFolder seeds(out, "position_text");
  for (const char* text : {"W:W21,22,23,24,25,26,27,28,29,30,31,32:B1,2,3,4,5,6,7,8,9,10,11,12.", "B:WK1,5:B28,K32",
                           "w:w1-12:b21-32", "B:Bc3,Kd4:Wa1,Kh8", "W:W18:B14", "W:WK10:BK23,K14."})
    seeds.Add(text);
}

// Game texts in every form the reader meets, and the own game file of the
// first game; `data` holds the real PDN files.
void WriteGames(const fs::path& out, const fs::path& data, const fs::path& scratch) {
  SeedFolder texts(out, "game_text");
  SeedFolder move_files(out, "move_file");
  for (const auto& entry : fs::directory_iterator(data / "pdn")) {
    if (entry.path().extension() != ".pdn") continue;
    const std::vector<std::string> games = GamesOf(ContentOf(entry.path()), 2);
    for (const std::string& game : games) texts.AddGameText(0, game);           // a PDN file, numeric notation
    texts.AddGameText(4 | 2, games.front());                                     // the clipboard, chess notation
    texts.AddGameText(0, utf8_to_windows1251(games.front() + games.back()));     // Windows-1251, two games: import
  }

  // One game read, then written as plain text and as the own game file.
  auto tables = WorkerTables::Create();
  auto record = std::make_unique<GameRecord>();
  reset_record(*record, *tables);
  GamesDb db;
  NullProtocol protocol;
  SilentWindow window;
  const InterfaceTexts interface_texts;
  ReaderContext context{*record, *tables, db, protocol, window, interface_texts};
  const fs::path pdn = scratch / "game.pdn";
  std::ofstream(pdn, std::ios::binary) << GamesOf(ContentOf(data / "pdn" / "abatsiev.pdn"), 1).front();
  read_game_file(pdn, context, ReaderOptions{.batch = true});
  const GameFileSettings settings;
  for (const auto& [form, name] : {std::pair{GameFileForm::Txt, "game.txt"}, std::pair{GameFileForm::MoveFile, "game.vgm"}})
    write_game_file(scratch / name, form, *record, *tables, settings, MoveFileExtras{}, BoardPicture{}, protocol);
  texts.AddGameText(1, ContentOf(scratch / "game.txt"));
  texts.AddGameText(1 | 4, ContentOf(scratch / "game.txt"));
  const std::string own = ContentOf(scratch / "game.vgm");
  move_files.Add(own);
  move_files.Add(own.substr(0, kOldMoveFileBytes));
}

void WriteSettings(const fs::path& out, const fs::path& scratch) {
  SeedFolder seeds(out, "settings_files");
  Settings settings = default_settings(ScreenSize{});
  write_settings(scratch, settings);
  seeds.Add(ContentOf(scratch / kMainSettingsFileName) + '\0' + ContentOf(scratch / kSettingsFileName));
  seeds.Add("; hand-edited\r\n[Regional]\r\nLanguage = \"Russian\"\r\n[Game]\r\nGive-away=1\r\n[Options]\r\nleft=-5\r\n");
}

// Archives of endgame files: each form with the companion files it needs.
void WriteEndgameFiles(const fs::path& out, const fs::path& scratch) {
  SeedFolder seeds(out, "endgame_file");
  using testing::TinySolution;
  const TinySolution& solution = TinySolution::TwoPieces(false);
  const ClassLayout layout = testing::LayOutClasses(solution.classes(), 0, 3);
  const testing::LogicalBlocks blocks = testing::ValueBlocks(layout, solution);
  const auto file = [&](const char* name) { return scratch / name; };
  // Pieces of the files written: whole files, or a part from an offset.
  struct Piece {
    std::uint8_t name;
    std::int64_t offset = 0;
    std::size_t length = std::string::npos;
  };
  const auto archive_of = [&](std::uint8_t options, std::initializer_list<Piece> pieces) {
    std::string archive(1, static_cast<char>(options));
    for (const Piece& piece : pieces) {
      const fs::path path = file(kEndgameArchiveNames[piece.name]);
      const std::size_t length =
          piece.length == std::string::npos ? static_cast<std::size_t>(fs::file_size(path) - piece.offset) : piece.length;
      AppendArchivePiece(archive, piece.name, static_cast<std::uint32_t>(piece.offset), PartOf(path, piece.offset, length));
    }
    return archive;
  };

  testing::WriteFlatFile(file(kFlatFileName), layout.table, blocks, 3);
  testing::WriteDistanceFile(file(kDistanceFileName), 3, layout.table, solution);
  seeds.Add(archive_of(0, {{0}, {5}}));

  testing::PackedFileOptions packed;
  packed.version = 3;
  testing::WritePackedFile(file(kPackedFileName), layout.table, blocks, packed);
  seeds.Add(archive_of(0, {{2}}));

  testing::WritePlainFile(file(kPlainFileName), layout.table, blocks, {});
  ClassInfoTable info{};
  info.fill(kClassInfoAsStored);
  testing::WriteClassInfoFile(file(kClassInfoFileName), info);
  seeds.Add(archive_of(0, {{3}, {4, kClassInfoOffset}}));

  const TinySolution& giveaway = TinySolution::TwoPieces(true);
  const ClassLayout giveaway_layout = testing::LayOutClasses(giveaway.classes(), 0, 3);
  testing::WriteFlatFile(file(kFlatGiveawayFileName), giveaway_layout.table, testing::ValueBlocks(giveaway_layout, giveaway), 3);
  seeds.Add(archive_of(1, {{1}, {9, 0, 0}}));

  testing::File16 file16;
  file16.classes = {PieceCounts{8, 0, 1, 0}};
  file16.counts = {12, 3456, 1, 2};
  testing::Write16File(file(kDatabase16FileName), file16);
  // The header and the block loaded at the opening; the file keeps its size.
  const auto size16 = static_cast<std::int64_t>(fs::file_size(file(kDatabase16FileName)));
  seeds.Add(archive_of(0, {{7, 0, 2 * kBlock16Bytes}, {7, size16, 0}}));
}

void WritePositionDatabase(const fs::path& out, const fs::path& scratch) {
  SeedFolder seeds(out, "position_database");
  {
    NullProtocol protocol;
    SilentWindow window;
    PositionDatabase db(scratch, protocol, window);
    if (!db.Open()) throw std::runtime_error("cannot create a position database: " + db.refusal());
    auto tables = WorkerTables::Create();
    const Position start = Position::Initial();
    tables->position(1) = start;
    tables->SetSideToMove(1, kWhite);
    put_db(db, key_of(start, kWhite), key_of(MirroredPosition(start), kBlack), 100, kProgramVersion, 10, 14, 5,
           "opening", *tables);
    put_db(db, key_of(start, kWhite), key_of(MirroredPosition(start), kBlack), 30, kProgramVersion, 11, 15, -3,
           kLearnedNote, *tables);
    db.Close();
  }
  seeds.Add(ContentOf(scratch / kWorkingDbFile));
}

// A peer's side of a short game: its request, an answer, moves with and
// without captured squares, chat, a take-back request and the game's end,
// each ended by NUL, one by LF.
void WriteDamExchange(const fs::path& out) {
  SeedFolder seeds(out, "damexchange");
  using namespace std::string_literals;
  seeds.Add("R01Velmora                         Z010000A\0"s);
  seeds.Add("A01Peer engine                     0\0M0002221700\0M00031914021803\0"s);
  seeds.Add("C Good luck\nB0010001\0E00\0"s);
}

// Position files as "Save position" writes them: the start with White to
// move, and an ending with kings, Black to move and both clocks set.
void WritePositionFiles(const fs::path& out) {
  SeedFolder seeds(out, "position_file");
  seeds.Add(position_file_bytes(PositionFileRecord{.position = Position::Initial()}));
  Position ending = Position::Empty();
  ending[5] = kWhiteMan;
  ending[18] = kWhiteKing;
  ending[23] = kBlackKing;
  ending[27] = kBlackMan;
  seeds.Add(position_file_bytes(
      PositionFileRecord{.position = ending, .side = kBlack, .white_clock = 61000, .black_clock = 59500, .whites_begin = false}));
}

}  // namespace
}  // namespace velmora::fuzzing

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  using namespace velmora::fuzzing;
  if (argc != 3) {
    std::cerr << "usage: velmora_fuzz_seeds OUT DATA\n";
    return 2;
  }
  const fs::path out = argv[1];
  const fs::path scratch = out / "scratch";
  fs::remove_all(out);
  for (const char* part : {"games", "settings", "endgame", "positiondb"}) fs::create_directories(scratch / part);
  WritePositionTexts(out);
  WriteGames(out, argv[2], scratch / "games");
  WriteSettings(out, scratch / "settings");
  WriteEndgameFiles(out, scratch / "endgame");
  WritePositionDatabase(out, scratch / "positiondb");
  WriteDamExchange(out);
  WritePositionFiles(out);
  fs::remove_all(scratch);
  std::cout << "seeds written to " << out.string() << '\n';
  return 0;
}
