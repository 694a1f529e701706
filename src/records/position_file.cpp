// The ".vpo" record and the text list of the pieces.
#include "records/position_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "shell/write_fully.h"

namespace velmora {

namespace {

constexpr int kIncorrectStructure = BaseOf(265);  // "Incorrect file structure!"
constexpr int kWhiteLabel = BaseOf(650);          // "White"
constexpr int kWhiteKingLabel = BaseOf(20);       // "White king"
constexpr int kWhiteKingsLabel = BaseOf(755);     // "White kings"
constexpr int kBlackLabel = BaseOf(655);          // "Black"
constexpr int kBlackKingLabel = BaseOf(0);        // "Black king"
constexpr int kBlackKingsLabel = BaseOf(750);     // "Black kings"

// Offsets inside the record.
constexpr std::size_t kSquaresAt = 1;
// The numbers take four bytes each, so the fields lie without gaps: 33 to 36, 37 to 40 and 41 to
// 44, then one byte for the check box. Moving an offset would misread files already saved.
constexpr std::size_t kSideAt = 33;
constexpr std::size_t kWhiteClockAt = 37;
constexpr std::size_t kBlackClockAt = 41;
constexpr std::size_t kCheckBoxAt = 45;

// Stores the lowest byte first whatever the machine's own order: -2 becomes FE FF FF FF. The
// string must already hold the four bytes from `at`.
void put_int32(std::string& bytes, std::size_t at, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

std::int32_t get_int32(std::string_view bytes, std::size_t at) {
  std::uint32_t bits = 0;
  // The cast to unsigned char matters where char is signed: a byte FF would otherwise be widened
  // to a negative number and set the higher bits too.
  for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return static_cast<std::int32_t>(bits);
}

bool is_piece_code(int code) { return code >= kBlackKing && code <= kWhiteKing; }

// One line of the text form; empty when no piece of that kind stands.
std::string piece_line(const Position& position, int code, std::string_view single_label,
                       std::string_view plural_label, Notation notation) {
  std::vector<int> squares;
  for (int s = 1; s <= kSquareCount; ++s)
    if (position[s] == code) squares.push_back(s);
  if (squares.empty()) return {};
  // File by file from a to h, up each file: the order of the algebraic names.
  std::sort(squares.begin(), squares.end(),
            [](int a, int b) { return algebraic_text(a) < algebraic_text(b); });
  // The order is algebraic even in numeric notation: kings on 1 (b8) and 29 (a1) are listed as "29
  // 1", followed by "(2)".
  std::string line(squares.size() == 1 ? single_label : plural_label);
  line += " :";
  for (const int s : squares) line += " " + square_text(s, notation);
  line += " (" + std::to_string(squares.size()) + ")";
  return line;
}

}  // namespace

std::string position_file_bytes(const PositionFileRecord& record) {
  // The string has its full size from the start because the fields are written by offset, not
  // appended.
  std::string bytes(kPositionFileBytes, '\0');
  bytes[0] = static_cast<char>(kBorder);
  for (int s = 1; s <= kSquareCount; ++s) bytes[kSquaresAt + s - 1] = static_cast<char>(record.position[s]);
  put_int32(bytes, kSideAt, record.side);
  put_int32(bytes, kWhiteClockAt, record.white_clock);
  put_int32(bytes, kBlackClockAt, record.black_clock);
  bytes[kCheckBoxAt] = record.whites_begin ? 1 : 0;
  return bytes;
}

PositionFileLoad read_position_file_bytes(std::string_view bytes, const InterfaceTexts& texts) {
  PositionFileLoad load;
  // The refusal is prepared first, so each early return below reports it with `ok` still false.
  // The record may be partly filled by then; callers must look at `ok` before using it.
  load.message = std::string(texts.Text(kIncorrectStructure));
  // Bytes beyond the record's length are ignored; a shorter text is refused before any offset is
  // read.
  if (bytes.size() < kPositionFileBytes) return load;
  PositionFileRecord& record = load.record;
  for (int s = 1; s <= kSquareCount; ++s) {
    // Read as signed char so that a negative code keeps its sign on machines where plain char is
    // unsigned.
    const int code = static_cast<signed char>(bytes[kSquaresAt + s - 1]);
    if (!is_piece_code(code)) return load;
    record.position[s] = static_cast<std::int8_t>(code);
  }
  if (position_problem(record.position)) return load;
  const std::int32_t side = get_int32(bytes, kSideAt);
  // A stored side other than kBlack counts as White, so an odd value does not refuse the file.
  record.side = side == kBlack ? kBlack : kWhite;
  record.white_clock = get_int32(bytes, kWhiteClockAt);
  record.black_clock = get_int32(bytes, kBlackClockAt);
  // Derived from the side to move; the check box byte that position_file_bytes writes is not
  // consulted.
  record.whites_begin = record.side == kWhite;
  load.ok = true;
  load.message.clear();
  return load;
}

PositionFileLoad read_position_file(const std::filesystem::path& file, const InterfaceTexts& texts) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes;
  if (in) {
    bytes.resize(kPositionFileBytes);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Cut to the bytes really read; otherwise a short file would keep its zero padding and pass
    // the length check. A file that cannot be opened leaves the text empty and gets the same
    // message.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
  }
  return read_position_file_bytes(bytes, texts);
}

bool write_position_file(const std::filesystem::path& file, const PositionFileRecord& record, std::string& error) {
  return write_whole_file(file, position_file_bytes(record), error);
}

std::string position_piece_list(const Position& position, Notation notation, const InterfaceTexts& texts) {
  // Men pass one label for both singular and plural, while kings have two. The order here is the
  // order of the lines in the text.
  const std::string lines[] = {
      piece_line(position, kWhiteMan, texts.Text(kWhiteLabel), texts.Text(kWhiteLabel), notation),
      piece_line(position, kWhiteKing, texts.Text(kWhiteKingLabel), texts.Text(kWhiteKingsLabel), notation),
      piece_line(position, kBlackMan, texts.Text(kBlackLabel), texts.Text(kBlackLabel), notation),
      piece_line(position, kBlackKing, texts.Text(kBlackKingLabel), texts.Text(kBlackKingsLabel), notation),
  };
  std::string text;
  // Kinds with no piece on the board leave no blank line, and an empty board gives an empty text.
  for (const std::string& line : lines)
    if (!line.empty()) text += line + "\n";
  return text;
}

bool write_position_text_file(const std::filesystem::path& file, const Position& position, Notation notation,
                              const InterfaceTexts& texts, std::string& error) {
  return write_whole_file(file, position_piece_list(position, notation, texts), error);
}

}  // namespace velmora
