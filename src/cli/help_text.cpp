#include "cli/help_text.h"

#include <array>
#include <sstream>
#include <string>
#include <utility>

#include "velmora_version.h"

namespace velmora::cli {
namespace {

// One paragraph a command, in the order and words of the README's table.
constexpr std::array<std::pair<std::string_view, std::string_view>, 18> kSummaries = {{
    {"perft", "Counts the move tree, one line \"perft <d> <count>\" per depth, then the nodes, time and speed; "
              "\"--generator both\" checks at every node that the two move generators agree."},
    {"divide", "One line per root move with the count of its move tree."},
    {"go", "The engine's move: one \"info\" line per finished iteration, the forecast line, the verbal "
           "assessment, then \"bestmove <move> score <s> depth <d>\". \"--movetime\" (default 1000) is the "
           "whole budget, \"--depth\" searches to exactly that depth; \"--learn\" stores what the engine "
           "learns in the folder's position database, \"--book\" plays its opening entries."},
    {"bench", "Searches a fixed set of positions to fixed depths; prints the longest gap between two event "
              "pumps of the search and the nodes, time and speed."},
    {"posdb", "The position database of a folder: the records of a position (show), its maintenance (clean, "
              "compact, repair, export, update), a benchmark of lookups and learning writes (bench) and the "
              "rows of the database moves window (moves)."},
    {"text", "Prints the interface text whose English entry number is ENTRY, in English or the language given."},
    {"egdb", "The endgame databases of a folder: probe a position (probe), list the files and classes "
             "(info), measure the probes (bench), check the classes against their checksums (check), "
             "compute the databases up to N pieces or one class of them (generate), list the classes level "
             "by level with their memory (plan), write the files from the class files (assemble) and check "
             "them against a search (verify)."},
    {"selfplay", "The engine plays itself through the game controller until each game ends by the rules; "
                 "the games as PDN to standard output or \"--out\"."},
    {"dxp", "Plays another engine over DamExchange, listening for it or connecting to it."},
    {"match", "A match between two engines over DamExchange with Elo and SPRT figures."},
    {"pdn", "Game files: read one as \"Load game\" does (stats), convert it to PDN (convert), measure the "
            "reader (bench), print the moves of one game (show)."},
    {"analyze", "The analysis tools: short, middle and long analysis of a position, and the analysis of a "
                "game with its report and annotated PDN."},
    {"position", "Saves a position as \"Save position\" does (a .vpo file, a text list, PNG or BMP diagrams), "
                 "or shows a .vpo file."},
    {"studies", "A study search over accepted positions in the endgame databases of the program folder; one "
                "line per kept find."},
    {"autoplay", "Debut autoplay: every line of LINES_FILE is typed into a new game and the engine plays it "
                 "out against itself; the games go to FILE.pdn."},
    {"games", "The games database: how its games went on from a position (stats), the browser's list "
              "(list), the browser's export (export) and a benchmark (bench)."},
    {"help", "Prints this help; \"velmora-cli COMMAND --help\" prints the part of one command."},
    {"--version", "Prints the version and the program folder in use."},
}};

// The usage with every line starting "velmora-cli ".
std::string UsageLines(const CommandUsage& command) {
  std::string lines = "velmora-cli " + std::string(command.usage);
  std::string out;
  std::istringstream in(lines);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t start = line.find_first_not_of(' ');
    out += "  " + (start == std::string::npos ? std::string() : line.substr(start)) + "\n";
  }
  return out;
}

// Words wrapped at 76 columns, indented by four blanks.
std::string Wrapped(std::string_view text) {
  std::string out;
  std::string line = "    ";
  std::istringstream words{std::string(text)};
  std::string word;
  while (words >> word) {
    if (line.size() > 4 && line.size() + 1 + word.size() > 76) {
      out += line + "\n";
      line = "    ";
    }
    if (line.size() > 4) line += ' ';
    line += word;
  }
  if (line.size() > 4) out += line + "\n";
  return out;
}

// Text for roff: backslashes doubled, minus signs marked, and no line
// beginning with a control character.
std::string Roff(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\') out += "\\e";
    else if (c == '-') out += "\\-";
    else out += c;
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

}  // namespace

std::string_view CommandSummary(std::string_view name) {
  for (const auto& [command, summary] : kSummaries)
    if (command == name) return summary;
  return {};
}

void PrintCommandHelp(std::ostream& out, const CommandUsage& command) {
  out << UsageLines(command) << Wrapped(CommandSummary(command.name));
}

void PrintHelp(std::ostream& out, std::span<const CommandUsage> commands) {
  out << "usage: velmora-cli <command> [options]\n"
         "       velmora-cli --version\n"
         "       velmora-cli <command> --help\n\n";
  for (const CommandUsage& command : commands) {
    PrintCommandHelp(out, command);
    out << '\n';
  }
}

void PrintManual(std::ostream& out, std::span<const CommandUsage> commands) {
  out << ".TH VELMORA\\-CLI 1 \"\" \"Velmora " << kVersion << "\" \"User Commands\"\n"
      << ".SH NAME\nvelmora\\-cli \\- the command\\-line tool of the Velmora draughts program\n"
      << ".SH SYNOPSIS\n.B velmora\\-cli\n.I command\n[\\fIoptions\\fR]\n.br\n"
      << ".B velmora\\-cli \\-\\-version\n.br\n.B velmora\\-cli\n.I command\n.B \\-\\-help\n"
      << ".SH DESCRIPTION\n"
      << "velmora\\-cli runs the engine, the databases and the game files of Velmora (Brazilian draughts and its "
         "give\\-away variant) without a window: searches, benchmarks, database tools and matches with other "
         "engines. Positions are given as FEN text in numeric notation, for example\n"
      << ".BR W:W21,22,23:B1,K2,3 .\n"
      << "The text of each command below is also what\n.B velmora\\-cli\n.I command\n.B \\-\\-help\nprints.\n"
      << ".SH COMMANDS\n";
  for (const CommandUsage& command : commands) {
    out << ".TP\n";
    std::istringstream usage(UsageLines(command));
    std::string line;
    bool first = true;
    while (std::getline(usage, line)) {
      const std::size_t start = line.find_first_not_of(' ');
      if (!first) out << ".TQ\n";
      out << ".B " << Roff(line.substr(start == std::string::npos ? 0 : start)) << '\n';
      first = false;
    }
    out << Roff(CommandSummary(command.name)) << '\n';
  }
  out << ".SH OPTIONS\n.TP\n.B \\-\\-help\n" << Roff(CommandSummary("help")) << "\n.TP\n.B \\-\\-version\n"
      << Roff(CommandSummary("--version")) << '\n'
      << ".SH ENVIRONMENT\n.TP\n.B VELMORA_HOME\nThe program folder (settings, protocol, databases) when set.\n"
      << ".TP\n.B XDG_DATA_HOME\nAn installed copy keeps its program folder in \\fI$XDG_DATA_HOME/velmora\\fR "
         "(normally \\fI~/.local/share/velmora\\fR).\n"
      << ".SH EXIT STATUS\n0 on success, 1 when the work failed, 2 for a wrong command line.\n"
      << ".SH SEE ALSO\n.BR velmora (6)\n";
}

void PrintVersion(std::ostream& out, const std::filesystem::path& program_folder) {
  out << "velmora-cli " << kVersion << '\n' << "program folder: " << program_folder.string() << '\n';
}

}  // namespace velmora::cli
