// The user's settings between runs: "Velmora_main.ini" (only whether the
// settings are saved at exit) and "Velmora.ini" (everything else) in the
// program folder. Reading fills a plain record with defaults and range
// corrections; the window applies it to its menu items.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "shell/ini_file.h"
#include "shell/protocol_sink.h"

namespace velmora {

inline constexpr std::string_view kMainSettingsFileName = "Velmora_main.ini";
inline constexpr std::string_view kSettingsFileName = "Velmora.ini";

// Interface languages by number; other stored names count as English.
inline constexpr std::array<std::string_view, 5> kLanguageNames = {"English", "Russian", "French", "Lithuanian",
                                                                   "Portuguese"};
int language_from_name(std::string_view name);  // 1..5
std::string_view language_name(int language);  // English for any other number

enum class GameModel { Usual, Tournament, Analytic };
GameModel model_from_name(std::string_view name);  // "usual", "turnir", "analitic"
std::string_view model_name(GameModel model);

// The screen the window places are checked against.
struct ScreenSize {
  int width = 1024;
  int height = 768;
};

struct Settings {
  // "Velmora_main.ini"
  bool save_on_exit = true;

  // "Velmora.ini", in the order the program reads it.
  int language = 1;
  bool hand_input = false;
  int number_view_last_move = 7;
  bool search_in_db = false;
  bool games_db = false;
  bool endgames_db = true;
  bool adv_search_in_db = false;
  bool opening_books = false;
  bool selfteaching = false;
  bool autocapture = true;
  bool sound = false;
  bool short_notation = false;
  int moves_at_line = 1;
  GameModel model_of_game = GameModel::Usual;
  bool left_right = true;
  bool chess_note = true;
  bool rotated = true;
  bool f12_active = true;
  bool play_easy = false;
  bool play_medium = false;
  bool play_hard = true;
  bool sound_on = false;
  int font_notation_size = 8;
  int last_notation = 6;
  int font_notation_color = 65535;
  bool velm_vs_you = false;
  bool you_vs_velm = true;
  bool you_vs_you = false;
  bool velm_vs_velm = false;
  bool giveaway = false;
  bool details = true;
  bool chart_of_forecast = true;
  bool history_of_moves = true;
  bool forecast = true;
  bool bestlines = true;
  int view_of_checker = 0;
  int view_of_square = 0;
  int index_of_open_game = 1;
  int index_of_save_game = 1;
  int left = 20;
  int top = 20;
  bool view_of_tool_bar = true;
  bool time_per_game = true;
  int f12_x = 200;
  int f12_y = 800;
  // The DamExchange window's listening side accepts connections from other
  // machines too; off, it listens on the loopback address only.
  bool dxp_accept_remote = false;
  // The transposition table's size in MiB ("Options"/"Table_size_MB");
  // 0 sizes it from the free memory. Read before the table is allocated,
  // so a change takes effect at the next start.
  int table_size_mb = 0;
  int time_for_first_moves = 60000;
  int time_for_next_moves = 60000;
  int fishers_time = 0;
  int number_of_first_moves = 40;
  int number_of_next_moves = 40;
  int time_for_move = 1500;
  int number_of_delete_records = 0;
  std::string path_file;
  // The name a saved game gives the side the human played; empty: the
  // name of the user logged in.
  std::string player_name;
  int board_size = 634;
  int position_number_in_square = 6;
  bool after_load_game_go_end = false;
  int show_db_num = 1;
  bool show_db_sort = false;
  // game_stats 2..7 and, in the "Total" column, 12..17: games, your wins,
  // engine wins, draws, you played White, you played Black.
  std::array<int, 6> stats{};
  std::array<int, 6> stats_total{};

  bool operator==(const Settings&) const = default;
};

// The defaults (the board size depends on the screen width).
Settings default_settings(const ScreenSize& screen);

// Reads both files; missing files and keys give the defaults, values out
// of range are corrected, silently. A file larger than 1 MB is not a
// settings file: it is not read, and `protocol` (when given) says so.
Settings read_settings(const std::filesystem::path& folder, const ScreenSize& screen,
                       ProtocolSink* protocol = nullptr);
// The early read at start-up: only "Game"/"Give-away", which the endgame
// databases depend on.
bool read_giveaway(const std::filesystem::path& folder, ProtocolSink* protocol = nullptr);
// The table size the same way, before the table is allocated.
int read_table_size_mb(const std::filesystem::path& folder, ProtocolSink* protocol = nullptr);

struct SettingsWriteOptions {
  // Number of pictures of the piece sets; a negative "View_of_checker"
  // is written as the last set.
  int piece_picture_count = 0;
};

// Saves the settings. Without "Save on exit" only "Velmora_main.ini" is
// written (Save_on_exit=0) and "Velmora.ini" stays untouched.
SaveResult write_settings(const std::filesystem::path& folder, const Settings& settings,
                          const SettingsWriteOptions& options = {});

// After reading, "Sound_on" is written back at once; the file is left
// alone when it already says the same.
SaveResult write_back_sound_on(const std::filesystem::path& folder, bool sound_on);

// Reads and writes through one object so that a write asked for while the
// settings are being read and applied (a menu command that saves) is
// skipped.
class SettingsFiles {
 public:
  explicit SettingsFiles(std::filesystem::path folder, ProtocolSink* protocol = nullptr)
      : folder_(std::move(folder)), protocol_(protocol) {}

  // Marks the reading and applying of the settings; writes wait until it ends.
  class ReadingScope {
   public:
    explicit ReadingScope(SettingsFiles& files) : files_(files) { ++files_.readers_; }
    ~ReadingScope() { --files_.readers_; }
    ReadingScope(const ReadingScope&) = delete;
    ReadingScope& operator=(const ReadingScope&) = delete;

   private:
    SettingsFiles& files_;
  };

  Settings Read(const ScreenSize& screen);
  bool ReadGiveaway() const { return read_giveaway(folder_, protocol_); }
  int ReadTableSizeMb() const { return read_table_size_mb(folder_, protocol_); }
  // Skipped (ok, nothing written) while reading.
  SaveResult Write(const Settings& settings, const SettingsWriteOptions& options = {});
  bool reading() const { return readers_ > 0; }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  ProtocolSink* protocol_ = nullptr;
  int readers_ = 0;
};

}  // namespace velmora
