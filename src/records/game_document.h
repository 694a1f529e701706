// The game as a word-processor document: an RTF text saved under the
// ".doc" name, which Word and LibreOffice open. A header line, the moves
// with their comments, variations set in brackets, and board pictures
// where a picture source is given.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "records/game_record.h"
#include "shell/atomic_file.h"

namespace velmora {

// The picture of a position as PNG bytes, or an empty string for none.
// The desktop program draws them with the board renderer of src/pictures;
// an empty function writes documents without pictures.
using BoardPicture = std::function<std::string(const BoardSquares& squares, int side_to_move)>;

// The RTF text of the document (the part of the export that types one
// game: header line to the two closing line breaks).
std::string game_document_rtf(const GameRecord& record, const BoardPicture& picture = {});

// The part that types one game, header line to the two closing line
// breaks, so that several games can go into one document.
std::string game_document_body(const GameRecord& record, const BoardPicture& picture = {});
// A whole document around typed text, and its two ends.
std::string rtf_document(std::string_view body);
std::string_view rtf_document_start();
std::string_view rtf_document_end();
// The line break typed between and after games.
std::string_view document_paragraph();

// write_word: the document under `file` with its extension made ".doc".
// False with a reason when the file cannot be written.
bool write_game_document(const std::filesystem::path& file, const GameRecord& record, const BoardPicture& picture,
                         std::string& error, SymbolicLinks links);
bool write_game_document(const std::filesystem::path& file, const GameRecord& record, const BoardPicture& picture,
                         std::string& error);

std::filesystem::path document_file_name(std::filesystem::path file);

// Text for an RTF document: braces and backslashes escaped, characters
// beyond ASCII as \u escapes.
std::string rtf_escaped(std::string_view utf8);

}  // namespace velmora
