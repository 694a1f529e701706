#include "shell/settings.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace velmora {

namespace {

// A settings file is a few kilobytes; anything this large is not one and
// would only slow the start down.
constexpr std::uintmax_t kLargestSettingsFileBytes = 1u << 20;

// The dialog's ranges of the period move counts: a first period of 0 (one
// period for the whole game) or 10..200 moves, later periods 10..200.
constexpr int kFewestPeriodMoves = 10;
constexpr int kMostPeriodMoves = 200;

// Reads a settings file unless it is too large to be one (logged).
std::optional<IniDocument> load_settings_document(const std::filesystem::path& file, ProtocolSink* protocol) {
  // A file whose size cannot be had, such as a missing one, sets the error, skips the size check
  // and is left to load_ini. A file of exactly 1048576 bytes is still read.
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (!error && size > kLargestSettingsFileBytes) {
    if (protocol != nullptr)
      protocol->WriteLine(" ERROR READ_SETTINGS file too large, not read file=" + file.filename().string() +
                          " size=" + std::to_string(size));
    return std::nullopt;
  }
  return load_ini(file);
}

// Reads typed values from a document, giving the default for a missing
// key or an unreadable number.
class SettingsReader {
 public:
  // Null stands for a document that was not loaded; each getter then gives its fallback. The
  // reader only keeps the pointer, so the document must outlive it.
  explicit SettingsReader(const IniDocument* document) : document_(document) {}

  // "0" is false, any other text true.
  bool Bool(std::string_view section, std::string_view key, bool fallback) const {
    const std::optional<std::string> text = Text(section, key);
    // Empty text counts as a missing key. Otherwise just the exact text "0" is false, so "00" and
    // "false" both read as true.
    if (!text || text->empty()) return fallback;
    return *text != "0";
  }
  int Int(std::string_view section, std::string_view key, int fallback) const {
    const std::optional<std::string> text = Text(section, key);
    if (!text) return fallback;
    int value = 0;
    const char* begin = text->data();
    const char* end = begin + text->size();
    // from_chars accepts a leading minus but not a plus, so a plus is skipped by hand.
    if (begin != end && *begin == '+') ++begin;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // The whole text has to be one number that fits an int: "12x", a lone "+", empty text and
    // 99999999999 all give the fallback.
    return error == std::errc() && stop == end && begin != end ? value : fallback;
  }
  std::optional<std::string> Text(std::string_view section, std::string_view key) const {
    return document_ == nullptr ? std::nullopt : document_->Get(section, key);
  }

 private:
  const IniDocument* document_;
};

// Keeps the typed values in the document's text form.
class SettingsWriter {
 public:
  // Changes go into the caller's document in memory; nothing reaches the disk until the caller
  // saves it.
  explicit SettingsWriter(IniDocument& document) : document_(document) {}
  void Bool(std::string_view section, std::string_view key, bool value) { document_.Set(section, key, value ? "1" : "0"); }
  void Int(std::string_view section, std::string_view key, int value) { document_.Set(section, key, std::to_string(value)); }
  void Text(std::string_view section, std::string_view key, std::string_view value) { document_.Set(section, key, value); }

 private:
  IniDocument& document_;
};

std::filesystem::path main_file(const std::filesystem::path& folder) { return folder / kMainSettingsFileName; }
std::filesystem::path settings_file(const std::filesystem::path& folder) { return folder / kSettingsFileName; }

// Rows 0..5 give "a1".."a6" for the plain values and "a11".."a16" for the totals. The offset of
// ten keeps the groups apart; with more than ten rows, row 10 would share "a11" with the first
// total.
std::string stats_key(int row, bool total) {
  std::string key(1, 'a');
  return key.append(std::to_string(row + (total ? 11 : 1)));
}

// --- Reading, in the order of the file --------------------------------

void read_advanced_switches(const SettingsReader& in, Settings& s) {
  // Each call passes the field's present value as the fallback, so a key missing from the file
  // leaves the default untouched.
  s.hand_input = in.Bool("Advanced", "Hand_input", s.hand_input);
  s.number_view_last_move = in.Int("Advanced", "Number_View_last_Move", s.number_view_last_move);
  s.search_in_db = in.Bool("Advanced", "SearchinBD", s.search_in_db);
  s.games_db = in.Bool("Advanced", "Games_db", s.games_db);
  s.endgames_db = in.Bool("Advanced", "EndgamesDB", s.endgames_db);
  s.adv_search_in_db = in.Bool("Advanced", "AdvsearchinBD", s.adv_search_in_db);
  s.opening_books = in.Bool("Advanced", "Opening_books", s.opening_books);
  s.selfteaching = in.Bool("Advanced", "Selfteaching", s.selfteaching);
  s.autocapture = in.Bool("Advanced", "Autocapture", s.autocapture);
  s.sound = in.Bool("Advanced", "Sound", s.sound);
  s.short_notation = in.Bool("Advanced", "Short_notation", s.short_notation);
  // Items "1".."8"; any other stored number means 6.
  const int moves_at_line = in.Int("Advanced", "Moves_at_line", s.moves_at_line);
  s.moves_at_line = moves_at_line >= 1 && moves_at_line <= 8 ? moves_at_line : 6;
}

// A negative size means the automatic one.
int table_size_from(int stored) { return std::max(stored, 0); }

void read_play_options(const SettingsReader& in, Settings& s) {
  if (const std::optional<std::string> model = in.Text("Options", "Model_of_game")) s.model_of_game = model_from_name(*model);
  s.left_right = in.Bool("Advanced", "Left_right", s.left_right);
  s.chess_note = in.Bool("Advanced", "Chess_note", s.chess_note);
  s.rotated = in.Bool("View", "Rotated", s.rotated);
  s.f12_active = in.Bool("View", "F12_active", s.f12_active);
  s.play_easy = in.Bool("Options", "Play_easy", s.play_easy);
  s.play_medium = in.Bool("Options", "Play_medium", s.play_medium);
  s.play_hard = in.Bool("Options", "Play_hard", s.play_hard);
  s.sound_on = in.Bool("Options", "Sound_on", s.sound_on);
  s.font_notation_size = in.Int("Advanced", "Font_notation_size", s.font_notation_size);
  s.last_notation = in.Int("Advanced", "Last_notation", s.last_notation);
  s.font_notation_color = in.Int("Advanced", "font_notation_color", s.font_notation_color);
  s.velm_vs_you = in.Bool("Game", "Velm_vs_You", s.velm_vs_you);
  s.you_vs_velm = in.Bool("Game", "You_vs_Velm", s.you_vs_velm);
  s.you_vs_you = in.Bool("Game", "You_vs_You", s.you_vs_you);
  s.velm_vs_velm = in.Bool("Game", "Velm_vs_Velm", s.velm_vs_velm);
  s.giveaway = in.Bool("Game", "Give-away", s.giveaway);
  s.table_size_mb = table_size_from(in.Int("Options", "Table_size_MB", s.table_size_mb));
}

void read_view_and_screen(const SettingsReader& in, Settings& s, const ScreenSize& screen) {
  s.details = in.Bool("View", "Details", s.details);
  s.chart_of_forecast = in.Bool("View", "Chart_of_forecast", s.chart_of_forecast);
  s.history_of_moves = in.Bool("View", "History_of_moves", s.history_of_moves);
  s.forecast = in.Bool("View", "Forecast", s.forecast);
  s.bestlines = in.Bool("View", "Bestlines", s.bestlines);
  s.dxp_accept_remote = in.Bool("Damexchange", "Accept_remote", s.dxp_accept_remote);
  s.view_of_checker = in.Int("View", "View_of_checker", s.view_of_checker);
  s.view_of_square = in.Int("View", "View_of_square", s.view_of_square);
  s.index_of_open_game = in.Int("Screen", "Index_of_Open_game", s.index_of_open_game);
  s.index_of_save_game = in.Int("Screen", "Index_of_Save_game", s.index_of_save_game);
  s.left = in.Int("Screen", "Left", s.left);
  s.top = in.Int("Screen", "Top", s.top);
  s.view_of_tool_bar = in.Bool("View", "View_of_tool_bar", s.view_of_tool_bar);
  // A window placed off the screen comes back to (20, 20).
  if (s.top > screen.height - 30 || s.top < -10) s.top = 20;
  // The two coordinates are checked separately, so one may be reset while the other stays. On a
  // 1920 by 1080 screen a top of -10..1050 and a left of -1880..1890 are kept.
  if (s.left > screen.width - 30 || s.left < 40 - screen.width) s.left = 20;
}

void read_times(const SettingsReader& in, Settings& s) {
  s.time_per_game = in.Bool("Times", "Time_per_game", s.time_per_game);
  s.f12_x = in.Int("View", "F12_x", s.f12_x);
  s.f12_y = in.Int("View", "F12_y", s.f12_y);
  // Smaller stored values, zero and negative ones included, are raised to 60000; there is no upper
  // limit here.
  s.time_for_first_moves = std::max(in.Int("Times", "Time_for_first_moves", s.time_for_first_moves), 60000);
  s.time_for_next_moves = std::max(in.Int("Times", "Time_for_next_moves", s.time_for_next_moves), 60000);
  s.fishers_time = in.Int("Times", "Fishers time", s.fishers_time);
  // Out of range means 0, not the nearest bound: 59 is kept, but 60 becomes 0.
  if (s.fishers_time < 0 || s.fishers_time > 59) s.fishers_time = 0;
  // Counts outside the dialog's ranges would break the time allotment
  // (an overflowing sum, or a share of the time for a negative count).
  const int first_moves = in.Int("Times", "Number_of_first_moves", s.number_of_first_moves);
  // Zero and negative counts become 0, the single-period case; others are clamped, so 5 becomes 10
  // and 500 becomes 200.
  s.number_of_first_moves = first_moves <= 0 ? 0 : std::clamp(first_moves, kFewestPeriodMoves, kMostPeriodMoves);
  // Zero has no special meaning for later periods, so a stored 0 becomes 10 here.
  s.number_of_next_moves =
      std::clamp(in.Int("Times", "Number_of_next_moves", s.number_of_next_moves), kFewestPeriodMoves, kMostPeriodMoves);
  s.time_for_move = in.Int("Times", "Time_for_move", s.time_for_move);
  // Falls back to 5000 rather than to the limit: 1000 is kept, 999 becomes 5000.
  if (s.time_for_move < 1000) s.time_for_move = 5000;
}

void read_additional(const SettingsReader& in, Settings& s) {
  s.number_of_delete_records = std::max(in.Int("Additional", "Number_of_delete_records", s.number_of_delete_records), 0);
  if (const std::optional<std::string> path = in.Text("Additional", "Path_file")) s.path_file = *path;
  if (const std::optional<std::string> name = in.Text("Additional", "Player_name")) s.player_name = *name;
  s.board_size = in.Int("Additional", "Board_size", s.board_size);
  if (s.board_size <= 119) s.board_size = 638;
  s.position_number_in_square = in.Int("Additional", "Position_number_in_square", s.position_number_in_square);
  s.after_load_game_go_end = in.Bool("Additional", "After_load_game_go_end", s.after_load_game_go_end);
  s.show_db_num = in.Int("Additional", "Show_db_num", s.show_db_num);
  s.show_db_sort = in.Bool("Additional", "Show_db_sort", s.show_db_sort);
  for (int row = 0; row < 6; ++row) {
    const auto at = static_cast<std::size_t>(row);
    s.stats[at] = in.Int("Statistis", stats_key(row, false), s.stats[at]);
    s.stats_total[at] = in.Int("Statistis", stats_key(row, true), s.stats_total[at]);
  }
}

// --- Writing, in the order the program writes ---------------------------

void write_advanced(SettingsWriter& out, const Settings& s) {
  out.Int("Advanced", "Number_View_last_Move", s.number_view_last_move);
  // Constant because write_settings gets this far only with saving switched on. read_settings
  // takes the switch from the main file, not from this entry.
  out.Bool("Advanced", "Save_on_exit", true);
  // The file holds the language's name, not its number, so the order of kLanguageNames can change
  // without altering the meaning of stored files.
  out.Text("Regional", "Language", language_name(s.language));
  out.Bool("Advanced", "Games_db", s.games_db);
  out.Bool("Advanced", "SearchinBD", s.search_in_db);
  out.Bool("Advanced", "AdvsearchinBD", s.adv_search_in_db);
  out.Bool("Advanced", "Selfteaching", s.selfteaching);
  out.Bool("Advanced", "endgamesDB", s.endgames_db);
  out.Bool("Advanced", "Opening_books", s.opening_books);
  out.Bool("Advanced", "Autocapture", s.autocapture);
  out.Bool("Advanced", "Sound", s.sound);
  out.Bool("Advanced", "Short_notation", s.short_notation);
  out.Bool("Advanced", "Left_right", s.left_right);
  out.Bool("Advanced", "Chess_note", s.chess_note);
  out.Bool("Advanced", "hand_input", s.hand_input);
  out.Int("Advanced", "Moves_at_line", s.moves_at_line);
}

void write_options_and_modes(SettingsWriter& out, const Settings& s) {
  out.Text("Options", "Model_of_game", model_name(s.model_of_game));
  out.Bool("Options", "Play_easy", s.play_easy);
  out.Bool("Options", "Play_medium", s.play_medium);
  out.Bool("Options", "Play_hard", s.play_hard);
  out.Bool("Options", "Sound_on", s.sound_on);
  out.Int("Options", "Table_size_MB", s.table_size_mb);
  out.Int("Advanced", "Font_notation_size", s.font_notation_size);
  out.Int("Advanced", "Last_notation", s.last_notation);
  out.Int("Advanced", "font_notation_color", s.font_notation_color);
  out.Bool("Game", "Velm_vs_You", s.velm_vs_you);
  out.Bool("Game", "You_vs_Velm", s.you_vs_velm);
  out.Bool("Game", "You_vs_You", s.you_vs_you);
  out.Bool("Game", "Velm_vs_Velm", s.velm_vs_velm);
  out.Bool("Game", "Give-away", s.giveaway);
}

void write_view(SettingsWriter& out, const Settings& s, const SettingsWriteOptions& options) {
  out.Bool("View", "Details", s.details);
  out.Bool("View", "Chart_of_forecast", s.chart_of_forecast);
  out.Bool("View", "History_of_moves", s.history_of_moves);
  out.Bool("View", "Forecast", s.forecast);
  out.Bool("View", "Bestlines", s.bestlines);
  out.Bool("Damexchange", "Accept_remote", s.dxp_accept_remote);
  out.Bool("View", "F12_active", s.f12_active);
  out.Int("View", "F12_x", s.f12_x);
  out.Int("View", "F12_y", s.f12_y);
  // A negative number means no choice yet, and one is derived from the picture count with integer
  // division: 14 pictures give 15 / 5 - 1 = 2, and 15 to 18 give 2 as well. The settings passed in
  // are not changed; the derived number goes to the file only.
  const int checker = s.view_of_checker < 0 ? (options.piece_picture_count + 1) / 5 - 1 : s.view_of_checker;
  out.Int("View", "View_of_checker", checker);
  out.Int("View", "View_of_square", s.view_of_square);
  // Gives the same "1" or "0" as the Bool writer, which is how read_play_options reads it back.
  out.Int("View", "Rotated", s.rotated ? 1 : 0);
  out.Bool("View", "View_of_tool_bar", s.view_of_tool_bar);
}

void write_times_and_rest(SettingsWriter& out, const Settings& s) {
  out.Bool("Times", "Time_per_game", s.time_per_game);
  out.Int("Times", "Time_for_first_moves", s.time_for_first_moves);
  out.Int("Times", "Time_for_next_moves", s.time_for_next_moves);
  out.Int("Times", "Fishers time", s.fishers_time);
  out.Int("Times", "Number_of_first_moves", s.number_of_first_moves);
  out.Int("Times", "Number_of_next_moves", s.number_of_next_moves);
  out.Int("Times", "Time_for_move", s.time_for_move);
  out.Int("Additional", "Number_of_delete_records", s.number_of_delete_records);
  out.Text("Additional", "Path_file", s.path_file);
  out.Text("Additional", "Player_name", s.player_name);
  out.Int("Additional", "Board_size", s.board_size);
  const int numbers = s.position_number_in_square;
  out.Int("Additional", "Position_number_in_square", numbers >= 1 && numbers <= 6 ? numbers : 6);
  out.Bool("Additional", "After_load_game_go_end", s.after_load_game_go_end);
  out.Int("Additional", "Show_db_num", s.show_db_num);
  out.Bool("Additional", "Show_db_sort", s.show_db_sort);
  out.Int("Screen", "Index_of_Open_game", s.index_of_open_game);
  out.Int("Screen", "Index_of_Save_game", s.index_of_save_game);
  out.Int("Screen", "Left", s.left);
  out.Int("Screen", "Top", s.top);
  for (int row = 0; row < 6; ++row) {
    const auto at = static_cast<std::size_t>(row);
    out.Int("Statistis", stats_key(row, false), s.stats[at]);
    out.Int("Statistis", stats_key(row, true), s.stats_total[at]);
  }
}

// Changes one key of the main file and saves the document again, so other entries that were loaded
// stay. If nothing could be loaded it starts from an empty document. With no sink passed, an
// oversized file is replaced without a log line.
SaveResult write_save_on_exit(const std::filesystem::path& folder, bool save) {
  IniDocument document = load_settings_document(main_file(folder), nullptr).value_or(IniDocument{});
  SettingsWriter(document).Bool("Advanced", "Save_on_exit", save);
  return save_ini_atomically(main_file(folder), document);
}

}  // namespace

// Numbers are one-based positions in kLanguageNames: the second name gives 2. The comparison is
// exact, case included, and an unknown name gives 1, the first language.
int language_from_name(std::string_view name) {
  for (std::size_t i = 0; i < kLanguageNames.size(); ++i)
    if (kLanguageNames[i] == name) return static_cast<int>(i) + 1;
  return 1;
}

// The inverse of language_from_name. Zero, negative and too large numbers give the first name, so
// the index below stays inside the array.
std::string_view language_name(int language) {
  if (language < 1 || language > static_cast<int>(kLanguageNames.size())) return kLanguageNames[0];
  return kLanguageNames[static_cast<std::size_t>(language - 1)];
}

// These spellings are the file format and must match model_name letter for letter; any other text,
// empty included, means Usual.
GameModel model_from_name(std::string_view name) {
  if (name == "turnir") return GameModel::Tournament;
  if (name == "analitic") return GameModel::Analytic;
  return GameModel::Usual;
}

std::string_view model_name(GameModel model) {
  switch (model) {
    case GameModel::Tournament: return "turnir";
    case GameModel::Analytic: return "analitic";
    // Leaves the switch so that the final return serves both Usual and a value outside the
    // enumerators.
    case GameModel::Usual: break;
  }
  return "usual";
}

Settings default_settings(const ScreenSize& screen) {
  Settings settings;
  // A width of exactly 800 still gets the smaller board of 600.
  settings.board_size = screen.width > 800 ? 634 : 600;
  return settings;
}

Settings read_settings(const std::filesystem::path& folder, const ScreenSize& screen, ProtocolSink* protocol) {
  Settings s = default_settings(screen);
  const std::optional<IniDocument> main = load_settings_document(main_file(folder), protocol);
  // The switch is read from the main file before the settings file is opened, and nothing read
  // later replaces it.
  s.save_on_exit = SettingsReader(main ? &*main : nullptr).Bool("Advanced", "Save_on_exit", s.save_on_exit);

  const std::optional<IniDocument> document = load_settings_document(settings_file(folder), protocol);
  // The reader points into `document`, which therefore has to live until the last helper below has
  // run.
  const SettingsReader in(document ? &*document : nullptr);
  if (const std::optional<std::string> language = in.Text("Regional", "Language"))
    s.language = language_from_name(*language);
  read_advanced_switches(in, s);
  read_play_options(in, s);
  read_view_and_screen(in, s, screen);
  read_times(in, s);
  read_additional(in, s);
  return s;
}

// Fetches a single switch without building a whole Settings; section and key are the ones
// read_play_options uses. A missing file or key gives false.
bool read_giveaway(const std::filesystem::path& folder, ProtocolSink* protocol) {
  const std::optional<IniDocument> document = load_settings_document(settings_file(folder), protocol);
  return SettingsReader(document ? &*document : nullptr).Bool("Game", "Give-away", false);
}

int read_table_size_mb(const std::filesystem::path& folder, ProtocolSink* protocol) {
  const std::optional<IniDocument> document = load_settings_document(settings_file(folder), protocol);
  return table_size_from(SettingsReader(document ? &*document : nullptr).Int("Options", "Table_size_MB", 0));
}

SaveResult write_settings(const std::filesystem::path& folder, const Settings& settings,
                          const SettingsWriteOptions& options) {
  // With saving off only the switch itself is recorded, and the settings file keeps what an
  // earlier save put there.
  if (!settings.save_on_exit) return write_save_on_exit(folder, false);

  // A file too large to be read is replaced rather than kept growing.
  IniDocument document = load_settings_document(settings_file(folder), nullptr).value_or(IniDocument{});
  SettingsWriter out(document);
  write_advanced(out, settings);
  write_options_and_modes(out, settings);
  write_view(out, settings, options);
  write_times_and_rest(out, settings);
  const SaveResult saved = save_ini_atomically(settings_file(folder), document);
  // The main file is touched only after the settings file has been saved, so a failure here is
  // reported and leaves the stored switch as it was.
  if (!saved.ok) return saved;
  return write_save_on_exit(folder, true);
}

SaveResult write_back_sound_on(const std::filesystem::path& folder, bool sound_on) {
  IniDocument document = load_settings_document(settings_file(folder), nullptr).value_or(IniDocument{});
  const std::string text = sound_on ? "1" : "0";
  // Get gives an optional, so a missing key never equals the text and is written. When the value
  // already matches, success is returned without touching the disk.
  if (document.Get("Options", "Sound_on") == text) return {true, {}};
  SettingsWriter(document).Text("Options", "Sound_on", text);
  return save_ini_atomically(settings_file(folder), document);
}

Settings SettingsFiles::Read(const ScreenSize& screen) {
  // The scope object lives until the function returns and so spans the whole read, both files
  // included.
  ReadingScope scope(*this);
  return read_settings(folder_, screen, protocol_);
}

SaveResult SettingsFiles::Write(const Settings& settings, const SettingsWriteOptions& options) {
  // While reading() holds, the request is dropped and still reported as a success, so the caller
  // cannot tell from the result that nothing was saved.
  if (reading()) return {true, {}};
  return write_settings(folder_, settings, options);
}

}  // namespace velmora
