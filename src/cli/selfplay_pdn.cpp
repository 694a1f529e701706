// A small PDN writer for the games velmora-cli plays against itself.
#include "cli/selfplay_pdn.h"

#include <string_view>

namespace velmora::cli {

namespace {

constexpr std::size_t kLineWidth = 79;

// Built by appending: GCC 12 warns falsely (-Wrestrict) on a short literal
// added to a string in an optimised build.
std::string tag(std::string_view name, std::string_view value) {
  std::string line(1, '[');
  line += name;
  line += " \"";
  line += value;
  line += "\"]\n";
  return line;
}

// The stored text without its marker.
std::string bare_move(std::string_view text) {
  const std::size_t end = text.find(' ');
  return std::string(text.substr(0, end));
}

// Words joined by blanks, broken into lines of at most kLineWidth.
class MoveText {
 public:
  void Add(const std::string& word) {
    if (!line_.empty() && line_.size() + 1 + word.size() > kLineWidth) {
      text_ += line_ + "\n";
      line_.clear();
    }
    line_ += (line_.empty() ? "" : " ") + word;
  }
  std::string Finish() { return text_ + line_ + "\n"; }

 private:
  std::string text_;
  std::string line_;
};

}  // namespace

std::string SelfplayPdnGame(const GameRecord& record) {
  const GameHeader& header = record.header;
  std::string pdn;
  pdn += tag("Event", header.event.empty() ? "Velmora selfplay" : header.event);
  pdn += tag("Date", header.date);
  pdn += tag("White", header.white);
  pdn += tag("Black", header.black);
  pdn += tag("Result", result_token(header.result));
  pdn += tag("GameType", header.gametype);
  if (!header.fen.empty()) {
    std::string fen = header.fen;
    if (fen.back() == '.') fen.pop_back();
    pdn += tag("SetUp", "1");
    pdn += tag("FEN", fen);
  }
  pdn += "\n";
  MoveText moves;
  const int last = record.recorded_moves;
  for (int k = 1; k <= last && k <= kMaxFullMoves; ++k) {
    const std::string_view white = move_text_of(record, k, kWhite);
    const std::string_view black = move_text_of(record, k, kBlack);
    if (!is_blank_move_text(white)) {
      moves.Add(std::to_string(k) + ".");
      moves.Add(bare_move(white));
    } else if (!is_blank_move_text(black)) {
      moves.Add(std::to_string(k) + "...");
    }
    if (!is_blank_move_text(black)) moves.Add(bare_move(black));
  }
  moves.Add(std::string(result_token(header.result)));
  return pdn + moves.Finish() + "\n";
}

}  // namespace velmora::cli
