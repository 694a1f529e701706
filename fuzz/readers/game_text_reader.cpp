// The game reader on a PDN file, a plain-text file or the clipboard, in
// either notation, with the options of the commands that read games. The
// encoding is detected from the bytes as for any file the user opens.
#include <memory>
#include <string>

#include "gamesdb/db_game_writer.h"
#include "gamesdb/games_db.h"
#include "readers/input_readers.h"
#include "readers/scratch_folder.h"
#include "records/game_files.h"
#include "records/game_reader.h"
#include "records/game_text_writer.h"
#include "records/text_encoding.h"
#include "shell/protocol_sink.h"
#include "shell/window_port.h"

namespace velmora::fuzzing {
namespace {

// The first byte of the input: how the text is read.
struct ReadingChoice {
  explicit ReadingChoice(std::uint8_t byte)
      : source(byte & 3),
        chess(byte & 4),
        batch(byte & 8),
        save_to_db(byte & 16),
        only_setup_games(byte & 32),
        import_always(byte & 64),
        replace_database(byte & 128) {}
  int source;  // 0 ".pdn", 1 ".txt", 2 the clipboard, 3 ".PGN"
  bool chess;
  bool batch;
  bool save_to_db;
  bool only_setup_games;
  bool import_always;
  bool replace_database;  // the answer to "Replacing current Parts DataBase?"
};

// Holds the text on its clipboard; answers the first question as chosen
// and every later one with Yes, so that an import goes on.
class ReaderWindow final : public WindowPort {
 public:
  ReaderWindow(std::string clipboard, bool first_answer)
      : clipboard_(std::move(clipboard)), first_answer_(first_answer) {}
  bool AskYesNo(std::string_view, std::string_view) override {
    const bool answer = asked_ ? true : first_answer_;
    asked_ = true;
    return answer;
  }
  std::string ClipboardText() override { return clipboard_; }

 private:
  std::string clipboard_;
  bool first_answer_;
  bool asked_ = false;
};

// A fixed date, so that an input reads the same on every run.
constexpr Timestamp kReadingDay{2024, 3, 9, 12, 5};

// What was read, written as the program saves it: the games database as
// "Save PDN DB to disk" writes it after an import, else the game on the
// board as "Save game" writes PDN.
std::string WrittenAsPdn(const GamesDb& db, bool imported, GameRecord& record, WorkerTables& tables,
                         Notation notation, ProtocolSink& protocol) {
  if (!imported) {
    GameTextOptions options;
    options.format = GameTextFormat::Pdn;
    options.notation = notation;
    return write_game_text(record, tables, options, protocol);
  }
  std::string text;
  for (int g = 1; g <= db.games_count(); ++g)
    if (db.game(g).deleted == 0) text += write_db_game(db, g, tables, DbGameWriteOptions{});
  return text;
}

struct Written {
  std::string text;
  bool imported = false;
};

// The PDN text `written` read again as a file and written once more.
Written ReadAndWriteAgain(const Written& written, WorkerTables& tables, Notation notation) {
  auto record = std::make_unique<GameRecord>();
  reset_record(*record, tables, ResetOptions{.when = kReadingDay});
  GamesDb db;
  NullProtocol protocol;
  ReaderWindow window({}, true);
  const InterfaceTexts texts;
  ReaderContext context{*record, tables, db, protocol, window, texts};
  ReaderOptions options;
  options.notation = notation;
  options.import_always = written.imported;
  options.today = kReadingDay;
  const std::filesystem::path file = EmptyScratchFolder() / "written.pdn";
  WriteBytes(file, written.text);
  const ReadReport report = read_game_file(file, context, options);
  return {WrittenAsPdn(db, report.imported, *record, tables, notation, protocol), report.imported};
}

// Read, write, read, write: the second writing gives the bytes of the
// first, and both are UTF-8, whatever the input was (plain text: see below).
void CheckRoundTrip(const GamesDb& db, const ReadReport& report, GameRecord& record, WorkerTables& tables,
                    Notation notation, bool plain_text) {
  if (report.outcome != ReadReport::Outcome::Read || !report.not_stored.empty()) return;
  NullProtocol protocol;
  const Written first{WrittenAsPdn(db, report.imported, record, tables, notation, protocol), report.imported};
  if (!is_valid_utf8(first.text)) Contradiction("a game was written as invalid UTF-8: " + first.text);
  if (first.text.empty()) return;  // no game was kept (all refused without a set-up position, say)
  const Written second = ReadAndWriteAgain(first, tables, notation);
  // Plain text reads by its own rules (a variation is the Note there, the
  // comment before the first move is in PDN): the PDN saved from it is
  // stable from its first reading as PDN on.
  const Written& before = plain_text ? second : first;
  const Written after = plain_text ? ReadAndWriteAgain(second, tables, notation) : second;
  if (after.text != before.text)
    Contradiction("a written game reads back as another:\n" + before.text + "\n---- then ----\n" + after.text);
}

}  // namespace

void FeedGameText(Input input) {
  if (input.empty()) return;
  const ReadingChoice choice(input[0]);
  const std::string text(AsText(input.subspan(1)));

  static const std::unique_ptr<WorkerTables> tables = WorkerTables::Create();
  auto record = std::make_unique<GameRecord>();
  reset_record(*record, *tables, ResetOptions{.when = kReadingDay});
  GamesDb games_db;
  NullProtocol protocol;
  ReaderWindow window(choice.source == 2 ? text : std::string(), choice.replace_database);
  const InterfaceTexts texts;
  ReaderContext context{*record, *tables, games_db, protocol, window, texts};

  ReaderOptions options;
  options.notation = choice.chess ? Notation::Chess : Notation::Numeric;
  options.batch = choice.batch;
  options.save_to_db = choice.save_to_db;
  options.only_setup_games = choice.only_setup_games;
  options.import_always = choice.import_always;
  options.today = kReadingDay;

  if (choice.source == 2) {
    const ReadReport report = load_game_from_clipboard(context, options);
    CheckRoundTrip(games_db, report, *record, *tables, options.notation, false);
    return;
  }
  static constexpr const char* kFileNames[] = {"games.pdn", "games.txt", "", "GAMES.PGN"};
  const std::filesystem::path file = EmptyScratchFolder() / kFileNames[choice.source];
  WriteBytes(file, text);
  const ReadReport report = read_game_file(file, context, options);
  CheckRoundTrip(games_db, report, *record, *tables, options.notation, choice.source == 1);
}

}  // namespace velmora::fuzzing
