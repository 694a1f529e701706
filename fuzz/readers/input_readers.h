// Every reader of outside input, fed with one input of raw bytes. The
// fuzzing harnesses call these on what libFuzzer makes up, and the
// regression test replays the saved inputs through the same functions, so
// an input that once broke a reader is read exactly the same way again.
//
// A reader may refuse an input; it must never crash, hang, touch memory it
// does not own, or contradict itself (a position it writes must read back
// the same). A contradiction aborts with a line on standard error, which
// both libFuzzer and the test runner report as a failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace velmora::fuzzing {

using Input = std::span<const std::uint8_t>;

// FEN text, then the position it gives: written back, read again, and
// its moves generated both ways.
void FeedPositionText(Input input);

// The game reader: the first byte chooses the source (a ".pdn" file, a
// ".txt" file or the clipboard), the notation and the reading options;
// the rest is the text as it arrives, in any encoding.
void FeedGameText(Input input);

// The program's own game file (".vgm"), read from its bytes; a file that
// reads is written again and must read back to the same bytes.
void FeedMoveFile(Input input);

// The settings files: the INI reader on the input, then the two settings
// files (split at the first NUL byte, the main file first) read and
// corrected, and the rules that apply the result to the menu items.
void FeedSettingsFiles(Input input);

// The endgame databases: the first byte names the file (flat, packed,
// plain, distance, "16") and the variant, the rest is the file's content.
// The folder is opened as the program opens it and a few positions are
// probed.
void FeedEndgameFile(Input input);

// The position database: the input is the file "Velmora_n.vdb"; it is
// opened as at start-up, looked up and written to once.
void FeedPositionDatabase(Input input);

// DamExchange: the bytes a peer sends, cut into messages on either
// terminator and decoded one by one.
void FeedDamExchange(Input input);

// The position file ".vpo": the input is the file, loaded as "Load
// position" loads it; a position it gives is saved and loaded again.
void FeedPositionFile(Input input);

// The readers by name: the name of each fuzzer and of each folder of the
// regression corpus.
struct NamedReader {
  std::string_view name;
  void (*feed)(Input);
};
inline constexpr NamedReader kInputReaders[] = {
    {"position_text", FeedPositionText},   {"game_text", FeedGameText},
    {"move_file", FeedMoveFile},           {"settings_files", FeedSettingsFiles},
    {"endgame_file", FeedEndgameFile},     {"position_database", FeedPositionDatabase},
    {"damexchange", FeedDamExchange},
    {"position_file", FeedPositionFile},
};

}  // namespace velmora::fuzzing
