// Build tool: turns interface_texts.tsv into a C++ source holding the text
// table as constants, so the program carries its texts and needs no file
// at run time. Usage: velmora_text_table_generator INPUT.tsv OUTPUT.cpp
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "shell/interface_text_count.h"
#include "shell/text_table_format.h"

namespace {

// A C++ string literal for `text`. UTF-8 bytes pass through unchanged (the
// compiler reads the source as UTF-8), so the generated file stays readable.
std::string Literal(const std::string& text) {
  std::string literal = "\"";
  for (const char c : text) {
    switch (c) {
      case '\n': literal += "\\n"; break;
      case '\t': literal += "\\t"; break;
      case '"': literal += "\\\""; break;
      case '\\': literal += "\\\\"; break;
      default: literal += c;
    }
  }
  return literal + '"';
}

std::string GeneratedSource(const velmora::TextTableParse& table) {
  std::ostringstream out;
  out << "// Generated from interface_texts.tsv by velmora_text_table_generator: edit the .tsv, not this file.\n"
      << "#include \"shell/interface_text_data.h\"\n\n"
      << "namespace velmora {\n\n"
      << "const std::array<std::string_view, kTextEntryCount> kInterfaceTextEntries = {{\n";
  for (std::size_t i = 0; i < table.entries.size(); ++i)
    out << "    " << Literal(table.entries[i]) << ",  // " << i << '\n';
  out << "}};\n\n";
  out << "namespace {\nconst int kUntranslated[] = {";
  for (const int entry : table.untranslated_entries) out << entry << ", ";
  out << "-1};\n}  // namespace\n\n"
      << "const std::span<const int> kUntranslatedTextEntries(kUntranslated, " << table.untranslated_entries.size()
      << ");\n\n"
      << "}  // namespace velmora\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: velmora_text_table_generator INPUT.tsv OUTPUT.cpp\n";
    return 2;
  }
  std::ifstream input(argv[1], std::ios::binary);
  if (!input) {
    std::cerr << argv[1] << ": cannot be read\n";
    return 1;
  }
  std::ostringstream text;
  text << input.rdbuf();
  const velmora::TextTableParse table = velmora::ParseTextTable(text.str(), velmora::kTextGroupCount);
  if (!table.ok()) {
    std::cerr << argv[1] << ": " << table.error << '\n';
    return 1;
  }
  std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
  output << GeneratedSource(table);
  output.close();
  if (!output) {
    std::cerr << argv[2] << ": cannot be written\n";
    return 1;
  }
  return 0;
}
