// The game session's parts and the helpers every step of the game uses.
#include "control/game_session.h"

#include "control/half_move_protocol.h"
#include "rules/move_generation.h"
#include "search/info_panel.h"
#include "search/search_progress.h"
#include "shell/settings_rules.h"

namespace velmora {

// The game record as the engine sees it. The evaluation of a decision is
// held back until its move is really played: a ponder search may be
// dropped, and so may a decision stopped by a new game.
class GameSession::RecordPort final : public GameRecordPort {
 public:
  explicit RecordPort(GameSession& session) : session_(session) {}
  GameHistory* History() override { return &session_.record(); }
  // A later decision overwrites a value still waiting here, so at most one evaluation is pending.
  void AppendEvaluation(int value) override { session_.pending_evaluation = value; }
  int FullMoveNumber() const override { return session_.record().npxoda; }

 private:
  GameSession& session_;
};

// While the engine thinks, the window keeps processing its events: clicks
// on Stop, the clock timer and the human's move while the engine ponders.
class GameSession::SearchPump final : public SearchDisplay {
 public:
  explicit SearchPump(WindowPort& window) : window_(window) {}
  void OnProgress(const ProgressReport& report) override {
    // The extra display gets the report before events are pumped. A handler run by PumpEvents
    // works inside the running search, so it must not expect the engine to be idle; it can set
    // requests and ask for a stop.
    if (extra_ != nullptr) extra_->OnProgress(report);
    window_.PumpEvents();
  }
  void OnScore(const ScoreLabel& label) override {
    if (extra_ != nullptr) extra_->OnScore(label);
  }
  void OnBusy() override {
    if (extra_ != nullptr) extra_->OnBusy();
  }
  void OnCurrentMove(const std::string& move_text) override {
    if (extra_ != nullptr) extra_->OnCurrentMove(move_text);
  }
  void OnInfoPanel(const InfoPanel& panel) override {
    if (extra_ != nullptr) extra_->OnInfoPanel(panel);
  }
  void OnIteration(const IterationReport& report) override {
    if (extra_ != nullptr) extra_->OnIteration(report);
  }
  void OnTableFill(std::uint64_t used, std::uint64_t capacity) override {
    if (extra_ != nullptr) extra_->OnTableFill(used, capacity);
  }
  // Not owned. Null when no further display is installed; the reports then end here, while
  // progress still pumps the window's events.
  SearchDisplay* extra_ = nullptr;

 private:
  WindowPort& window_;
};

namespace {

// Zero asks the system for a seed, so it cannot be used to repeat a run; a nonzero seed gives the
// generator the same start again.
std::uint32_t seed_of(std::uint32_t requested) {
  if (requested != 0) return requested;
  std::random_device device;
  return device();
}

}  // namespace

// Members are built in the order the class declares them, not in the order of this list. options
// comes before random and engine_, which read it, and flags before protocol_writer_; moving a
// declaration in the header can break this. The options have to be read from the member, since the
// parameter has been moved from.
GameSession::GameSession(ProtocolSink& protocol_sink, WindowPort& window_port, const MillisecondClock& millisecond_clock,
                         SessionOptions session_options)
    : protocol(protocol_sink),
      window(window_port),
      clock(millisecond_clock),
      options(std::move(session_options)),
      random(seed_of(options.random_seed)),
      engine_(std::make_unique<Engine>(protocol_sink, options.engine)),
      tables_(WorkerTables::Create()),
      record_(std::make_unique<GameRecord>()),
      record_port_(std::make_unique<RecordPort>(*this)),
      search_pump_(std::make_unique<SearchPump>(window_port)),
      protocol_writer_(std::make_unique<HalfMoveProtocolWriter>(protocol_sink, flags.batch_job_running)) {
  // The session's own protocol writer is the observer until another is installed, so
  // half_move_observer() has a target from the start.
  observer_ = protocol_writer_.get();
  engine_->SetGameRecord(record_port_.get());
  engine_->SetDisplay(search_pump_.get());
  // A default that the surrounding program can replace. It captures this, which stays valid
  // because a session cannot be copied or moved.
  hooks.shutdown_sequence = [this] {
    flags.shutdown_done = true;
    flags.stop_exit = true;
    engine_->RequestStop();
  };
  hooks.terminate_process = [this] { flags.stop_exit = true; };
  reset_record(*record_, *tables_);
  clocks.SetBoth(time.active_first_period_ms);
  clocks.NoteReference(clock.NowMs());
}

// Members are destroyed in reverse order of declaration, so search_pump_ and record_port_ go
// before engine_. Detaching both first keeps the engine from holding dead pointers during its own
// destruction.
GameSession::~GameSession() {
  // The engine must not call back into parts already gone.
  engine_->SetGameRecord(nullptr);
  engine_->SetDisplay(nullptr);
}

// The observer is borrowed and has to live as long as it is installed; null brings back the
// session's own protocol writer.
void GameSession::SetHalfMoveObserver(HalfMoveObserver* observer) {
  observer_ = observer != nullptr ? observer : protocol_writer_.get();
}

void GameSession::AddObserver(SessionObserver& observer) { session_observers_.push_back(&observer); }

void GameSession::RemoveObserver(SessionObserver& observer) {
  std::erase(session_observers_, &observer);
}

void GameSession::Notify(SessionChange change) {
  // A copy: an observer may remove itself while it is told.
  const std::vector<SessionObserver*> observers = session_observers_;
  for (SessionObserver* observer : observers) observer->OnSessionChanged(change);
}

// Null takes the extra display away. The engine keeps reporting to search_pump_, so window events
// go on being processed whichever display is installed.
void GameSession::SetSearchDisplay(SearchDisplay* display) { search_pump_->extra_ = display; }

// The side is kept in three places that must agree: GenerateGameMoves reads colxod, the tables
// carry their own copy, and white_on_move is the clock's flag. Setting one alone would let them
// drift apart.
void GameSession::SetSideToMove(int side) {
  record_->colxod = side;
  tables_->SetSideToMove(kGamePly, side);
  flags.white_on_move = side == kWhite;
}

int GameSession::GenerateGameMoves() {
  // Square 0 is no playing square; writing the border value here keeps generation independent of
  // what the last position left in it.
  tables_->position(kGamePly)[0] = kBorder;
  GenerateMoveRecords(*tables_, kGamePly, record_->colxod);
  // The new list replaces the previous one, so indices from an earlier call are no longer valid.
  // Zero means the side has no move, which AfterHalfMove takes as the end of the game.
  return tables_->kvs(kGamePly);
}

bool GameSession::RecordHalfMove(int index) {
  HalfMoveOptions half_move;
  half_move.notation = play.notation;
  // Copied before recording, because the window needs the position the move started from and
  // record_half_move works on the same tables.
  const BoardSquares before = board().Squares();
  if (!record_half_move(*record_, *tables_, index, half_move, protocol)) return false;
  // The board shows the move step by step, except in work that plays
  // moves by the hundred.
  if (!flags.batch_job_running && !flags.analysis_running && !flags.short_analysis_running) {
    const Move& move = tables_->record(kGamePly, index);
    PlayedMove played{before, move.from(), move.to(), {}, flags.player_player()};
    for (int i = 0; i < move.captured_count(); ++i) played.captured.push_back(move.captured(i));
    window.ShowPlayedMove(played);
  }
  return true;
}

int GameSession::BoardSquareOf(int display_square) const {
  // Values off the board, such as 0, pass through unchanged, so a caller can still recognise them.
  if (display_square < 1 || display_square > kSquareCount) return display_square;
  // Turned round, square 1 becomes kSquareCount and kSquareCount becomes 1. Doing it twice gives
  // the first number back, which is why DisplaySquareOf can use this same method.
  return play.rotated ? kSquareCount + 1 - display_square : display_square;
}

bool GameSession::EndgameCovers(int ply) {
  const EndgameDatabases& endgames = engine_->endgames();
  return endgames.InScope8(*tables_, ply) || endgames.InScope16(*tables_, ply);
}

void GameSession::AbandonRunningDecision() {
  // The generation changes before the stop is requested, so a decision that returns at once
  // already finds itself out of date.
  ++generation;
  engine_->RequestStop();
}

// Works on a copy of base, so fields not assigned here come through unchanged. A new saved choice
// needs a line here and its counterpart in ApplySettings, or it is lost on the way out or in.
Settings GameSession::settings_over(const Settings& base) const {
  Settings out = base;
  out.autocapture = play.autocapture;
  out.model_of_game = play.model;
  out.chess_note = play.notation == Notation::Chess;
  out.sound = play.sound;
  out.left_right = play.navigation_left_right;
  out.rotated = play.rotated;
  out.forecast = play.forecast;
  out.hand_input = play.hand_input;
  store_time_settings(time, out);
  store_statistics(stats, out);
  // The mode is one value in the session but four switches in the settings; comparing it with one
  // mode after another leaves at most one switch set.
  out.you_vs_velm = flags.mode == PlayingMode::PlayerComputer;
  out.velm_vs_you = flags.mode == PlayingMode::ComputerPlayer;
  out.you_vs_you = flags.mode == PlayingMode::PlayerPlayer;
  out.velm_vs_velm = flags.mode == PlayingMode::ComputerComputer;
  const Level level = engine_->level();
  out.play_easy = level == Level::Easy;
  out.play_medium = level == Level::Medium;
  out.play_hard = level == Level::Hard;
  out.giveaway = engine_->giveaway();
  const DatabaseSwitches& switches = engine_->settings().databases;
  out.search_in_db = switches.search_in_db;
  out.adv_search_in_db = switches.adv_search_in_db;
  out.selfteaching = switches.selfteaching;
  out.opening_books = switches.opening_books;
  out.endgames_db = switches.endgames_db;
  return out;
}

void GameSession::ApplySettings(const Settings& read) {
  // Kept whole, so current_settings can later lay the game's values over entries the session does
  // not manage.
  settings = read;
  play.autocapture = read.autocapture;
  play.model = read.model_of_game;
  play.notation = read.chess_note ? Notation::Chess : Notation::Numeric;
  play.sound = read.sound;
  play.navigation_left_right = read.left_right;
  play.rotated = read.rotated;
  play.forecast = read.forecast;
  play.hand_input = read.hand_input;
  stats = statistics_from(read);
  // Switches that yield no mode leave the current one alone; the level below is handled the same
  // way.
  if (const std::optional<PlayingMode> mode = mode_after_reading(read)) flags.mode = *mode;
  if (const std::optional<PlayingLevel> level = level_after_reading(read)) {
    engine_->SetLevel(*level == PlayingLevel::Easy ? Level::Easy
                      : *level == PlayingLevel::Medium ? Level::Medium
                                                        : Level::Hard);
  }
  engine_->SetVariant(read.giveaway ? Variant::GiveAway : Variant::Normal);
  DatabaseSwitches& switches = engine_->settings().databases;
  switches.search_in_db = read.search_in_db;
  switches.adv_search_in_db = read.adv_search_in_db;
  switches.selfteaching = read.selfteaching;
  switches.opening_books = read.opening_books;
  switches.endgames_db = read.endgames_db;
  // The model is applied while reading, before the time control: the
  // stored time control has the last word, except that the analytic model
  // never has periods.
  time = time_settings_from(read);
  if (play.model == GameModel::Analytic) choose_analytic_time(time, false);
  // Comes after the time control is settled, since both counters start from its first period.
  clocks.SetBoth(time.active_first_period_ms);
}

}  // namespace velmora
