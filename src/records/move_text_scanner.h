// Reading the move text of one game from left to right: comments and
// variations go to the comment slot of the half-move before them, every
// move found is matched against the legal moves and played, and a move
// that matches nothing ends the game with a report in the protocol.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/game_builder.h"
#include "records/game_header.h"
#include "records/notation.h"
#include "rules/worker_tables.h"
#include "shell/interface_texts.h"

namespace velmora {

class ProtocolSink;

struct ScanSettings {
  Notation notation = kDefaultNotation;
  // PDN: a move that matches nothing is reported and ends the game; plain
  // text skips what it cannot read.
  bool pdn = true;
  // With a set-up position, moves written with ">" are played as written;
  // without one they set up the board.
  bool has_fen = false;
};

struct ScanResult {
  bool wrong_move = false;   // a wrong move was reported (counts as an error)
  bool broken_off = false;   // the rest of the text was not read
  bool game_full = false;    // the game could take no more moves
  // The Note, when the text gave one (PDN: the comment before the first
  // move; plain text: a variation after a move).
  std::optional<std::string> note;
  // The board set up by moves written with ">" for Black's pieces, as the
  // game's FEN.
  std::optional<std::string> setup_fen;
};

// The move text cut apart: the text outside comments and variations,
// normalised for matching (each comment or variation left as one blank),
// and the comments and variations with the place they stood.
struct PreparedMoveText {
  struct Bracketed {
    std::size_t at = 0;  // place in `plain`
    std::string text;    // with its braces or parentheses
    bool variation = false;
  };
  std::string plain;
  std::vector<Bracketed> bracketed;
};
PreparedMoveText prepare_move_text(std::string_view move_text);

class MoveTextScanner {
 public:
  MoveTextScanner(GameBuilder& builder, WorkerTables& tables, const GameHeader& header, ProtocolSink& protocol,
                  const InterfaceTexts& texts, const ScanSettings& settings)
      : builder_(builder), tables_(tables), header_(header), protocol_(protocol), texts_(texts), settings_(settings) {}

  ScanResult Scan(std::string_view move_text);

 private:
  void TakeBracketed(const PreparedMoveText::Bracketed& item, ScanResult& result);
  // False when the game can take no more moves.
  bool PlayAsWritten(int start, int end, ScanResult& result);
  void SetUpAsWritten(int start, int end, ScanResult& result);
  void ReportWrongMove(std::string_view plain, std::size_t at);
  void GenerateMoves();

  GameBuilder& builder_;
  WorkerTables& tables_;
  const GameHeader& header_;
  ProtocolSink& protocol_;
  const InterfaceTexts& texts_;
  ScanSettings settings_;
};

}  // namespace velmora
