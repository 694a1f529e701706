#include "records/game_reader.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <system_error>

#include "gamesdb/database_import.h"
#include "gamesdb/games_db.h"
#include "gamesdb/store_game.h"
#include "records/game_text_lines.h"
#include "records/move_text_scanner.h"
#include "records/pdn_tags.h"
#include "records/result_tokens.h"
#include "records/text_encoding.h"
#include "records/written_move.h"
#include "rules/move_generation.h"
#include "shell/protocol_lines.h"
#include "shell/protocol_sink.h"
#include "shell/window_port.h"

namespace velmora {
namespace {

namespace text_entry {
inline constexpr int kLoadedFromFile = BaseOf(1165);       // "Game has been loading from file"
inline constexpr int kLoadedFromClipboard = BaseOf(1545);  // "Game has been loading from clipboard"
inline constexpr int kTotalGames = BaseOf(770);            // "Total games"
inline constexpr int kGamesPdn = BaseOf(1585);             // "Games PDN"
inline constexpr int kDatabaseImport = BaseOf(1330);       // "Database import"
inline constexpr int kImportReport = BaseOf(250);          // "Database import report. Added records: "
inline constexpr int kReplaceDb = BaseOf(1805);            // "Replacing current Parts DataBase?"
inline constexpr int kAddToDb = BaseOf(1810);              // "Adding to current Parts DataBase?"
inline constexpr int kGames = BaseOf(1780);                // "games"
inline constexpr int kErrors = BaseOf(1785);               // "errors"
inline constexpr int kMoves = BaseOf(710);                 // "moves"
inline constexpr int kComments = BaseOf(1770);             // "comments"
}  // namespace text_entry

// Counted in characters after decoding: 50 are refused, 51 are read.
constexpr std::size_t kShortestClipboardText = 51;
// The first comment slots an import empties (the record's game is not read).
constexpr int kImportClearedSlots = 201;
// The progress of a long import is shown every so many games.
constexpr int kProgressEvery = 500;
// A database window opened for so many games shows the file's name.
constexpr int kGamesForCaption = 11;

struct Source {
  SourceKind kind = SourceKind::Pdn;
  std::string name;
  std::string text;  // UTF-8
};

// Returns the raw bytes, not yet decoded, or nullopt with the reason in error. An empty file is no
// failure here; it ends later as a source without a game.
std::optional<std::string> read_whole_file(const std::filesystem::path& file, std::string& error) {
  std::error_code code;
  const std::uintmax_t size = std::filesystem::file_size(file, code);
  if (code) {
    error = "cannot read " + file.string() + ": " + code.message();
    return std::nullopt;
  }
  // Checked before the buffer is allocated, so a huge file can't claim its size in memory.
  if (size > kMaxGameFileBytes) {
    error = file.string() + " is too large to be a file of games";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  // A file that became shorter since its size was taken makes the read fail, so no half-filled
  // buffer is returned.
  if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(size))) {
    error = "cannot read " + file.string();
    return std::nullopt;
  }
  return bytes;
}

// "     Games PDN", a blank line and the four counts, each right-aligned.
std::string import_report_box(const InterfaceTexts& texts, int games, int errors, int moves, int comments) {
  auto line = [&](int value, std::size_t width, int word, const char* end) {
    // A negative count is raised to 0 first, as the unsigned cast would turn it into a huge
    // number.
    std::string number = number_format(static_cast<std::uint64_t>(std::max(value, 0)));
    if (number.size() < width) number.insert(0, width - number.size(), ' ');
    return number + " " + std::string(texts.Text(word)) + end;
  };
  return "     " + std::string(texts.Text(text_entry::kGamesPdn)) + "\n\n" +
         line(games, 17, text_entry::kGames, ";\n") + line(errors, 21, text_entry::kErrors, ";\n") +
         line(moves, 17, text_entry::kMoves, ";\n") + line(comments, 17, text_entry::kComments, ".");
}

// A name longer than 100 characters is shown by its end.
std::string shown_file_name(const std::string& name) {
  if (character_count(name) <= 100) return name;
  std::size_t start = name.size();
  // Walks back from the end and counts lead bytes only, so it stops at the start of a character. A
  // name of 120 characters loses its first 23 and is shown as ".." and the last 97.
  for (std::size_t kept = 0; start > 0 && kept < 97;) {
    --start;
    if ((static_cast<unsigned char>(name[start]) & 0xC0) != 0x80) ++kept;
  }
  return ".." + name.substr(start);
}

class ReaderRun {
 public:
  ReaderRun(ReaderContext& context, const ReaderOptions& options, Source source)
      : context_(context),
        options_(options),
        protocol_(options.batch ? static_cast<ProtocolSink&>(quiet_) : context.protocol),
        source_(std::move(source)) {}

  ReadReport Run();

 private:
  bool pdn() const { return source_.kind != SourceKind::Txt; }
  bool DecideImport();
  void Announce();
  void ReadGames();
  // False when the reading must stop.
  bool ReadGame(const GameText& game, GameBuilder& builder);
  void ReadTagLine(const std::string& line, GameBuilder& builder, GameHeader& game_tags, bool& has_fen,
                   bool& fen_failed);
  void ChooseMovesNotation(const GameText& game);
  std::string PrepareMoveText(std::string text) const;
  void ShowProgress();
  void FinishImport();
  void FinishOneGame();

  ReaderContext& context_;
  const ReaderOptions& options_;
  NullProtocol quiet_;
  ProtocolSink& protocol_;
  Source source_;
  std::vector<std::string_view> lines_;
  ReadReport report_;
  bool import_ = false;
  int games_read_ = 0;
  // The notation the moves of the game being read are written in.
  Notation moves_notation_ = kDefaultNotation;
  // The game starts from a set-up position other than the standard start:
  // moves written with ">" are played as written. (A Fen tag of the
  // standard start is not written again, so it must not change how the
  // moves read either.)
  bool set_up_start_ = false;
  // The tags the game gives, for the games database; kept from game to
  // game so that its comment slots are not made again for each.
  GameHeader game_tags_;
  // The database's totals before the first game is read, so that the report gives this run's share
  // and not what was there already.
  int comments_before_ = 0;
  int dropped_comments_before_ = 0;
};

ReadReport ReaderRun::Run() {
  lines_ = split_lines(source_.text);
  report_.games_counted = count_games(lines_, source_.kind, options_.only_setup_games);
  // A source without any game leaves the game on the board as it is.
  GameText first;
  // Only a trial on a splitter of its own; ReadGames starts again from the first line.
  if (!GameTextSplitter(lines_, false).Next(first)) {
    report_.message = "no game in " + source_.name;
    protocol_.WriteLine(" " + report_.message);
    return report_;
  }
  // Has to come before Announce, which resets the record: a refused or failed import ends here.
  if (!DecideImport()) return report_;
  Announce();
  ReadGames();
  if (import_)
    FinishImport();
  else
    FinishOneGame();
  return report_;
}

// Several games go into the games database; the user decides whether they
// replace the games there or join them.
bool ReaderRun::DecideImport() {
  const int counted = report_.games_counted;
  // With three games in a file, an ordinary load imports them; batch reading takes just the first,
  // and save_to_db passes them one by one through the record. import_always overrides all this,
  // even for a single game.
  import_ = options_.import_always || (counted > 1 && !options_.batch && !options_.save_to_db);
  GamesDb& db = context_.games_db;
  if (import_) {
    for (int slot = 0; slot < kImportClearedSlots; ++slot) context_.record.header.comments[slot].clear();
    context_.window.ShowProgress(context_.texts.Text(text_entry::kGamesPdn), 0, counted);
    // The questions come only when there is something to lose. With import_always the new games
    // join the old ones unasked.
    if (db.games_count() > 0 && !options_.import_always) {
      const std::string caption(context_.texts.Text(text_entry::kGamesPdn));
      if (context_.window.AskYesNo(caption, context_.texts.Text(text_entry::kReplaceDb))) {
        db.clear();
      } else if (!context_.window.AskYesNo(caption, context_.texts.Text(text_entry::kAddToDb))) {
        context_.window.ShowProgress({}, 0, 0);
        report_.outcome = ReadReport::Outcome::Cancelled;
        report_.message = "the games database was left as it was";
        return false;
      }
    }
  } else if (counted > 1 && options_.save_to_db) {
    context_.window.ShowProgress(context_.texts.Text(text_entry::kDatabaseImport), 0, counted);
  }
  if (import_ || options_.save_to_db) {
    // Sized after a possible clear, and before any game is stored. The count can be 0 when only
    // set-up games are wanted and none was found, so at least one is asked for.
    const GamesDb::SizingResult sized = db.size_for_import(std::max(counted, 1), protocol_);
    if (!sized.ok) {
      context_.window.Inform("Velmora", sized.message);
      report_.outcome = ReadReport::Outcome::Unreadable;
      report_.message = sized.message;
      return false;
    }
  }
  report_.imported = import_;
  // Taken after a possible clear; an earlier reading would make the difference in FinishImport too
  // small.
  comments_before_ = db.comments_count();
  dropped_comments_before_ = db.dropped_comments();
  return true;
}

void ReaderRun::Announce() {
  const int entry = source_.kind == SourceKind::Clipboard ? text_entry::kLoadedFromClipboard : text_entry::kLoadedFromFile;
  std::string line(context_.texts.Text(entry));
  if (source_.kind != SourceKind::Clipboard) line += " " + source_.name;
  protocol_.WriteLine(line);
  if (!options_.batch) context_.window.SetCaption(std::string(kVersionHeader) + " ");
  GameRecord& record = context_.record;
  reset_record(record, context_.tables, ResetOptions{.new_game = false, .stamp_header = false});
  forget_route(record);
  // Set after the reset and before any tag line is read, so a date given by the game can still
  // replace it.
  record.header.date = date_text(options_.today);
}

void ReaderRun::ReadGames() {
  std::unique_ptr<GameBuilder> builder;
  DatabaseGameBuilder* importer = nullptr;
  if (import_) {
    auto database = std::make_unique<DatabaseGameBuilder>(context_.games_db, context_.tables, options_.notation,
                                                          protocol_, report_.games_counted);
    // Ownership goes to builder in the next line; this pointer stays valid as long as builder does
    // and is kept for games_added().
    importer = database.get();
    builder = std::move(database);
  } else {
    builder = std::make_unique<RecordGameBuilder>(context_.record, context_.tables, options_.notation, protocol_);
  }
  // With a single game in a plain-text file, blank lines are part of it; they separate games only
  // when several were counted.
  const bool blank_line_ends_game = source_.kind == SourceKind::Txt && report_.games_counted > 1;
  GameTextSplitter splitter(lines_, blank_line_ends_game);
  GameText game;
  while (splitter.Next(game)) {
    if (!ReadGame(game, *builder)) break;
    // Batch reading ends after the first game, whatever the source holds.
    if (options_.batch) break;
    // Asked between games, so the game in hand is finished and stored before the reading stops.
    if (options_.stop_requested && options_.stop_requested()) break;
  }
  // For an import the builder's own count is reported, since games_read_ counts what was read and
  // not what the database took.
  report_.games = importer != nullptr ? importer->games_added() : games_read_;
}

bool ReaderRun::ReadGame(const GameText& game, GameBuilder& builder) {
  GameRecord& record = context_.record;
  GameHeader& header = record.header;
  builder.BeginGame();
  if (builder.abandoned()) return false;
  // Tags that a game does not give are not taken over from the game before.
  header.result = GameResult::Unknown;
  header.fen.clear();
  if (pdn()) {
    header.white.clear();
    header.black.clear();
    header.event.clear();
    header.site.clear();
    header.round.clear();
  }
  GameHeader& game_tags = game_tags_;
  reset_tags(game_tags);
  bool has_fen = false;
  bool fen_failed = false;
  ChooseMovesNotation(game);
  set_up_start_ = false;
  for (const std::string& line : game.tag_lines) ReadTagLine(line, builder, game_tags, has_fen, fen_failed);

  ScanResult scanned;
  if (!fen_failed) {
    std::string move_text = PrepareMoveText(game.move_text);
    if (header.result == GameResult::Unknown) {
      if (const std::optional<GameResult> result = take_result_from_move_text(move_text)) {
        header.result = *result;
        game_tags.result = *result;
      }
    }
    const ScanSettings settings{moves_notation_, pdn(), set_up_start_};
    MoveTextScanner scanner(builder, context_.tables, header, protocol_, context_.texts, settings);
    scanned = scanner.Scan(move_text);
    // Moves are written but not one of them could be read: the game is
    // not what the file holds, whatever else was read of it.
    if (builder.half_moves() == 0 && count_notation_signs(prepare_move_text(move_text).plain).any()) {
      ++report_.games_without_moves;
      if (!scanned.wrong_move) ++report_.errors;
      protocol_.WriteLine(" ERROR READ_GAME no move could be read num_part=" + std::to_string(games_read_ + 1) +
                          " notation=" + (moves_notation_ == Notation::Chess ? "chess" : "numeric"));
    }
  }
  if (builder.abandoned()) {
    builder.EndGame(game_tags, has_fen);  // drops what was stored of this game
    report_.not_stored = "the games database could take no more: reading stopped at game " +
                         std::to_string(games_read_ + 1) + " of " + std::to_string(report_.games_counted);
    return false;
  }
  // A game longer than the record holds is kept up to there: an error.
  if (scanned.game_full) {
    protocol_.WriteLine(" ERROR READ_GAME half-moves=" + std::to_string(builder.half_moves()) +
                        " num_part=" + std::to_string(games_read_ + 1) + " the rest of the game was not read");
    if (!scanned.wrong_move) ++report_.errors;
  }
  if (scanned.note) header.note = game_tags.note = *scanned.note;
  if (scanned.setup_fen && !has_fen) {
    header.fen = game_tags.fen = *scanned.setup_fen;
    has_fen = true;
  }
  if (scanned.wrong_move || fen_failed) ++report_.errors;
  if (options_.only_setup_games && !has_fen) {
    builder.DiscardGame();
    return true;
  }
  report_.moves += builder.half_moves();
  builder.EndGame(game_tags, has_fen);
  ++games_read_;
  if (options_.save_to_db && store_record_in_db(record, context_.games_db, protocol_)) ++report_.added_to_db;
  if (games_read_ % kProgressEvery == 0) ShowProgress();
  return true;
}

void ReaderRun::ReadTagLine(const std::string& line, GameBuilder& builder, GameHeader& game_tags, bool& has_fen,
                            bool& fen_failed) {
  GameHeader& header = context_.record.header;
  const TagLine tag = recognise_tag(line);
  if (tag.kind == TagKind::None) return;
  store_tag(header, tag, line);
  store_tag(game_tags, tag, line);
  if (tag.kind == TagKind::Fen && tag.value.find_first_not_of(' ') != std::string::npos) {
    const FenResult fen = fen_to_position(tag.value);
    if (!fen.ok) {
      protocol_.WriteLine(" ERROR FEN " + fen.error + " fen=" + tag.value);
      fen_failed = true;
      return;
    }
    builder.SetStart(fen.position, fen.side);
    has_fen = true;
    set_up_start_ = !(fen.position.SameSquares(Position::Initial()) && fen.side == kWhite);
  }
  if (tag.kind == TagKind::Note && !tag.written_moves.empty()) {
    // An opening's name is no game: what does not read as moves is skipped.
    const ScanSettings settings{moves_notation_, false, set_up_start_};
    MoveTextScanner scanner(builder, context_.tables, header, protocol_, context_.texts, settings);
    const ScanResult scanned = scanner.Scan(tag.written_moves);
    if (scanned.setup_fen && !has_fen) header.fen = game_tags.fen = *scanned.setup_fen;
  }
}

// The user's choice, else what the game's moves say, else the default.
void ReaderRun::ChooseMovesNotation(const GameText& game) {
  moves_notation_ = options_.notation;
  if (options_.moves_notation) {
    moves_notation_ = *options_.moves_notation;
    return;
  }
  constexpr int kEnoughSigns = 8;
  std::optional<Notation> recognised =
      count_notation_signs(prepare_move_text(game.move_text).plain, kEnoughSigns).notation();
  // An opening written in a Note tag may be all a game gives.
  for (std::size_t i = 0; !recognised && i < game.tag_lines.size(); ++i) {
    const TagLine tag = recognise_tag(game.tag_lines[i]);
    if (tag.kind == TagKind::Note) recognised = count_notation_signs(normalise_move_text(tag.written_moves)).notation();
  }
  if (recognised) moves_notation_ = *recognised;
}

std::string ReaderRun::PrepareMoveText(std::string text) const {
  // Plain text marks good and bad moves with "!" and "?".
  if (source_.kind == SourceKind::Txt) std::erase_if(text, [](char c) { return c == '!' || c == '?'; });
  // "12.1>5": the move number must not swallow a one-digit square.
  if (moves_notation_ == Notation::Numeric) {
    for (std::size_t at = text.find('.'); at != std::string::npos; at = text.find('.', at + 1)) {
      if (at + 2 < text.size() && text[at + 1] >= '1' && text[at + 1] <= '4' && text[at + 2] == '>')
        text.insert(at + 1, " ");
    }
  }
  // A heading with the players' names before the moves ("Ivanov - Petrov.").
  if (source_.kind == SourceKind::Clipboard && text.find(" - ") != std::string::npos &&
      text.find(" 1 ") == std::string::npos && text.find(" 2 ") == std::string::npos) {
    const std::size_t dot = text.find('.');
    text = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
  }
  return text;
}

void ReaderRun::ShowProgress() {
  const std::string label = std::string(context_.texts.Text(text_entry::kTotalGames)) + ": " +
                            std::to_string(report_.games_counted);
  context_.window.ShowProgress(label, games_read_, report_.games_counted);
  // Called only after a game is finished and stored, so whatever the window does meanwhile doesn't
  // meet a half-read game.
  context_.window.PumpEvents();
}

void ReaderRun::FinishImport() {
  GamesDb& db = context_.games_db;
  GameRecord& record = context_.record;
  report_.comments = db.comments_count() - comments_before_;
  report_.show_games_db = true;
  if (db.games_count() >= kGamesForCaption && report_.games_counted >= 2)
    report_.database_caption = std::string(context_.texts.Text(text_entry::kGamesPdn)) + " " + source_.name;
  record.header.result = GameResult::Unknown;
  clear_comments(record.header);
  protocol_.WriteLine(" parts=" + std::to_string(db.games_count()) +
                      " max_moves_in_db=" + std::to_string(db.capacities().moves) +
                      " kol_moves_pdn_db=" + std::to_string(db.moves_count()) +
                      " kol_moves_pdn_db_comment=" + std::to_string(db.comments_count()));
  const int dropped_comments = db.dropped_comments() - dropped_comments_before_;
  if (dropped_comments > 0) {
    if (!report_.not_stored.empty()) report_.not_stored += "; ";
    report_.not_stored += std::to_string(dropped_comments) + " comments could not be stored";
  }
  report_.report_box = import_report_box(context_.texts, report_.games, report_.errors, report_.moves, report_.comments);
  if (!report_.not_stored.empty()) report_.report_box += "\n\n" + report_.not_stored;
  if (report_.games_without_moves > 0)
    report_.report_box += "\n\nno move could be read in " + std::to_string(report_.games_without_moves) + " games";
  context_.window.ShowProgress({}, 0, 0);
  if (!options_.batch) context_.window.Inform("Velmora", report_.report_box);
  reset_record(record, context_.tables, ResetOptions{.when = options_.today});
}

void ReaderRun::FinishOneGame() {
  GameRecord& record = context_.record;
  for (const std::string& slot : record.header.comments) report_.comments += !slot.empty();
  const int entry = source_.kind == SourceKind::Clipboard ? text_entry::kLoadedFromClipboard : text_entry::kLoadedFromFile;
  report_.board_label = std::string(context_.texts.Text(entry)) + "\n" + shown_file_name(source_.name);
  WorkerTables& tables = context_.tables;
  tables.position(0) = tables.position(kGamePly);
  GenerateMoveRecords(tables, 0, -record.colxod);
  GenerateMoveRecords(tables, kGamePly, record.colxod);
  if (report_.games_without_moves > 0) {
    // The board shows an empty game: the user must know it is not the file's.
    report_.report_box = "No move of the game could be read from " + shown_file_name(source_.name);
  }
  if (options_.save_to_db && report_.games_counted > 1) {
    context_.window.ShowProgress({}, 0, 0);
    const std::string message = std::string(context_.texts.Text(text_entry::kImportReport)) +
                                std::to_string(report_.added_to_db);
    report_.report_box = message;
    if (!options_.batch) context_.window.Inform("Velmora", message);
  }
}

}  // namespace

GameFileKind game_file_kind(const std::filesystem::path& file) {
  std::string extension = file.extension().string();
  // Goes through unsigned char because tolower is undefined for negative values. ".PDN" and ".pdn"
  // are thus the same, and a name without an extension counts as the program's own file.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == ".pdn" || extension == ".pgn") return GameFileKind::Pdn;
  if (extension == ".txt") return GameFileKind::Txt;
  return GameFileKind::Own;
}

ReadReport read_game_file(const std::filesystem::path& file, ReaderContext& context, const ReaderOptions& options) {
  Source source;
  // The caller has already chosen the text reader, so any extension other than those of PDN is
  // read as plain text.
  source.kind = game_file_kind(file) == GameFileKind::Pdn ? SourceKind::Pdn : SourceKind::Txt;
  source.name = file.string();
  std::string error;
  const std::optional<std::string> bytes = read_whole_file(file, error);
  if (!bytes) {
    ReadReport report;
    report.outcome = ReadReport::Outcome::Unreadable;
    report.message = error;
    // Written straight to the context's protocol, since no ReaderRun exists yet to choose the
    // quiet one; hence the separate test for batch.
    if (!options.batch) context.protocol.WriteLine(" ERROR reading game file: " + error);
    return report;
  }
  source.text = decode_game_text(*bytes);
  return ReaderRun(context, options, std::move(source)).Run();
}

ReadReport read_clipboard_text(std::string_view text, ReaderContext& context, const ReaderOptions& options) {
  const std::string decoded = decode_game_text(text);
  // The length is tested before the run is created, so a refused clipboard leaves the record and
  // the database as they were.
  if (character_count(decoded) < kShortestClipboardText) {
    ReadReport report;
    report.outcome = ReadReport::Outcome::Refused;
    report.message = "There is no text on the Clipboard";
    if (!options.batch) context.window.Inform("Velmora", report.message);
    return report;
  }
  Source source;
  source.kind = SourceKind::Clipboard;
  source.name = "clipboard";
  source.text = decoded + " ";
  return ReaderRun(context, options, std::move(source)).Run();
}

}  // namespace velmora
