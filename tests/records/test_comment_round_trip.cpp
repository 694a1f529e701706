// Every form a game is saved in keeps each comment after its own
// half-move, in games White began and in games Black began.
#include <gtest/gtest.h>

#include <functional>

#include "gamesdb/db_game_writer.h"
#include "gamesdb/store_game.h"
#include "records/game_document.h"
#include "records/game_text_writer.h"
#include "records/text_encoding.h"
#include "support/game_reading.h"

namespace velmora {
namespace {

using testing::GameReading;

// One played half-move with the comment stored after it. Comment slots
// count the half-moves in playing order, whoever began.
struct CommentedHalfMove {
  std::string move;
  int side = kWhite;
  std::string comment;
  bool operator==(const CommentedHalfMove&) const = default;
};

std::ostream& operator<<(std::ostream& out, const CommentedHalfMove& half) {
  return out << half.move << (half.side == kWhite ? " (white) " : " (black) ") << half.comment;
}

std::vector<CommentedHalfMove> CommentedHalfMoves(const GameRecord& record) {
  std::vector<CommentedHalfMove> halves;
  for (int k = 1; k <= record.recorded_moves && k <= kMaxFullMoves; ++k) {
    for (const int side : {kWhite, kBlack}) {
      const std::string_view text = move_text_of(record, k, side);
      if (is_blank_move_text(text)) continue;
      const int played = static_cast<int>(halves.size()) + 1;
      halves.push_back({std::string(text.substr(0, text.find_last_not_of(' ') + 1)), side, comment_of(record, played)});
    }
  }
  return halves;
}

// The games of tests/data/games/commented.pdn, one text each.
std::vector<std::string> CommentedGames() {
  const std::string text = testing::ReadFile(testing::TestDataFile("games/commented.pdn"));
  const std::size_t second = text.find("\n\n[Event");
  return {text.substr(0, second + 1), text.substr(second + 2)};
}

// A form the game is saved in and read back from; `white_comments` is
// false for the plain-text form, which keeps comments after Black's moves
// only.
struct SavedForm {
  const char* name;
  bool white_comments;
  std::function<void(GameReading& original, GameReading& back)> save_and_read;
};

std::string GameText(GameReading& reading, GameTextFormat format, bool short_notation = false) {
  GameTextOptions options;
  options.format = format;
  options.short_notation = short_notation;
  return write_game_text(reading.record, *reading.tables, options, reading.protocol);
}

const SavedForm kSavedForms[] = {
    {"pdn", true, [](GameReading& original, GameReading& back) {
       back.Read(GameText(original, GameTextFormat::Pdn), "saved.pdn");
     }},
    {"txt", false, [](GameReading& original, GameReading& back) {
       // Plain text has no tags: the set-up start goes in front by hand.
       const std::string text = GameText(original, GameTextFormat::Txt);
       const std::string& fen = original.record.header.fen;
       back.Read(fen.empty() ? text : "[FEN \"" + fen + "\"]\n" + text, "saved.txt");
     }},
    {"pdn in short notation, as the clipboard copy can be", true, [](GameReading& original, GameReading& back) {
       back.Read(GameText(original, GameTextFormat::Pdn, true), "copied.pdn");
     }},
    {"games database", true, [](GameReading& original, GameReading& back) {
       ASSERT_TRUE(store_record_in_db(original.record, original.db, original.protocol));
       back.Read(write_db_game(original.db, original.db.games_count(), *original.tables, {}), "exported.pdn");
     }},
};

TEST(CommentRoundTrip, EverySavedFormKeepsEachCommentAfterItsOwnHalfMove) {
  for (const std::string& game : CommentedGames()) {
    for (const SavedForm& form : kSavedForms) {
      SCOPED_TRACE(form.name + std::string(": ") + game.substr(game.rfind("\n\n") + 2, 40));
      GameReading original;
      original.Read(game);
      std::vector<CommentedHalfMove> expected = CommentedHalfMoves(original.record);
      ASSERT_GE(expected.size(), 4u);
      if (!form.white_comments)
        for (CommentedHalfMove& half : expected)
          if (half.side == kWhite) half.comment.clear();
      GameReading back;
      form.save_and_read(original, back);
      EXPECT_EQ(CommentedHalfMoves(back.record), expected);
    }
  }
}

TEST(CommentRoundTrip, TheDocumentPutsEachCommentAfterItsOwnHalfMove) {
  for (const std::string& game : CommentedGames()) {
    GameReading reading;
    reading.Read(game);
    const std::string rtf = game_document_rtf(reading.record);
    int plain_comments = 0;
    for (const CommentedHalfMove& half : CommentedHalfMoves(reading.record)) {
      // A comment in braces is typed without them, right after its move.
      if (half.comment.size() < 2 || half.comment.front() != '{' || half.comment.find('(') != std::string::npos) continue;
      ++plain_comments;
      const std::string typed = half.move + " " + half.comment.substr(1, half.comment.size() - 2) + " ";
      EXPECT_NE(rtf.find(typed), std::string::npos) << typed << "\n" << rtf;
    }
    EXPECT_GE(plain_comments, 2);
  }
}

// Read, then saved by "Save game" (PDN) or "Save PDN DB to disk", then read
// and saved again, three times over: every save gives the same bytes, and
// they are UTF-8 whatever the file was.
TEST(GameRoundTrip, ThreeReadingsAndSavesGiveTheSameBytes) {
  struct Case {
    std::string text;
    std::string kept;  // found in every save
  } cases[] = {
      {"[Event \"x\"]\n1. c3-d4 f6-g5 {unclosed 1-0\n", "{unclosed 1-0}"},
      {"[Event \"x\"]\n1. c3-d4 f6-g5 (2. b2-c3 {deep\n", "(2. b2-c3 {deep})"},
      {"[Date \"02.05.08\"]\n1. c3-d4 f6-g5 *\n", "[Date \"02.05.08\"]"},
      {"[Date \"1.10.197\xb7\"]\n1. c3-d4 f6-g5 *\n", "[Date \"1.10.197\xc2\xb7\"]"},
      // Text in a Date tag that only looks like a date the rules turn round.
      {"[Date \"205 2. b2-\"]\n1. c3-d4 f6-g5 *\n", "[Date \" b2-. 2.20\"]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    for (const bool database : {false, true}) {
      GameReading reading;
      ReaderOptions options;
      options.import_always = database;
      std::string input = c.text;
      std::vector<std::string> saves;
      for (int round = 0; round < 3; ++round) {
        reading.Read(input, "game.pdn", options);
        GameTextOptions pdn;
        pdn.format = GameTextFormat::Pdn;
        input = database ? write_db_game(reading.db, 1, *reading.tables, DbGameWriteOptions{})
                         : write_game_text(reading.record, *reading.tables, pdn, reading.protocol);
        saves.push_back(input);
      }
      EXPECT_NE(saves[0].find(c.kept), std::string::npos) << saves[0];
      EXPECT_TRUE(is_valid_utf8(saves[0])) << saves[0];
      EXPECT_EQ(saves[1], saves[0]);
      EXPECT_EQ(saves[2], saves[0]);
    }
  }
}

}  // namespace
}  // namespace velmora
