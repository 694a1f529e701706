// A single position on disk: the ".vpo" record of 46 bytes (the board,
// the side to move, the two clocks and the set-up check box), and the text
// list of the pieces that the save dialog also offers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "records/notation.h"
#include "rules/position.h"
#include "shell/interface_texts.h"

namespace velmora {

inline constexpr std::size_t kPositionFileBytes = 46;
inline constexpr std::string_view kPositionFileExtension = ".vpo";

// What the record holds. The check box is written but never read back:
// a loaded position has it set from the side to move.
struct PositionFileRecord {
  Position position = Position::Empty();  // squares 1..32
  int side = kWhite;                      // colxod
  std::int32_t white_clock = 0;
  std::int32_t black_clock = 0;
  bool whites_begin = true;  // the check box "whites is beginnig"
};

// The 46 bytes, little-endian: border byte, squares 1..32, side, White's
// clock, Black's clock, check box.
std::string position_file_bytes(const PositionFileRecord& record);

struct PositionFileLoad {
  bool ok = false;
  std::string message;  // "Incorrect file structure!" in the user's language
  PositionFileRecord record;
};

// Reads a record. A short record, a square holding no piece code, or a
// position no game can reach is refused with "Incorrect file structure!":
// the engine must never see such a board. A side other than +1/-1 becomes
// White; the check box follows the side to move.
PositionFileLoad read_position_file_bytes(std::string_view bytes, const InterfaceTexts& texts);
PositionFileLoad read_position_file(const std::filesystem::path& file, const InterfaceTexts& texts);

// Writes the record; false with a reason when the file cannot be written.
bool write_position_file(const std::filesystem::path& file, const PositionFileRecord& record, std::string& error);

// The text form: one line a piece kind present (white men, white kings,
// black men, black kings), "label : sq sq ... (count)", squares file by
// file from a to h and up each file. A single king is labelled with the
// singular text.
std::string position_piece_list(const Position& position, Notation notation, const InterfaceTexts& texts);

// Writes the text form; false with a reason when the file cannot be written.
bool write_position_text_file(const std::filesystem::path& file, const Position& position, Notation notation,
                              const InterfaceTexts& texts, std::string& error);

}  // namespace velmora
