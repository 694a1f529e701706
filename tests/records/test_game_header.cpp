#include "records/game_header.h"

#include <gtest/gtest.h>

#include <tuple>

namespace velmora {
namespace {

// An empty name or the bare engine name gets the versioned name, an already versioned one is not
// extended twice, and a person's name stays.
TEST(GameHeader, ANewGameIsStampedAndNamesTheEngine) {
  struct Case {
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {"", "Velmora v.655"},
      {"Velmora", "Velmora v.655"},
      {"Velmora v.655", "Velmora v.655"},
      {"Иванов", "Иванов"},
  };
  for (const Case& c : cases) {
    GameHeader header;
    header.white = c.before;
    header.black = c.before;
    header.event = "Cup";
    header.site = "Riga";
    header.round = "3";
    header.note = "old";
    // Differs from the value expected afterwards, so the check proves that the field is rewritten.
    header.gametype = "20";
    header.result = GameResult::Draw;
    fill_header_for_new_game(header, Timestamp{2025, 1, 2, 7, 4});
    EXPECT_EQ(header.white, c.after) << c.before;
    EXPECT_EQ(header.black, c.after) << c.before;
    EXPECT_EQ(header.event, "");
    EXPECT_EQ(header.site, "");
    EXPECT_EQ(header.round, "");
    EXPECT_EQ(header.note, "");
    EXPECT_EQ(header.gametype, "26");
    EXPECT_EQ(header.result, GameResult::Unknown);
    EXPECT_EQ(header.date, "2025.01.02");
    // Hour 7 and minute 4 are padded to two digits, as are the month and day above.
    EXPECT_EQ(header.time, "07:04");
  }
}

TEST(GameHeader, TheDialogListsTheDrawBetweenTheWins) {
  struct Case {
    GameResult result;
    int item;
    const char* token;
  };
  const Case cases[] = {
      {GameResult::WhiteWon, 0, "1-0"},
      {GameResult::Draw, 1, "1/2-1/2"},
      {GameResult::BlackWon, 2, "0-1"},
      {GameResult::Unknown, 3, "*"},
  };
  for (const Case& c : cases) {
    GameHeader header;
    header.result = c.result;
    EXPECT_EQ(header_dialog_fields(header).result_item, c.item);
    EXPECT_EQ(result_of_item(c.item), c.result);
    EXPECT_EQ(result_token(c.result), c.token);
  }
  // A list with no selection gives -1; neither that nor an unknown byte such as 7 may produce a
  // win or a draw.
  EXPECT_EQ(result_of_item(-1), GameResult::Unknown);
  EXPECT_EQ(result_from_byte(7), GameResult::Unknown);
}

TEST(GameHeader, ConfirmingTheDialogCopiesTheTextsBack) {
  GameHeader header;
  HeaderDialogFields fields = header_dialog_fields(header);
  // Longer than a date: only the first ten characters may reach the header.
  fields.date = "2024.05.17 and more";
  fields.event = "Open";
  fields.site = "Vilnius";
  fields.white = "A";
  fields.black = "B";
  fields.comment = "fine game";
  fields.result_item = -1;  // nothing chosen
  // Set after the fields were taken, so Unknown at the end must come from item -1 and not from an
  // untouched header.
  header.result = GameResult::WhiteWon;
  apply_header_dialog(header, fields);
  EXPECT_EQ(header.date, "2024.05.17");
  EXPECT_EQ(header.event, "Open");
  EXPECT_EQ(header.site, "Vilnius");
  EXPECT_EQ(header.white, "A");
  EXPECT_EQ(header.black, "B");
  EXPECT_EQ(header.note, "fine game");
  EXPECT_EQ(header.result, GameResult::Unknown);
}

TEST(GameHeader, LimitsCountCharactersNotBytes) {
  GameHeader header;
  header.date = "2024.??.??xyz";
  header.time = "12:30:45.5";
  // Four letters but eight bytes in UTF-8; the limit of three letters keeps six bytes, where a cut
  // at three bytes would split the second letter.
  header.mode = "Блиц";
  header.whitetitle = "GMI";
  header.blacktitle = "ÉÉÉÉ";
  limit_header_texts(header);
  EXPECT_EQ(header.date, "2024.??.??");
  EXPECT_EQ(header.time, "12:30:45");
  EXPECT_EQ(header.mode, "Бли");
  EXPECT_EQ(header.whitetitle, "GMI");
  EXPECT_EQ(header.blacktitle, "ÉÉÉ");
  // A text shorter than the limit comes back whole.
  EXPECT_EQ(first_characters("ab", 5), "ab");
}

TEST(GameHeader, ResettingTheTagsGivesAFreshHeadersTagsAndKeepsTheComments) {
  GameHeader header;
  header.white = header.black = header.event = header.site = header.round = "x";
  header.date = header.time = header.gametype = header.fen = header.note = "x";
  header.mode = header.whitetitle = header.blacktitle = "x";
  header.whiterate = header.blackrate = 2400;
  header.result = GameResult::Draw;
  header.comments[7] = "{kept}";
  reset_tags(header);
  const GameHeader fresh;
  EXPECT_EQ(std::tie(header.white, header.black, header.event, header.site, header.round, header.date, header.time,
                     header.gametype, header.fen, header.note, header.mode, header.whitetitle, header.blacktitle,
                     header.whiterate, header.blackrate, header.result),
            std::tie(fresh.white, fresh.black, fresh.event, fresh.site, fresh.round, fresh.date, fresh.time,
                     fresh.gametype, fresh.fen, fresh.note, fresh.mode, fresh.whitetitle, fresh.blacktitle,
                     fresh.whiterate, fresh.blackrate, fresh.result));
  EXPECT_EQ(header.comments[7], "{kept}");
}

}  // namespace
}  // namespace velmora
