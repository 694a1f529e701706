/*
 * Checks that settings text can be parsed, queried, changed and written back without losing what
 * the program does not use. Most tests work on strings alone: Parse builds a document, Get and Set
 * address it by section and key, and Serialize returns the text. The last test takes the same
 * document through a real file in a temporary folder.
 */
#include "shell/ini_file.h"

#include <gtest/gtest.h>

#include "support/temporary_folder.h"

namespace velmora {
namespace {

using testing::ReadFile;
using testing::TemporaryFolder;
using testing::WriteFile;

// Holds the awkward cases together: spaces round the equals sign, a quoted value, a line without
// equals, and a section repeated in other letter case with a contradicting value.
const char* const kFile =
    "; written by hand\n"
    "[Advanced]\n"
    "SearchinBD = 1\n"
    "Path_file=\"/home/user/games\"\n"
    "Unknown_key=keep me\n"
    "\n"
    "[My own section]\n"
    "anything=at all\n"
    "a line without equals\n"
    "[ADVANCED]\n"
    "SearchinBD=0\n";

TEST(IniFile, NamesCompareWithoutCaseAndTheFirstOneCounts) {
  const IniDocument document = IniDocument::Parse(kFile);
  EXPECT_EQ(document.Get("advanced", "searchinbd"), "1");
  EXPECT_EQ(document.Get("ADVANCED", "SEARCHINBD"), "1");
  // Get strips the quotes, but a rewrite leaves them in the file.
  EXPECT_EQ(document.Get("Advanced", "Path_file"), "/home/user/games");
  EXPECT_EQ(document.Get("my own section", "Anything"), "at all");
  EXPECT_EQ(document.Get("Advanced", "missing"), std::nullopt);
  EXPECT_EQ(document.Get("Missing", "SearchinBD"), std::nullopt);
  EXPECT_EQ(document.Get("My own section", "a line without equals"), std::nullopt);
}

TEST(IniFile, RewritingKeepsWhatTheProgramDoesNotKnow) {
  IniDocument document = IniDocument::Parse(kFile);
  // An existing key is changed in place and keeps the file's spelling. A new key goes after the
  // last entry of its section, before the blank line, and a new section goes to the end.
  document.Set("advanced", "SEARCHINBD", "0");
  document.Set("Advanced", "Sound", "1");
  document.Set("Times", "Time_for_move", "1500");
  EXPECT_EQ(document.Serialize(),
            "; written by hand\n"
            "[Advanced]\n"
            "SearchinBD=0\n"
            "Path_file=\"/home/user/games\"\n"
            "Unknown_key=keep me\n"
            "Sound=1\n"
            "\n"
            "[My own section]\n"
            "anything=at all\n"
            "a line without equals\n"
            "[ADVANCED]\n"
            "SearchinBD=0\n"
            "[Times]\n"
            "Time_for_move=1500\n");
}

TEST(IniFile, WindowsLineEndsStay) {
  IniDocument document = IniDocument::Parse("[View]\r\nRotated=1\r\n");
  EXPECT_EQ(document.Get("View", "Rotated"), "1");
  // The added line must take over the file's own line end, or the file would mix two kinds.
  document.Set("View", "Details", "0");
  EXPECT_EQ(document.Serialize(), "[View]\r\nRotated=1\r\nDetails=0\r\n");
}

TEST(IniFile, ReturnsBeforeALineEndAreNoPartOfTheLine) {
  // A file converted to Windows line ends twice, and a file whose last line
  // ends in returns without a line feed: a rewrite must not turn a return
  // of the text into a Windows line end that the next reading takes for
  // the file's own.
  EXPECT_EQ(IniDocument::Parse("[View]\r\r\nRotated=1\r\r\n").Get("View", "Rotated"), "1");
  for (const char* text : {"[View]\nRotated=1\r\r", "\n\r\r"}) {
    const std::string rewritten = IniDocument::Parse(text).Serialize();
    EXPECT_EQ(rewritten.find('\r'), std::string::npos) << rewritten;
    // Reading and writing the result once more must change nothing.
    EXPECT_EQ(IniDocument::Parse(rewritten).Serialize(), rewritten);
  }
}

TEST(IniFile, SavingReplacesTheFileAtOnce) {
  TemporaryFolder folder;
  const auto file = folder / "Velmora.ini";
  WriteFile(file, "[View]\nRotated=0\n");
  IniDocument document = *load_ini(file);
  document.Set("View", "Rotated", "1");
  const SaveResult saved = save_ini_atomically(file, document);
  ASSERT_TRUE(saved.ok) << saved.error;
  EXPECT_EQ(ReadFile(file), "[View]\nRotated=1\n");
  // Nothing but the file itself is left in the folder.
  int files = 0;
  // A temporary file left behind by the save would raise the count to two.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) ++files;
  EXPECT_EQ(files, 1);

  // Saving does not create the missing folder; it reports an error text instead.
  const SaveResult failed = save_ini_atomically(folder / "missing" / "Velmora.ini", document);
  EXPECT_FALSE(failed.ok);
  EXPECT_NE(failed.error, "");
  EXPECT_EQ(load_ini(folder / "missing.ini"), std::nullopt);
}

}  // namespace
}  // namespace velmora
