// position: saving a position in any form of the save dialog (the ".vpo"
// record, the text list, the PNG and BMP pictures of every style) and
// showing what a ".vpo" file holds.
#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/common_options.h"
#include "cli/console_ports.h"
#include "cli/search_output.h"
#include "pictures/gui_application.h"
#include "pictures/position_saving.h"
#include "records/position_file.h"

namespace velmora::cli {
namespace {

// Saves a position to a file in a chosen form, or reads a position file and prints its position.
// RunPosition picks the handler by the leading word. Saving gathers all its options, loads the
// picture styles of the program folder, resolves the form's name against them and only then
// writes. Showing reads the record and prints it as FEN with the side to move.
std::string OnePath(Arguments& arguments, const char* what) {
  const std::vector<std::string> rest = arguments.Positionals();
  if (rest.size() != 1) throw UsageError{std::string("expected one ") + what};
  return rest[0];
}

int RunPositionSave(Arguments& arguments) {
  const StartPosition start = TakeStartPosition(arguments);
  const std::optional<std::string> form_name = arguments.TakeOption("--form");
  // The form has no default, so leaving it out is a usage error instead of a guess from the file's
  // name.
  if (!form_name) throw UsageError{"--form is required"};
  const std::filesystem::path folder = TakeProgramFolder(arguments);
  const Notation notation = TakeNotation(arguments, kDefaultNotation);
  const InterfaceTexts texts(TakeLanguage(arguments));
  const std::string out = OnePath(arguments, "OUT file");

  // The pictures are drawn by Qt Gui; the offscreen platform needs no display.
  pictures::OffscreenGuiApplication application;
  ConsoleProtocol protocol;
  // The styles must be loaded before the form is resolved, because an ini:N form is a number into
  // the styles found in this folder.
  const pictures::LoadedPictureStyles styles = pictures::load_picture_styles(folder, protocol);
  // No value means an unknown name or number. The message gives the highest N as the sum of both
  // lists: 3 BMP and 2 PNG styles allow 1 to 5.
  const std::optional<PositionSaveForm> form = position_save_form_named(*form_name, styles.styles);
  if (!form)
    throw UsageError{"--form must be vpo, txt, png, bmp78, bmp54, bmp54gray or ini:N (N from 1 to " +
                     std::to_string(styles.styles.bmp.size() + styles.styles.png.size()) + " in " + folder.string() +
                     "), not " + *form_name};

  pictures::PositionToSave position;
  position.record.position = start.position;
  position.record.side = start.side;
  // Derived from the side to move, so the two fields of the record cannot disagree.
  position.record.whites_begin = start.side == kWhite;
  position.notation = notation;
  const pictures::SavedPosition saved = pictures::save_position_in_form(out, *form, position, styles, texts);
  if (!saved.saved) {
    std::cerr << "velmora-cli position save: " << saved.error << '\n';
    return 1;
  }
  // Prints the path that the saving reports, not the argument as it was typed.
  std::cout << "wrote " << saved.file.string() << '\n';
  return 0;
}

int RunPositionShow(Arguments& arguments) {
  const InterfaceTexts texts(TakeLanguage(arguments));
  const std::string file = OnePath(arguments, "FILE");
  const PositionFileLoad load = read_position_file(file, texts);
  if (!load.ok) {
    // The message goes to standard output, unlike a failed save, so a script has to tell failure
    // by the status 1.
    std::cout << load.message << '\n';
    return 1;
  }
  // These labels are fixed English; the language option reaches only the texts given to the
  // reader.
  std::cout << "FEN: " << position_to_fen(load.record.position, load.record.side) << '\n'
            << "Side to move: " << (load.record.side == kWhite ? "White" : "Black") << '\n';
  return 0;
}

}  // namespace

int RunPosition(Arguments& arguments) {
  const std::optional<std::string> subcommand = arguments.TakeLeadingWord();
  // A missing word compares unequal to both names, so it ends in the same usage error as an
  // unknown one.
  if (subcommand == "save") return RunPositionSave(arguments);
  if (subcommand == "show") return RunPositionShow(arguments);
  throw UsageError{"expected save or show"};
}

}  // namespace velmora::cli
