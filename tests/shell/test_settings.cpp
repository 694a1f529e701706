/*
 * Checks how the settings are read, corrected and saved, using real files in a temporary folder
 * that each fixture test gets anew. Most tests write Velmora.ini, call read_settings and compare
 * fields. The saving tests call write_settings and then look at the values read back, at the raw
 * file text, or at both. Velmora_main.ini lies beside Velmora.ini and carries the save-on-exit
 * switch. The SettingsRules tests touch no files: they check the rules that turn stored booleans
 * into an item state, a playing mode or a level.
 */
#include "shell/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "shell/settings_rules.h"
#include "support/temporary_folder.h"

namespace velmora {
namespace {

using testing::ReadFile;
using testing::TemporaryFolder;
using testing::WriteFile;

// The expected limits belong to this screen: the last accepted Top is 738 and the last accepted
// Left is 994, each 30 below the height or width.
constexpr ScreenSize kScreen{1024, 768};

class SettingsTest : public ::testing::Test {
 protected:
  // Replaces the whole of Velmora.ini before reading, so a second call in one test sees nothing of
  // the first text. A Velmora_main.ini written earlier would stay.
  Settings ReadWith(const std::string& velmora_ini) {
    WriteFile(folder_ / "Velmora.ini", velmora_ini);
    return read_settings(folder_.path(), kScreen);
  }
  TemporaryFolder folder_;
};

TEST_F(SettingsTest, WithoutFilesTheProgramStartsWithTheDefaults) {
  // The folder is still empty here, so every value checked below is a default.
  const Settings s = read_settings(folder_.path(), kScreen);
  EXPECT_TRUE(s.save_on_exit);
  EXPECT_EQ(mode_after_reading(s), PlayingMode::PlayerComputer);
  EXPECT_EQ(s.model_of_game, GameModel::Usual);
  EXPECT_EQ(level_after_reading(s), PlayingLevel::Hard);
  EXPECT_EQ(s.language, 1);
  EXPECT_TRUE(s.rotated);
  EXPECT_EQ(s.time_for_first_moves, 60000);
  EXPECT_EQ(s.number_of_first_moves, 40);
  EXPECT_EQ(s.time_for_next_moves, 60000);
  EXPECT_EQ(s.number_of_next_moves, 40);
  EXPECT_EQ(s.moves_at_line, 1);
  EXPECT_EQ(s.board_size, 634);
  // The default board size depends on the screen: 634 at 1024x768, but 600 at 800x600.
  EXPECT_EQ(read_settings(folder_.path(), ScreenSize{800, 600}).board_size, 600);
  EXPECT_FALSE(read_giveaway(folder_.path()));
}

TEST_F(SettingsTest, ValuesOutOfRangeAreCorrected) {
  struct Case {
    const char* line;  // in its section
    // A member pointer lets one loop check any int field. Null stands for stats_total[5], an array
    // element that such a pointer cannot name.
    int Settings::*field;
    int expected;
  };
  // A number out of range and a text that is no number end differently: Moves_at_line=9 becomes 6,
  // but "many" gives the default 1. Board_size=119 likewise becomes 638, while "x" gives 634.
  // Several limits are tested from both sides, such as 119 and 120, so that a shift by one is
  // noticed.
  const Case cases[] = {
      {"[Advanced]\nMoves_at_line=6", &Settings::moves_at_line, 6},
      {"[Advanced]\nMoves_at_line=0", &Settings::moves_at_line, 6},
      {"[Advanced]\nMoves_at_line=9", &Settings::moves_at_line, 6},
      {"[Advanced]\nMoves_at_line=8", &Settings::moves_at_line, 8},
      {"[Advanced]\nMoves_at_line=many", &Settings::moves_at_line, 1},
      {"[Times]\nTime_for_first_moves=30000", &Settings::time_for_first_moves, 60000},
      {"[Times]\nTime_for_first_moves=90000", &Settings::time_for_first_moves, 90000},
      {"[Times]\nTime_for_next_moves=59999", &Settings::time_for_next_moves, 60000},
      {"[Times]\nFishers time=75", &Settings::fishers_time, 0},
      {"[Times]\nFishers time=-1", &Settings::fishers_time, 0},
      {"[Times]\nFishers time=59", &Settings::fishers_time, 59},
      {"[Times]\nTime_for_move=999", &Settings::time_for_move, 5000},
      {"[Times]\nTime_for_move=1000", &Settings::time_for_move, 1000},
      {"[Additional]\nNumber_of_delete_records=-5", &Settings::number_of_delete_records, 0},
      {"[Additional]\nBoard_size=119", &Settings::board_size, 638},
      {"[Additional]\nBoard_size=120", &Settings::board_size, 120},
      {"[Additional]\nBoard_size=x", &Settings::board_size, 634},
      {"[Screen]\nTop=739", &Settings::top, 20},
      {"[Screen]\nTop=738", &Settings::top, 738},
      {"[Screen]\nTop=-11", &Settings::top, 20},
      {"[Screen]\nTop=-10", &Settings::top, -10},
      {"[Screen]\nLeft=995", &Settings::left, 20},
      {"[Screen]\nLeft=994", &Settings::left, 994},
      {"[Screen]\nLeft=-985", &Settings::left, 20},
      {"[Screen]\nLeft=-984", &Settings::left, -984},
      {"[Statistis]\na16=12", nullptr, 12},
      // The period move counts keep to the "Set time" dialog's ranges.
      {"[Times]\nNumber_of_next_moves=200000000", &Settings::number_of_next_moves, 200},
      {"[Times]\nNumber_of_next_moves=3", &Settings::number_of_next_moves, 10},
      {"[Times]\nNumber_of_next_moves=-40", &Settings::number_of_next_moves, 10},
      {"[Times]\nNumber_of_first_moves=-3", &Settings::number_of_first_moves, 0},
      {"[Times]\nNumber_of_first_moves=0", &Settings::number_of_first_moves, 0},
      {"[Times]\nNumber_of_first_moves=5", &Settings::number_of_first_moves, 10},
      {"[Times]\nNumber_of_first_moves=201", &Settings::number_of_first_moves, 200},
      {"[Times]\nNumber_of_first_moves=25", &Settings::number_of_first_moves, 25},
  };
  for (const Case& c : cases) {
    // Each case rewrites the file with a single key, so no case can influence the next.
    const Settings s = ReadWith(std::string(c.line) + "\n");
    const int value = c.field != nullptr ? s.*c.field : s.stats_total[5];
    EXPECT_EQ(value, c.expected) << c.line;
  }
}

TEST_F(SettingsTest, AByteOrderMarkBeforeTheFirstSectionIsAcceptedAndKept) {
  // The text starts with the three bytes of the UTF-8 byte order mark and uses CR LF line ends. A
  // hex escape runs on through following hex digits; here the bracket ends it. French is 3 and not
  // the default 1, which proves that the section right after the mark was found.
  const Settings s = ReadWith("\xEF\xBB\xBF[Regional]\r\nLanguage=French\r\n[Times]\r\nTime_for_move=4000\r\n");
  EXPECT_EQ(s.language, 3);
  EXPECT_EQ(s.time_for_move, 4000);
  ASSERT_TRUE(write_settings(folder_.path(), s).ok);
  const std::string text = ReadFile(folder_ / "Velmora.ini");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test: the
  // mark, the line ends and the first section survive saving.
  EXPECT_EQ(text.rfind("\xEF\xBB\xBF[Regional]\r\nLanguage=French\r\n", 0), 0u);
  EXPECT_EQ(read_settings(folder_.path(), kScreen).language, 3);
}

TEST_F(SettingsTest, AFileOverOneMegabyteIsNotReadButLogged) {
  const std::string head = "[Regional]\nLanguage=Russian\n[Junk]\n";
  // The filler brings the text to 1048577 bytes, one more than 1 MB. The first write below cuts
  // that last byte off to test the limit itself.
  const std::string large = head + std::string((1u << 20) - head.size() + 1, 'x');
  RecordingProtocol protocol;
  WriteFile(folder_ / "Velmora.ini", large.substr(0, 1u << 20));
  EXPECT_EQ(read_settings(folder_.path(), kScreen, &protocol).language, 2) << "exactly 1 MB is still read";
  EXPECT_TRUE(protocol.lines().empty());

  WriteFile(folder_ / "Velmora.ini", large);
  // The file begins with Russian, which would give 2. The default 1 shows that not even the
  // readable head of an oversized file is used.
  EXPECT_EQ(read_settings(folder_.path(), kScreen, &protocol).language, 1);
  ASSERT_EQ(protocol.lines().size(), 1u);
  EXPECT_EQ(protocol.lines()[0].rfind(" ERROR READ_SETTINGS file too large, not read file=Velmora.ini size=", 0), 0u);
  // Saving replaces it with a settings file of the normal size.
  ASSERT_TRUE(write_settings(folder_.path(), default_settings(kScreen)).ok);
  EXPECT_LT(std::filesystem::file_size(folder_ / "Velmora.ini"), 10000u);
}

TEST_F(SettingsTest, TextsAndSwitchesAreReadLeniently) {
  // Section and key names differ in case from the usual spelling, and "yes" and 2 both count as
  // true.
  const Settings s = ReadWith(
      "[regional]\nlanguage=Lithuanian\n"
      "[ADVANCED]\nSEARCHINBD=yes\nselfteaching=2\nAutocapture=0\nEndgamesDB=\n"
      "[Options]\nModel_of_game=turnir\nPlay_hard=0\nPlay_easy=1\n"
      "[Game]\nGive-away=1\nVelm_vs_Velm=1\n"
      "[Additional]\nPath_file=/home/ana/партии\n");
  EXPECT_EQ(s.language, 4);
  EXPECT_TRUE(s.search_in_db);
  EXPECT_TRUE(s.selfteaching);
  EXPECT_FALSE(s.autocapture);
  EXPECT_TRUE(s.endgames_db);  // an empty value keeps the default
  EXPECT_EQ(s.model_of_game, GameModel::Tournament);
  EXPECT_EQ(level_after_reading(s), PlayingLevel::Easy);
  EXPECT_TRUE(s.giveaway);
  EXPECT_TRUE(read_giveaway(folder_.path()));
  // The file does not clear the default mode, player against computer. Velm_vs_Velm comes later in
  // the order and therefore wins.
  EXPECT_EQ(mode_after_reading(s), PlayingMode::ComputerComputer);
  EXPECT_EQ(s.path_file, "/home/ana/партии");

  // Unknown names are no error: they fall back to language 1 and the usual model.
  const Settings other = ReadWith("[Regional]\nLanguage=Klingon\n[Options]\nModel_of_game=fast\n");
  EXPECT_EQ(other.language, 1);
  EXPECT_EQ(other.model_of_game, GameModel::Usual);
}

TEST_F(SettingsTest, WrittenSettingsReadBackAndUnknownKeysStay) {
  // One unknown key stands in a section that the program writes itself, and one in a section it
  // does not know. Both must survive the save.
  WriteFile(folder_ / "Velmora.ini", "[Advanced]\nMy_plugin=on\n[Plugins]\nx=1\n");
  Settings s = default_settings(kScreen);
  // Values such as language 2, three moves at a line and a board not rotated differ from the
  // defaults, so a field lost in writing or reading would be noticed.
  s.language = 2;
  s.search_in_db = true;
  s.moves_at_line = 3;
  s.model_of_game = GameModel::Analytic;
  // The default level and mode are switched off as the others are switched on, because reading
  // settles several true flags by taking the last one.
  s.play_hard = false;
  s.play_medium = true;
  s.you_vs_velm = false;
  s.velm_vs_you = true;
  s.rotated = false;
  s.time_per_game = false;
  s.time_for_move = 7000;
  s.fishers_time = 5;
  s.path_file = "/data/games";
  s.left = 100;
  s.top = 50;
  s.stats = {1, 2, 3, 4, 5, 6};
  s.stats_total = {11, 12, 13, 14, 15, 16};
  s.dxp_accept_remote = true;
  const SaveResult saved = write_settings(folder_.path(), s);
  ASSERT_TRUE(saved.ok) << saved.error;

  const Settings back = read_settings(folder_.path(), kScreen);
  EXPECT_EQ(back.language, 2);
  EXPECT_TRUE(back.search_in_db);
  EXPECT_EQ(back.moves_at_line, 3);
  EXPECT_EQ(back.model_of_game, GameModel::Analytic);
  EXPECT_EQ(level_after_reading(back), PlayingLevel::Medium);
  EXPECT_EQ(mode_after_reading(back), PlayingMode::ComputerPlayer);
  EXPECT_FALSE(back.rotated);
  EXPECT_FALSE(back.time_per_game);
  EXPECT_EQ(back.time_for_move, 7000);
  EXPECT_EQ(back.fishers_time, 5);
  EXPECT_EQ(back.path_file, "/data/games");
  EXPECT_EQ(back.left, 100);
  EXPECT_EQ(back.top, 50);
  EXPECT_EQ(back.stats, s.stats);
  EXPECT_EQ(back.stats_total, s.stats_total);
  EXPECT_TRUE(back.save_on_exit);
  EXPECT_TRUE(back.dxp_accept_remote);
  EXPECT_FALSE(default_settings(kScreen).dxp_accept_remote);  // the loopback address unless chosen

  const std::string text = ReadFile(folder_ / "Velmora.ini");
  EXPECT_NE(text.find("My_plugin=on"), std::string::npos);
  EXPECT_NE(text.find("[Plugins]\nx=1"), std::string::npos);
  EXPECT_NE(text.find("Save_on_exit=1"), std::string::npos);
  // The language is stored by name, so the number 2 appears in the file as Russian.
  EXPECT_NE(text.find("Language=Russian"), std::string::npos);
  // The switch is written to both files. The copy in the main file is the one that can still
  // change when Velmora.ini is left alone.
  EXPECT_EQ(IniDocument::Parse(ReadFile(folder_ / "Velmora_main.ini")).Get("Advanced", "Save_on_exit"), "1");
}

TEST_F(SettingsTest, WithoutSaveOnExitOnlyTheMainFileIsWritten) {
  WriteFile(folder_ / "Velmora.ini", "[Times]\nTime_for_move=3000\n");
  Settings s = read_settings(folder_.path(), kScreen);
  s.save_on_exit = false;
  s.time_for_move = 9000;
  // With the switch off, the new time of 9000 is dropped and Velmora.ini keeps its exact text.
  // Only the switch itself is stored, in the main file.
  ASSERT_TRUE(write_settings(folder_.path(), s).ok);
  EXPECT_EQ(ReadFile(folder_ / "Velmora.ini"), "[Times]\nTime_for_move=3000\n");
  EXPECT_EQ(ReadFile(folder_ / "Velmora_main.ini"), "[Advanced]\nSave_on_exit=0\n");

  // The next start reads the old file and does not save again.
  const Settings next = read_settings(folder_.path(), kScreen);
  // Velmora.ini has no such key, so this false can only come from the main file.
  EXPECT_FALSE(next.save_on_exit);
  EXPECT_EQ(next.time_for_move, 3000);
}

TEST_F(SettingsTest, ANegativePieceSetIsWrittenAsTheLastSet) {
  Settings s = default_settings(kScreen);
  s.view_of_checker = -1;
  s.position_number_in_square = 0;  // no item checked
  // The negative set number is resolved with the picture count passed here: for 19 pictures, -1 is
  // read back as 3. The unchecked position 0 comes back as 6.
  ASSERT_TRUE(write_settings(folder_.path(), s, SettingsWriteOptions{.piece_picture_count = 19}).ok);
  const Settings back = read_settings(folder_.path(), kScreen);
  EXPECT_EQ(back.view_of_checker, 3);
  EXPECT_EQ(back.position_number_in_square, 6);
}

TEST_F(SettingsTest, AWriteWhileReadingDoesNothing) {
  SettingsFiles files(folder_.path());
  {
    // While this scope object lives, Write reports success but creates no file. The closing brace
    // ends the scope, and the same call then writes.
    SettingsFiles::ReadingScope reading(files);
    EXPECT_TRUE(files.reading());
    EXPECT_TRUE(files.Write(default_settings(kScreen)).ok);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "Velmora.ini"));
  }
  EXPECT_FALSE(files.reading());
  EXPECT_TRUE(files.Write(default_settings(kScreen)).ok);
  EXPECT_TRUE(std::filesystem::exists(folder_ / "Velmora.ini"));
  EXPECT_EQ(files.Read(kScreen).time_for_move, 1500);
}

TEST_F(SettingsTest, SoundOnIsWrittenBackOnlyWhenItChanges) {
  WriteFile(folder_ / "Velmora.ini", "[Options]\nSound_on=1\n");
  struct stat before{};
  ::stat((folder_ / "Velmora.ini").c_str(), &before);
  ASSERT_TRUE(write_back_sound_on(folder_.path(), true).ok);
  struct stat after{};
  ::stat((folder_ / "Velmora.ini").c_str(), &after);
  // An equal inode number shows that the file was not replaced by a new one when the stored value
  // was already 1.
  EXPECT_EQ(before.st_ino, after.st_ino);

  // "yes" also reads as true, yet the file is rewritten, so what counts is the stored text and not
  // only its meaning.
  WriteFile(folder_ / "Velmora.ini", "[Options]\nSound_on=yes\n");
  ASSERT_TRUE(write_back_sound_on(folder_.path(), true).ok);
  EXPECT_EQ(ReadFile(folder_ / "Velmora.ini"), "[Options]\nSound_on=1\n");
}

TEST(SettingsRules, StoredSwitchesOnlySwitchTheirItemOff) {
  struct Case {
    bool checked;
    bool stored;
    bool run_command;
    bool checked_after;
  };
  // Only a checked item with a stored false runs the command, which unchecks it. A stored true
  // never checks an item that is off.
  const Case cases[] = {
      {true, false, true, false},
      {true, true, false, true},
      {false, true, false, false},
      {false, false, false, false},
  };
  for (const Case& c : cases) {
    const SwitchOffOnly result = apply_switch_off_only(c.checked, c.stored);
    EXPECT_EQ(result.run_command, c.run_command) << c.checked << c.stored;
    EXPECT_EQ(result.checked_after, c.checked_after) << c.checked << c.stored;
  }
}

TEST(SettingsRules, TheLastTrueModeWins) {
  Settings s;
  // A new Settings object may already have modes switched on, so all four are cleared before the
  // case without a mode is tested.
  s.velm_vs_you = s.you_vs_velm = s.you_vs_you = s.velm_vs_velm = false;
  EXPECT_EQ(mode_after_reading(s), std::nullopt);
  s.velm_vs_you = true;
  EXPECT_EQ(mode_after_reading(s), PlayingMode::ComputerPlayer);
  s.you_vs_you = true;
  EXPECT_EQ(mode_after_reading(s), PlayingMode::PlayerPlayer);
  // The result is an index counted from 0: of the true entries 0 and 2, the later one is returned.
  EXPECT_EQ(last_true({true, false, true, false}), 2);
  EXPECT_EQ(last_true({false, false}), std::nullopt);
  s.play_easy = s.play_medium = s.play_hard = false;
  EXPECT_EQ(level_after_reading(s), std::nullopt);
}

}  // namespace
}  // namespace velmora
