// show_f12 and the deletion of a stored move, in three steps: the endgame
// rows when an endgame database covers the position, otherwise one row per
// stored record of the position's key, and the note for an empty grid.
#include "positiondb/database_moves.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "endgame/endgame_files.h"
#include "endgame/poisk_end8.h"
#include "endgame/scope.h"
#include "endgame/value_probes.h"
#include "positiondb/position_key.h"
#include "rules/move_execution.h"
#include "rules/move_generation.h"
#include "rules/piece_counts.h"

namespace velmora {
namespace {

// Interface texts, by base number.
namespace text {
constexpr int kBoard = BaseOf(1325);                 // "board"
constexpr int kVersion = BaseOf(1705);               // "version"
constexpr int kNoRecords = BaseOf(1710);             // "No database records"
constexpr int kDeleteQuestion = BaseOf(1335);        // "Delete records. Are you sure?"
constexpr int kWhite = BaseOf(1020);                 // "White "
constexpr int kBlack = BaseOf(1025);                 // "Black "
constexpr int kWillWin = BaseOf(1220);               // " will have a win "
constexpr int kWhiteHave = BaseOf(930);              // "white have "
constexpr int kBlackHave = BaseOf(935);              // "Black have "
constexpr int kAdvantage = BaseOf(870);              // " advantage"
constexpr int kApproximatelyEqual = BaseOf(920);     // "Approximately equivalent position "
constexpr int kMove = BaseOf(1650);                  // "Moves"
constexpr int kDepth = BaseOf(820);                  // "depth"
constexpr int kName = BaseOf(815);                   // "name"
constexpr int kEstimate = BaseOf(680);               // "estimate "
}  // namespace text

// Listed depths: the normal game's entries and the give-away game's.
constexpr int kNormalDepthLow = 1, kNormalDepthHigh = 999;
constexpr int kGiveawayDepthLow = 1000, kGiveawayDepthHigh = 2000;
// Opening entries with these values are hidden from the window.
constexpr int kHiddenOpeningLow = -17799, kHiddenOpeningHigh = -17701;
// A stored value beyond this ends the listing: what follows is not trusted.
constexpr int kListingStopValue = 29997;
// Beyond this an endgame value is a forced result.
constexpr int kForcedResult = 28999;
// A depth below this is shown one higher (the depth counted from the move).
constexpr int kShownOneHigherBelow = 99;
// The grid holds at most this many rows.
constexpr int kMostRows = 100;

std::string two_character_number(int n) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%2d", n);
  return buffer;
}

bool listed_depth(int deep, bool giveaway) {
  if (giveaway) return deep > kGiveawayDepthLow && deep < kGiveawayDepthHigh;
  return deep > kNormalDepthLow && deep < kNormalDepthHigh;
}

std::string shown_depth(int deep, bool giveaway) {
  std::string shown = std::to_string(deep < kShownOneHigherBelow ? deep + 1 : deep);
  if (VariantDepth(deep, giveaway) == kOpeningDepth) shown += "d";
  return shown;
}

// The first letter upper-cased: Latin and Cyrillic letters (UTF-8).
std::string with_capital(std::string note) {
  if (note.empty()) return note;
  const unsigned char first = static_cast<unsigned char>(note[0]);
  if (first >= 'a' && first <= 'z') {
    note[0] = static_cast<char>(first - 'a' + 'A');
  } else if (note.size() >= 2) {
    const unsigned char second = static_cast<unsigned char>(note[1]);
    if (first == 0xD0 && second >= 0xB0 && second <= 0xBF) {  // а..п
      note[1] = static_cast<char>(second - 0x20);
    } else if (first == 0xD1 && second >= 0x80 && second <= 0x8F) {  // р..я
      note[0] = static_cast<char>(0xD0);
      note[1] = static_cast<char>(second + 0x20);
    } else if (first == 0xD1 && second == 0x91) {  // ё
      note[0] = static_cast<char>(0xD0);
      note[1] = static_cast<char>(0x81);
    }
  }
  return note;
}

std::string shown_note(const std::string& note, Language language) {
  return with_capital(language == Language::Russian ? note : transliterate_name(note));
}

std::string glued(const InterfaceTexts& texts, int first, int second) {
  std::string result(texts.Text(first));
  AppendGlued(result, texts.Text(second));
  return result;
}

// --- Stored moves -------------------------------------------------------

class StoredRows {
 public:
  StoredRows(PositionDatabase& db, const Position& board, int side, Notation notation, const InterfaceTexts& texts)
      : db_(db), board_(board), side_(side), notation_(notation), texts_(texts) {}

  void Fill(DatabaseMovesView& view, int& step) {
    step = 2;
    const char separator = HasCapture(board_, side_) ? kChessCaptureSeparator : kQuietSeparator;
    const bool giveaway = db_.giveaway();
    db_.table().ForEachWithKey(key_of(board_, side_), [&](const PositionRecord& record) {
      if (!listed_depth(record.deep, giveaway)) return true;
      if (std::abs(record.ocen) > kListingStopValue) return false;
      const bool opening = VariantDepth(record.deep, giveaway) == kOpeningDepth;
      if (opening && record.ocen >= kHiddenOpeningLow && record.ocen <= kHiddenOpeningHigh) return true;
      DatabaseMoveRow row;
      row.pk = record.pk;
      row.cells[kRowNumber] = two_character_number(static_cast<int>(view.rows.size()) + 1);
      row.cells[kMoveColumn] = square_text(record.fr, notation_) + separator + square_text(record.to, notation_);
      row.cells[kOcenColumn] = std::to_string(ReadValue(record, giveaway));
      row.cells[kDeepColumn] = shown_depth(record.deep, giveaway);
      row.cells[kNoteColumn] = shown_note(record.note, texts_.language());
      row.cells[kVersionColumn] = std::to_string(record.ver);
      view.rows.push_back(std::move(row));
      return view.rows.size() < kMostRows;
    });
  }

 private:
  PositionDatabase& db_;
  const Position& board_;
  int side_;
  Notation notation_;
  const InterfaceTexts& texts_;
};

// --- Endgame rows -------------------------------------------------------

struct EndgameValue {
  bool covered = false;  // an endgame database covers the position
  bool known = false;    // and it could read the value
  int score = 0;
};

// The value of the position at `ply` (its move list is generated here).
EndgameValue probe_endgame(EndgameFiles& endgames, WorkerTables& tables, int ply, int side) {
  EndgameValue value;
  GenerateSuccessors(tables, ply, side);
  if (in_db8(endgames, tables, ply)) {
    value.covered = true;
    const Probe8Result result = poisk_end8(endgames, tables, ply, side);
    value.known = result.answered;
    value.score = result.score;
  } else if (in_db16(endgames, tables, ply)) {
    value.covered = true;
    const Probe16Result result = poisk_end16(endgames, tables, ply, side);
    value.known = result.answered && result.score != kUnknownScore16;
    value.score = result.score;
  }
  return value;
}

class EndgameRows {
 public:
  EndgameRows(EndgameFiles& endgames, WorkerTables& tables, Notation notation, const InterfaceTexts& texts)
      : endgames_(endgames), tables_(tables), notation_(notation), texts_(texts) {}

  // False when no endgame database covers the position at the scratch ply.
  bool Fill(int side, DatabaseMovesView& view, int& step, int& move_counter) {
    constexpr int ply = kScratchPly;
    step = 3;
    const EndgameValue position = probe_endgame(endgames_, tables_, ply, side);
    if (!position.covered) return false;
    view.endgame_rows = true;
    DatabaseMoveRow first;
    first.endgame = true;
    first.cells[kRowNumber] = " -";
    first.cells[kMoveColumn] = std::string(texts_.Text(text::kBoard));
    first.cells[kOcenColumn] = position.known ? std::to_string(position.score) : "?";
    first.cells[kDeepColumn] = PiecesText(ply);
    if (position.known && std::abs(position.score) > kForcedResult)
      first.cells[kNoteColumn] = glued(texts_, position.score > 0 ? text::kWhite : text::kBlack, text::kWillWin);
    view.rows.push_back(std::move(first));

    step = 4;
    GenerateMoveRecords(tables_, ply, side);
    const int moves = std::min(tables_.kvs(ply), kMaxMoveRecords);
    for (move_counter = 1; move_counter <= moves; ++move_counter) {
      const std::string move = move_text(tables_, ply, move_counter, notation_).text;
      MakeMoveRecord(tables_, ply, move_counter);
      DatabaseMoveRow row;
      row.endgame = true;
      row.cells[kRowNumber] = two_character_number(move_counter);
      row.cells[kMoveColumn] = move;
      const EndgameValue child = probe_endgame(endgames_, tables_, ply + 1, -side);
      if (!child.covered) {
        row.cells[kOcenColumn] = "--";
      } else {
        row.cells[kOcenColumn] = child.known ? std::to_string(child.score) : "?";
        row.cells[kDeepColumn] = PiecesText(ply + 1);
        row.cells[kNoteColumn] = Verdict(child);
      }
      view.rows.push_back(std::move(row));
      // The child's probe used the plies above; the list of moves is made again.
      GenerateMoveRecords(tables_, ply, side);
    }
    return true;
  }

 private:
  std::string PiecesText(int ply) const { return "E" + std::to_string(CountPieces(tables_.position(ply)).total()); }

  std::string Verdict(const EndgameValue& value) const {
    if (!value.known) return "?";
    if (value.score == 0) return std::string(texts_.Text(text::kApproximatelyEqual));
    const int subject = value.score > 0 ? text::kWhiteHave : text::kBlackHave;
    if (std::abs(value.score) > kForcedResult) return glued(texts_, value.score > 0 ? text::kWhite : text::kBlack, text::kWillWin);
    return glued(texts_, subject, text::kAdvantage);
  }

  EndgameFiles& endgames_;
  WorkerTables& tables_;
  Notation notation_;
  const InterfaceTexts& texts_;
};

}  // namespace

std::vector<std::string> database_moves_header(const InterfaceTexts& texts) {
  return {"", std::string(texts.Text(text::kMove)), std::string(texts.Text(text::kEstimate)),
          std::string(texts.Text(text::kDepth)), std::string(texts.Text(text::kName)),
          std::string(texts.Text(text::kVersion)), ""};
}

DatabaseMovesView show_f12(PositionDatabase& db, EndgameFiles* endgames, WorkerTables& tables, const Position& board,
                           int side, Notation notation, const InterfaceTexts& texts) {
  DatabaseMovesView view;
  int step = 0;
  int move_counter = 0;
  try {
    step = 1;
    tables.position(kScratchPly) = board;
    tables.position(kScratchPly)[0] = kBorder;
    tables.SetSideToMove(kScratchPly, side);
    const bool endgame = endgames != nullptr && EndgameRows(*endgames, tables, notation, texts).Fill(side, view, step, move_counter);
    if (!endgame && db.lookups_on()) StoredRows(db, board, side, notation, texts).Fill(view, step);
  } catch (const std::exception& error) {
    db.protocol().WriteLine(" EXCEPT in SHOW_F12 step=" + std::to_string(step) + " i=" +
                            std::to_string(view.rows.size()) + " j=" + std::to_string(move_counter) + " " +
                            error.what());
  }
  if (view.rows.empty()) view.nothing_listed = std::string(texts.Text(text::kNoRecords));
  return view;
}

DeleteMoveOutcome delete_database_move(PositionDatabase& db, DatabaseMoveRow& row, const InterfaceTexts& texts) {
  if (db.busy()) return DeleteMoveOutcome::Busy;
  if (row.endgame || row.deleted || row.pk == 0 || row.cells[kOcenColumn].empty()) return DeleteMoveOutcome::NotARecord;
  if (!db.usable() || db.read_only()) return DeleteMoveOutcome::Failed;
  if (!db.window().AskYesNo("Velmora", texts.Text(text::kDeleteQuestion))) return DeleteMoveOutcome::Declined;
  PositionDatabase::BusyGuard busy(db);
  const std::optional<PositionRecord> record = db.table().Find(row.pk);
  if (!record) {
    // Learning may have replaced the record since the window was filled.
    if (db.table().connection().damaged()) db.ReportStoreFailure("delete PK=\"" + std::to_string(row.pk) + "\"");
    return DeleteMoveOutcome::Gone;
  }
  if (VariantDepth(record->deep, db.giveaway()) == kOpeningDepth) db.protocol().WriteLine(" Руками удален дебютный ход");
  if (!db.table().Delete(row.pk)) {
    db.ReportStoreFailure("delete PK=\"" + std::to_string(row.pk) + "\"");
    return DeleteMoveOutcome::Failed;
  }
  row.deleted = true;
  row.cells[kNoteColumn] = "deleted...";
  row.cells[kOcenColumn].clear();
  row.cells[kDeepColumn].clear();
  return DeleteMoveOutcome::Deleted;
}

}  // namespace velmora
