// What becomes of a study search's finds: the rule that decides which
// chains are kept, their picture names and log lines, and the saver that
// keeps them (board pictures with a FEN list beside them, or the FEN list
// alone).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "analysis/study_chain.h"
#include "records/picture_styles.h"
#include "rules/position.h"
#include "shell/protocol_sink.h"

namespace velmora {

struct StudyFind {
  int count = 0;          // the find's number in its search
  int length = 0;         // of the chain (or the study's longest line)
  std::string picture_name;  // "win_white_3_24.png"
  std::string chain_text;
  Position position;      // the start, White to move
  int side = kWhite;
};

// Keeps a find. The front ends plug in the board renderer (a picture under
// the find's name; the window also puts it on the clipboard).
class StudyFindSaver {
 public:
  virtual ~StudyFindSaver() = default;
  virtual void Save(const StudyFind& find) = 0;
};

// The saver without a renderer: one line per find, "name<TAB>FEN<TAB>chain",
// appended to "study_finds.txt" in the folder (nothing when the folder is
// empty or the file cannot be written, which the protocol records).
class FenListSaver final : public StudyFindSaver {
 public:
  FenListSaver(std::filesystem::path folder, ProtocolSink& protocol)
      : folder_(std::move(folder)), protocol_(protocol) {}
  void Save(const StudyFind& find) override;

  static constexpr const char* kFileName = "study_finds.txt";

 private:
  std::filesystem::path folder_;
  ProtocolSink& protocol_;
};

// The saver with the board renderer: the find's picture, in the colour
// style, under its name in the folder, then its line in the FEN list
// beside it (the index of the pictures).
class PictureFindSaver final : public StudyFindSaver {
 public:
  PictureFindSaver(std::filesystem::path folder, BoardPictureWriter writer, ProtocolSink& protocol)
      : folder_(folder), writer_(std::move(writer)), protocol_(protocol), list_(std::move(folder), protocol) {}
  void Save(const StudyFind& find) override;

 private:
  std::filesystem::path folder_;
  BoardPictureWriter writer_;
  ProtocolSink& protocol_;
  FenListSaver list_;
};

// The name of a find's picture: prefix, count, "_", length, ".png".
std::string StudyPictureName(const std::string& prefix, int count, int length);

// The rule a chain must pass to be kept, and the longest chain so far.
// A chain is kept when it is at least as long as the longest so far (it
// then becomes the longest) or when it is longer than 21 plies: a good
// chain found after a better one is still worth keeping.
class StudyRecorder {
 public:
  StudyRecorder(std::string picture_prefix, ProtocolSink& protocol, StudyFindSaver& saver)
      : prefix_(std::move(picture_prefix)), protocol_(protocol), saver_(saver) {}

  // Offers a walked chain; returns the find when it was kept (logged,
  // written to the protocol and saved).
  std::optional<StudyFind> Offer(const Position& start, int length, const std::string& chain_text);
  // Keeps a find whatever its length (the complete branching studies),
  // counted with the others.
  StudyFind Keep(const std::string& prefix, const Position& start, int length, const std::string& chain_text);

  int longest() const { return longest_; }
  const std::string& best_chain() const { return best_chain_; }
  const Position& best_position() const { return best_position_; }
  int count() const { return count_; }
  const std::vector<StudyFind>& finds() const { return finds_; }

  static constexpr int kKeptAbove = 21;

 private:
  StudyFind Record(const std::string& prefix, const Position& start, int length, const std::string& chain_text);

  std::string prefix_;
  ProtocolSink& protocol_;
  StudyFindSaver& saver_;
  int longest_ = 0;
  std::string best_chain_;
  Position best_position_ = Position::Empty();
  int count_ = 0;
  std::vector<StudyFind> finds_;
};

}  // namespace velmora
