#include "records/notation.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "rules/geometry.h"

namespace velmora {
namespace {

struct SquareNames {
  std::array<std::string, kSquareCount + 1> numeric;
  std::array<std::string, kSquareCount + 1> algebraic;
  std::array<int, kSquareCount + 1> number{};  // numeric name as a number
  std::array<int, kSquareCount + 1> index_of_number{};
};

// Row r (1..8 from White's side) and place k (0..3) of square s give the
// file (a, c, e, g on odd rows; b, d, f, h on even rows), and the number
// counted from Black's side, four squares a row.
SquareNames MakeSquareNames() {
  SquareNames names;
  for (int s = 1; s <= kSquareCount; ++s) {
    const int row = (s - 1) / 4 + 1;
    const int place = (s - 1) % 4;
    const char file = static_cast<char>('a' + place * 2 + (row % 2 == 0 ? 1 : 0));
    names.algebraic[s] = std::string{file, static_cast<char>('0' + row)};
    const int number = (8 - row) * 4 + place + 1;
    names.number[s] = number;
    names.index_of_number[number] = s;
    names.numeric[s] = std::to_string(number);
  }
  return names;
}

const SquareNames& Names() {
  static const SquareNames names = MakeSquareNames();
  return names;
}

bool OnBoard(int index) { return index >= 1 && index <= kSquareCount; }

}  // namespace

std::string square_text(int index, Notation notation) {
  if (!OnBoard(index)) return {};
  return notation == Notation::Chess ? Names().algebraic[index] : Names().numeric[index];
}

std::string algebraic_text(int index) { return OnBoard(index) ? Names().algebraic[index] : std::string(" "); }

int square_number(int index) { return OnBoard(index) ? Names().number[index] : 0; }

int square_from_number(int n) { return OnBoard(n) ? Names().index_of_number[n] : 0; }

int square_from_text(std::string_view text) {
  const std::string_view head = text.substr(0, 2);
  if (head.empty()) return 0;
  for (int s = 1; s <= kSquareCount; ++s)
    if (Names().numeric[s] == head) return s;
  for (int s = 1; s <= kSquareCount; ++s)
    if (Names().algebraic[s] == head) return s;
  return 0;
}

std::string to_numeric_text(std::string_view text) { return square_text(square_from_text(text), Notation::Numeric); }

std::string to_algebraic_text(std::string_view text) {
  const std::string_view head = text.substr(0, 2);
  int number = 0;
  for (char c : head) {
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    number = number * 10 + (c - '0');
  }
  if (number == 0) number = 1;
  return algebraic_text(square_from_number(number));
}

namespace {

// Start and end of a capture entry, found by comparing the position
// before the move with the position after it. A piece that ends where it
// started changes no square of its own: both stay at the entry's final square.
void FindCaptureSquares(const Position& before, const Position& after, int side, int& start, int& end) {
  start = after[kCaptureEndByte];
  end = after[kCaptureEndByte];
  int man_start = 0;
  int king_start = 0;
  for (int s = 1; s <= kSquareCount; ++s) {
    if (after[s] == kEmpty) {
      if (before[s] == ManCode(side)) man_start = s;
      if (before[s] == KingCode(side)) king_start = s;
    } else if (before[s] == kEmpty && BelongsTo(after[s], side)) {
      end = s;
    }
  }
  if (man_start != 0) start = man_start;
  if (king_start != 0) start = king_start;
}

// The move record of a successor entry, with its start and end squares.
Move RecordOfSuccessor(const WorkerTables& tables, int ply, int index, bool capture, MoveTextResult& squares) {
  const Position& before = tables.position(ply);
  const Position& entry = tables.successor(ply, index);
  Move record;
  if (capture) {
    const int side = entry[entry[kCaptureEndByte]] > 0 ? kWhite : kBlack;
    FindCaptureSquares(before, entry, side, squares.start, squares.end);
    int used = 3;
    for (int i = 0; i < 12; ++i) {
      const int square = entry[kCapturedBytes + i];
      if (square != 0) record.fields[used++] = square;
    }
    record.fields[Move::kUsedFieldsField] = used;
    record.fields[Move::kCodeField] = entry[squares.end];
  } else {
    squares.start = entry[kCaptureEndByte];
    squares.end = entry[kCaptureEndByte + 1];
    record.fields[Move::kCodeField] = entry[kCaptureEndByte + 2];
  }
  record.fields[Move::kFromField] = squares.start;
  record.fields[Move::kToField] = squares.end;
  return record;
}

}  // namespace

MoveTextResult move_text(WorkerTables& tables, int ply, int move_number, Notation notation) {
  MoveTextResult result;
  const MoveCounts& counts = tables.count(ply);
  const int capacity = tables.form[ply] == ListForm::Records ? kMaxMoveRecords : kMaxSuccessors;
  if (move_number < 1 || move_number > std::min(counts.kvs, capacity)) return result;
  const bool capture = counts.capture_count >= 1;
  const char separator = capture ? CaptureSeparator(notation) : kQuietSeparator;

  if (tables.form[ply] == ListForm::Records) {
    const Move& record = tables.record(ply, move_number);
    result.start = record.from();
    result.end = record.to();
  } else {
    const Move record = RecordOfSuccessor(tables, ply, move_number, capture, result);
    // The record list is shorter than the successor list: entries beyond
    // it get their text but no record.
    if (move_number <= kMaxMoveRecords) tables.record(ply, move_number) = record;
  }
  result.text = square_text(result.start, notation) + separator + square_text(result.end, notation);
  return result;
}

// Written with the "W" section first; a side without pieces leaves its
// section empty ("W:W:B1,2.").
std::string position_to_fen(const Position& position, int side) {
  std::string text = side == kWhite ? "W:W" : "B:W";
  auto append_side = [&](int owner) {
    bool first = true;
    for (int s = 1; s <= kSquareCount; ++s) {
      if (!BelongsTo(position[s], owner)) continue;
      if (!first) text += ',';
      first = false;
      if (IsKing(position[s])) text += 'K';
      text += std::to_string(square_number(s));
    }
  };
  append_side(kWhite);
  text += ":B";
  append_side(kBlack);
  text += '.';
  return text;
}

}  // namespace velmora
