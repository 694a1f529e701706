// The user's picture styles of "bmp.ini" and "png.ini" and the forms of a
// saved position.
#include "records/picture_styles.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temporary_folder.h"

namespace velmora {
namespace {

// A name is enough to make an entry; the remaining fields then have to hold these values, so this
// test pins the defaults that users' files may rely on.
TEST(PictureStyles, ABmpSectionWithOnlyANameTakesTheDefaults) {
  const IniDocument ini = IniDocument::Parse("[bmp]\nname=Plain\n");
  const std::vector<PictureStyleEntry> entries = read_picture_style_entries(ini, PictureFileType::Bmp);
  ASSERT_EQ(entries.size(), 1u);
  const PictureStyleEntry& entry = entries[0];
  EXPECT_EQ(entry.name, "Plain");
  EXPECT_EQ(entry.frame3_width, 0);
  EXPECT_EQ(entry.frame2_width, 3);
  EXPECT_EQ(entry.frame1_width, 6);
  EXPECT_EQ(entry.frame3_colour, (RgbColour{0, 0, 0}));
  EXPECT_EQ(entry.frame2_colour, (RgbColour{255, 255, 255}));
  EXPECT_EQ(entry.frame1_colour, (RgbColour{0, 0, 0}));
  EXPECT_EQ(entry.resolution, 72);
  // The conversion has to give exactly these whole numbers. 72 dots per inch are 72 / 0.0254 =
  // 2834.6 per metre and the fraction is dropped, so rounding to the nearest would fail here.
  EXPECT_EQ(bmp_pixels_per_metre(entry.resolution), 2834);
  EXPECT_EQ(bmp_pixels_per_metre(300), 11810);
}

TEST(PictureStyles, ReadingStopsAtTheFirstSectionWithoutAName) {
  // Sections are numbered without gaps: "png" comes first and "png1" next. With "png1" absent the
  // reader never gets to "png2".
  const IniDocument png = IniDocument::Parse("[png]\nname=First\n[png2]\nname=Second\n");
  EXPECT_EQ(read_picture_style_entries(png, PictureFileType::Png).size(), 1u);

  // Here "bmp2" exists but has no name, which ends the list just like an absent section, so the
  // named "bmp3" is not read and two entries remain.
  const IniDocument bmp = IniDocument::Parse(
      "[bmp]\nname=A\n[bmp1]\nname=B\nframe1_width=2\nframe1_color_rgb=(10, 20,30)\nresolution=150\n"
      "blackking=pics/bk.bmp\n[bmp2]\nresolution=300\n[bmp3]\nname=D\n");
  const std::vector<PictureStyleEntry> entries = read_picture_style_entries(bmp, PictureFileType::Bmp);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].name, "B");
  EXPECT_EQ(entries[1].frame1_width, 2);
  EXPECT_EQ(entries[1].frame1_colour, (RgbColour{10, 20, 30}));
  EXPECT_EQ(entries[1].resolution, 150);
  // The image path is kept as written in the file, and kBlackKingImage picks its place in
  // image_files.
  EXPECT_EQ(entries[1].image_files[kBlackKingImage], "pics/bk.bmp");

  // Numbering has to begin at the section without a number, so "png1" alone gives an empty list.
  EXPECT_TRUE(read_picture_style_entries(IniDocument::Parse("[png1]\nname=X\n"), PictureFileType::Png).empty());
}

// These defaults differ from the BMP ones, where the second frame is three wide and white. The key
// "whitesquare" fills the kLightImage place.
TEST(PictureStyles, PngEntriesHaveTwoBlackFramesOfNoWidthByDefault) {
  const IniDocument ini = IniDocument::Parse("[png]\nname=P\nwhitesquare=w.png\n");
  const std::vector<PictureStyleEntry> entries = read_picture_style_entries(ini, PictureFileType::Png);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].frames_width(), 0);
  EXPECT_EQ(entries[0].frame2_colour, (RgbColour{0, 0, 0}));
  EXPECT_EQ(entries[0].image_files[kLightImage], "w.png");
}

// A colour needs round brackets and exactly three numbers from 0 to 255; blanks around them are
// ignored. Bad text and a real "(0,0,0)" give the same black, so a caller can't tell them apart
// from the result.
TEST(PictureStyles, ColoursThatDoNotParseAreBlack) {
  struct Case {
    const char* text;
    RgbColour colour;
  };
  const Case cases[] = {{"(255,128,0)", {255, 128, 0}}, {" ( 1 , 2 , 3 ) ", {1, 2, 3}}, {"(1,2)", {}},
                        {"(1,2,3,4)", {}},              {"1,2,3", {}},                   {"(256,0,0)", {}},
                        {"(a,b,c)", {}},                {"", {}}};
  for (const Case& c : cases) EXPECT_EQ(parse_rgb(c.text), c.colour) << c.text;
}

TEST(PictureStyles, BothFilesAreReadFromTheProgramFolder) {
  testing::TemporaryFolder folder;
  testing::WriteFile(folder / "bmp.ini", "[bmp]\nname=Diagram\nresolution=300\n");
  testing::WriteFile(folder / "png.ini", "[png]\nname=Web\n[png1]\nname=Print\n");
  const PictureStyles styles = read_picture_style_files(folder.path());
  EXPECT_EQ(styles.bmp.size(), 1u);
  EXPECT_EQ(styles.png.size(), 2u);
  // Style numbers carry the file type in their sign. BMP entries start at 5, after the built-in
  // styles, so 5 is bmp[0]; PNG entries count down from -1, so -2 is png[1]. The result points
  // into the vectors of styles, and growing them would leave it dangling.
  EXPECT_EQ(styles.Entry(5), &styles.bmp[0]);
  EXPECT_EQ(styles.Entry(-2), &styles.png[1]);
  EXPECT_EQ(styles.Entry(6), nullptr);
  // Style 2 is built in and has no ini entry, so the lookup gives null just as it does for 6, one
  // past the single BMP entry.
  EXPECT_EQ(styles.Entry(2), nullptr);
  // A folder that doesn't exist gives empty lists, not an error.
  EXPECT_TRUE(read_picture_style_files(folder / "missing").bmp.empty());
}

TEST(PositionSaveForms, TheFilterListGrowsByTheIniEntries) {
  PictureStyles styles;
  styles.bmp.push_back(read_picture_style_entries(IniDocument::Parse("[bmp]\nname=Diagram\n"), PictureFileType::Bmp)[0]);
  // The size is set by hand because the ini text holds a name alone, and the label in the filter
  // shows it twice, as in "PNG 32" followed by 32.
  styles.bmp[0].square_size = 40;
  styles.png.push_back(read_picture_style_entries(IniDocument::Parse("[png]\nname=Web\n"), PictureFileType::Png)[0]);
  styles.png[0].square_size = 32;
  const std::string filter = position_save_filter(styles);
  EXPECT_TRUE(filter.starts_with("Velmora|*.vpo|TXT|*.txt|Portable Network Graphics|*.png|"));
  // The literal is split after the escape because a hex escape takes in all hex digits that
  // follow: joined up, \x85 and 40 would be read as one escape.
  EXPECT_TRUE(filter.ends_with("gray square|*.bmp|BMP 40\xD1\x85" "40 Diagram 72dpi |*.bmp|PNG 32\xD1\x85" "32 Web|*.png"))
      << filter;

  struct Case {
    int filter_index;
    PositionForm form;
    int style;
    int pixels_per_metre;
  };
  // Filter indexes count from 1, and the first seven forms are fixed. The ini entries follow, BMP
  // before PNG, so with one of each, index 8 is bmp[0] as style 5 and index 9 is png[0] as style
  // -1. Index 8 takes its 2834 pixels per metre from the default resolution of 72. The forms that
  // aren't BMP report 0.
  const Case cases[] = {{1, PositionForm::PositionFile, 0, 0}, {2, PositionForm::PieceList, 0, 0},
                        {3, PositionForm::Png, 0, 0},          {4, PositionForm::Png, 0, 0},
                        {5, PositionForm::Bmp, 2, 11810},      {6, PositionForm::Bmp, 3, 11810},
                        {7, PositionForm::Bmp, 4, 11810},      {8, PositionForm::Bmp, 5, 2834},
                        {9, PositionForm::Png, -1, 0}};
  for (const Case& c : cases) {
    const std::optional<PositionSaveForm> form = position_save_form(c.filter_index, styles);
    ASSERT_TRUE(form) << c.filter_index;
    EXPECT_EQ(form->form, c.form) << c.filter_index;
    EXPECT_EQ(form->style, c.style) << c.filter_index;
    EXPECT_EQ(form->pixels_per_metre, c.pixels_per_metre) << c.filter_index;
  }
  // With seven fixed forms and two entries the valid range is 1 to 9, so 0 and 10 are the nearest
  // values outside it.
  EXPECT_FALSE(position_save_form(0, styles));
  EXPECT_FALSE(position_save_form(10, styles));
}

TEST(PositionSaveForms, CommandLineNamesPickTheSameForms) {
  PictureStyles styles;
  styles.bmp.resize(1);
  styles.png.resize(1);
  styles.png[0].type = PictureFileType::Png;
  struct Case {
    const char* name;
    int style;
  };
  // The number after "ini:" counts from 1 through both lists, BMP first. With one entry in each,
  // "ini:2" passes the BMP list and reaches png[0], and "ini:3" is already out of range.
  const Case cases[] = {{"png", 0}, {"bmp78", 2}, {"bmp54", 3}, {"bmp54gray", 4}, {"ini:1", 5}, {"ini:2", -1}};
  for (const Case& c : cases) {
    const std::optional<PositionSaveForm> form = position_save_form_named(c.name, styles);
    ASSERT_TRUE(form) << c.name;
    EXPECT_EQ(form->style, c.style) << c.name;
  }
  EXPECT_EQ(position_save_form_named("vpo", styles)->form, PositionForm::PositionFile);
  EXPECT_EQ(position_save_form_named("txt", styles)->form, PositionForm::PieceList);
  for (const char* bad : {"ini:0", "ini:3", "ini:", "ini:x", "gif", ""})
    EXPECT_FALSE(position_save_form_named(bad, styles)) << bad;
}

}  // namespace
}  // namespace velmora
