// The find rule, the find's log lines and the FEN list saver.
#include "analysis/study_finds.h"

#include <fstream>

#include "records/notation.h"

namespace velmora {

// The file is opened in append mode for each find, so lines from earlier finds and earlier runs
// stay. A failed open leaves the stream in a failed state, so the single test after the write
// reports that case too.
void FenListSaver::Save(const StudyFind& find) {
  if (folder_.empty()) return;
  const std::filesystem::path file = folder_ / kFileName;
  std::ofstream out(file, std::ios::binary | std::ios::app);
  out << find.picture_name << '\t' << position_to_fen(find.position, find.side) << '\t' << find.chain_text << '\n';
  if (!out) protocol_.WriteLine(" ERROR study finds not written file=" + file.string());
}

// A picture that cannot be written is only logged; the find still gets its line in the list. With
// an empty folder the renderer is not called, and the list saver returns without writing too.
void PictureFindSaver::Save(const StudyFind& find) {
  if (!folder_.empty()) {
    std::string error;
    if (!writer_(find.position, kColourStyle, folder_ / find.picture_name, error))
      protocol_.WriteLine(" ERROR study picture not written file=" + (folder_ / find.picture_name).string() + " " +
                          error);
  }
  list_.Save(find);
}

std::string StudyPictureName(const std::string& prefix, int count, int length) {
  return prefix + std::to_string(count) + "_" + std::to_string(length) + ".png";
}

// With a longest of 24, a chain of 22 is kept but the best stays, one of 21 is refused, and
// another of 24 is kept and replaces the best chain. The longest starts at 0, so the -1 of an
// empty chain is refused.
std::optional<StudyFind> StudyRecorder::Offer(const Position& start, int length, const std::string& chain_text) {
  const bool longest_so_far = length >= longest_;
  if (!longest_so_far && length <= kKeptAbove) return std::nullopt;
  if (longest_so_far) {
    longest_ = length;
    best_chain_ = chain_text;
    best_position_ = start;
  }
  return Record(prefix_, start, length, chain_text);
}

// Leaves the longest length and best chain as they are, so a find kept this way does not raise the
// bar for later offers.
StudyFind StudyRecorder::Keep(const std::string& prefix, const Position& start, int length,
                              const std::string& chain_text) {
  return Record(prefix, start, length, chain_text);
}

StudyFind StudyRecorder::Record(const std::string& prefix, const Position& start, int length,
                                const std::string& chain_text) {
  StudyFind find;
  // Raised before use, so the first find is number 1, and the picture name built below carries the
  // same number.
  find.count = ++count_;
  find.length = length;
  find.picture_name = StudyPictureName(prefix, find.count, length);
  find.chain_text = chain_text;
  find.position = start;
  protocol_.WriteLine(" длина цепочки " + std::to_string(length) + " name=" + find.picture_name + "   tr=" + chain_text);
  protocol_.WriteLine(" " + position_to_fen(start, kWhite));
  saver_.Save(find);
  finds_.push_back(find);
  return find;
}

}  // namespace velmora
