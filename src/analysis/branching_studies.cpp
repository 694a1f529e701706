// Branching studies: a win whose single first move meets several Black
// replies, each answered by its own chain of single moves.
#include <algorithm>
#include <string>
#include <vector>

#include "analysis/study_search.h"

namespace velmora {

namespace {

constexpr const char* kStudyPrefix = "win_etudes_";

std::string TrimmedChain(const std::string& text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// One Black reply to White's first move and the chain that follows it.
struct StudyLine {
  int length = 0;         // of the whole line from the start position
  std::string text;       // the reply and the chain, "h6-g5 2.c3-d4 ..."
  std::string chain_text; // the chain alone, to spot a repeated one
};

std::vector<StudyLine> FollowReplies(const ListedMove& first, EndgameResults& results, WorkerTables& tables,
                                     ProtocolSink& protocol, Notation notation) {
  std::vector<StudyLine> lines;
  for (const ListedMove& reply : ListMoves(tables, first.after, kBlack, notation)) {
    const StudyChain chain = WalkChain(results, tables, ChainStart{reply.after, kWhite, 2}, StudyGoal::Win, notation);
    StudyLine line;
    // White's first move and the reply come before the chain's own moves.
    line.length = chain.moves + 2 - 1;
    line.text = chain.text.empty() ? reply.text : reply.text + " " + TrimmedChain(chain.text);
    line.chain_text = chain.text;
    const bool repeated = !chain.text.empty() && std::any_of(lines.begin(), lines.end(), [&](const StudyLine& l) {
      return l.chain_text == chain.text;
    });
    if (repeated) {
      protocol.WriteLine(" повтор трассы");
      continue;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace

void ExamineBranchingStudy(const Position& start, EndgameResults& results, WorkerTables& tables,
                           StudyRecorder& recorder, ProtocolSink& protocol, Notation notation) {
  std::vector<ListedMove> winning;
  for (ListedMove& move : ListMoves(tables, start, kWhite, notation)) {
    const std::optional<int> result = results.WhiteResult(move.after, kBlack);
    if (result && *result == kWhiteWins) winning.push_back(std::move(move));
  }
  if (winning.size() != 1) return;
  const ListedMove& first = winning.front();
  const std::vector<StudyLine> lines = FollowReplies(first, results, tables, protocol, notation);
  if (lines.empty()) return;

  int long_lines = 0;
  std::string lengths;
  const StudyLine* longest = &lines.front();
  std::string study = "1." + first.text + " ";
  for (const StudyLine& line : lines) {
    if (line.length > StudyRecorder::kKeptAbove) ++long_lines;
    if (line.length > longest->length) longest = &line;
    lengths += (lengths.empty() ? "" : ",") + std::to_string(line.length);
    study += (&line == &lines.front() ? "" : ", ") + line.text;
  }
  protocol.WriteLine(" к-во вариантов " + std::to_string(long_lines) + " d=" + lengths +
                     " m=" + std::to_string(lines.size()));

  if (const std::optional<StudyFind> kept = recorder.Offer(start, longest->length, study))
    protocol.WriteLine(" макс. длина цепочки " + std::to_string(longest->length) + " name=" + kept->picture_name);

  // A complete study: at least two replies, every one met by a long chain.
  if (lines.size() < 2 || long_lines != static_cast<int>(lines.size())) return;
  recorder.Keep(kStudyPrefix, start, longest->length, study);
  for (const StudyLine& line : lines)
    protocol.WriteLine(" dl=" + std::to_string(line.length) + " 1." + first.text + " " + line.text + " +");
}

}  // namespace velmora
