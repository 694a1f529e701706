#include "records/game_files.h"

#include <gtest/gtest.h>

#include "support/game_reading.h"

namespace velmora {
namespace {

using testing::GameReading;
using testing::ReadFile;
using testing::WriteFile;

// Holds three half-moves, the count the load test expects back from the text reader.
const char* const kGame = "[Event \"Cup\"]\n[White \"Ann\"]\n[Black \"Bob\"]\n1. c3-d4 f6-g5 2. b2-c3 *\n";

// With start position 0, rfind tries only the beginning of the text, so this is a prefix test that
// does not search the rest.
bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

TEST(GameFiles, TheFormPickedInTheSaveDialogChoosesTheWriter) {
  struct Case {
    // Filter numbers count from 1; the own format is number 1 and is covered by the later tests.
    int filter_index;
    const char* chosen;
    const char* written;  // the document and the applet forms force their extension
    const char* begins;
  };
  const Case cases[] = {
      {2, "g.txt", "g.txt", "1.c3-d4 f6-g5 2.b2-c3 "},
      {3, "g.pdn", "g.pdn", "[White \"Ann\"]"},
      {4, "g.vgm", "g.doc", "{\\rtf1"},
      {5, "g.txt", "g.app", "Ann - Bob, Cup, ,Ann - Bob, Cup, , *\r\n1222"},
  };
  for (const Case& c : cases) {
    GameReading reading;
    reading.Read(kGame);
    GameFileSettings settings;
    // Only the path matters here: no file of this name is written, yet its folder and name must
    // turn up in the dialog request below.
    settings.last_game_file = reading.folder / "last.vgm";
    reading.window.file_choices.push_back({(reading.folder / c.chosen).string(), c.filter_index});
    const SaveGameResult saved =
        save_game(reading.record, *reading.tables, settings, {}, {}, reading.window, reading.texts, reading.protocol);
    ASSERT_TRUE(saved.saved) << c.chosen << ": " << saved.error;
    // For filter 4 the user picks g.vgm but the result must name g.doc, the file really written.
    EXPECT_EQ(saved.file, reading.folder / c.written);
    EXPECT_TRUE(StartsWith(ReadFile(reading.folder / c.written), c.begins)) << ReadFile(reading.folder / c.written);
    // The dialog proposes the last game file's folder and name.
    ASSERT_EQ(reading.window.file_requests.size(), 1u);
    const FileDialogRequest& request = reading.window.file_requests[0];
    EXPECT_EQ(request.folder, reading.folder.path().string());
    EXPECT_EQ(request.proposed_name, "last.vgm");
    EXPECT_EQ(request.filter, kSaveGameFilter);
  }
}

TEST(GameFiles, AGameLongerThanTheOwnFormatIsRefusedOrSavedAsPdn) {
  // 250 full moves of two kings: the own format holds 150.
  std::string moves;
  // Both kings return to their squares every four half-moves, so the text stays playable at any
  // length: 125 rounds of 4 make 500 half-moves, or 250 pairs.
  for (int i = 0; i < 125; ++i) moves += "a1-b2 h4-g3 b2-a1 g3-h4 ";
  GameReading reading;
  reading.Read("[FEN \"W:WK29:BK20\"]\n" + moves + "\n");
  // Makes sure the record really holds all 250 pairs; a game cut while reading could fit the own
  // format and void the test.
  ASSERT_EQ(last_pair_with_a_move(reading.record), 250);

  // Written without asking: refused, nothing on disk.
  const std::filesystem::path own = reading.folder / "long.vgm";
  // This call is given no window, so it has no way to offer another form and must fail with a text
  // that explains why.
  SaveGameResult saved = write_game_file(own, GameFileForm::MoveFile, reading.record, *reading.tables, {}, {}, {},
                                         reading.protocol);
  EXPECT_FALSE(saved.saved);
  EXPECT_NE(saved.error.find("250 moves"), std::string::npos) << saved.error;
  EXPECT_NE(saved.error.find("PDN"), std::string::npos) << saved.error;
  EXPECT_FALSE(std::filesystem::exists(own));

  // Through the dialog the user is offered PDN: "No" saves nothing...
  reading.window.file_choices.push_back({own.string(), 1});
  reading.window.yes_no_answers.push_back(false);
  saved = save_game(reading.record, *reading.tables, {}, {}, {}, reading.window, reading.texts, reading.protocol);
  EXPECT_FALSE(saved.saved);
  // One question per save: the refusal and the offer of PDN come together.
  ASSERT_EQ(reading.window.questions.size(), 1u);
  EXPECT_NE(reading.window.questions[0].find("PDN"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(own));
  // ...and "Yes" writes the whole game as PDN, which reads back whole.
  reading.window.file_choices.push_back({own.string(), 1});
  reading.window.yes_no_answers.push_back(true);
  saved = save_game(reading.record, *reading.tables, {}, {}, {}, reading.window, reading.texts, reading.protocol);
  ASSERT_TRUE(saved.saved) << saved.error;
  // The user chose long.vgm; accepting the offer changes the extension as well as the content.
  EXPECT_EQ(saved.file, reading.folder / "long.pdn");
  GameReading back;
  back.ReadFile(saved.file);
  // Two texts for each of the 250 pairs, so nothing was lost on the way out or back.
  EXPECT_EQ(back.MoveTexts().size(), 500u);
}

TEST(GameFiles, TheOwnGameFileReadsBackThroughLoadGame) {
  GameReading source;
  source.Read(kGame);
  const std::filesystem::path file = source.folder / "game.vgm";
  source.window.file_choices.push_back({file.string(), 1});
  ASSERT_TRUE(save_game(source.record, *source.tables, {}, {}, {}, source.window, source.texts, source.protocol).saved);

  // A second, fresh fixture: its moves can only have come from the file.
  GameReading reading;
  ReaderContext context = reading.Context();
  const LoadGameResult loaded = load_game_file(file, context, {});
  // The own member is filled when the file was taken for the own format, even if reading it then
  // failed; ok tells the two apart.
  ASSERT_TRUE(loaded.own.has_value());
  EXPECT_TRUE(loaded.own->ok) << loaded.own->message;
  EXPECT_EQ(reading.MoveTexts(), source.MoveTexts());
  // Any extension but the text forms is taken for the own file; a text
  // form is read by the game reader whatever the case of its extension.
  WriteFile(reading.folder / "broken.dat", "not a game file");
  const LoadGameResult broken = load_game_file(reading.folder / "broken.dat", context, {});
  ASSERT_TRUE(broken.own.has_value());
  EXPECT_FALSE(broken.own->ok);
  EXPECT_EQ(broken.own->message, "Incorrect file structure!");
  // The failed load must leave the game loaded before it untouched.
  EXPECT_EQ(reading.MoveTexts(), source.MoveTexts());
  WriteFile(reading.folder / "GAME.PDN", kGame);
  const LoadGameResult text = load_game_file(reading.folder / "GAME.PDN", context, {});
  // An empty own member shows that the upper-case extension still led to the text reader.
  EXPECT_FALSE(text.own.has_value());
  EXPECT_EQ(text.text.moves, 3);
}

TEST(GameFiles, CancellingTheDialogsDoesNothing) {
  GameReading reading;
  reading.Read(kGame);
  EXPECT_FALSE(save_game(reading.record, *reading.tables, {}, {}, {}, reading.window, reading.texts, reading.protocol)
                   .saved);
  EXPECT_FALSE(choose_game_file(reading.window, reading.texts, reading.folder / "last.pdn").has_value());
  // The first form shows every game file, PDN files among them.
  EXPECT_EQ(reading.window.file_requests.back().filter,
            "All game files|*.pdn;*.pgn;*.txt;*.vgm|Velmora game|*.vgm|TXT file|*.txt|PDN file|*.pdn;*.pgn");
  EXPECT_EQ(reading.window.file_requests.back().filter_index, 1);
  EXPECT_EQ(reading.window.file_requests.back().folder, reading.folder.path().string());
}

}  // namespace
}  // namespace velmora
