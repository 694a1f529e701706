// A settings file of sections in brackets and key=value lines. Section
// and key names compare without regard to case; a rewrite keeps every
// line the program does not know, and the file is replaced atomically.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

class IniDocument {
 public:
  static IniDocument Parse(std::string_view text);

  // The value of the first such key in the first such section, trimmed
  // and without enclosing quotes; nullopt when missing.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  // Replaces the value (the key keeps its spelling) or adds the key at
  // the end of its section; a missing section is added at the end.
  void Set(std::string_view section, std::string_view key, std::string_view value);

  std::string Serialize() const;

 private:
  struct Line {
    std::string text;  // as written, without the line end
    std::string key;   // empty for lines that hold no key
  };
  struct Section {
    std::string name;
    std::string header;  // the "[name]" line as written
    std::vector<Line> lines;
  };

  Section* FindSection(std::string_view name);
  const Section* FindSection(std::string_view name) const;

  std::vector<Line> preamble_;  // lines before the first section
  std::vector<Section> sections_;
  std::string line_end_ = "\n";
  bool byte_order_mark_ = false;
};

// Reads a settings file; nullopt when it does not exist or cannot be read.
std::optional<IniDocument> load_ini(const std::filesystem::path& file);

struct SaveResult {
  bool ok = false;
  std::string error;
};

// Writes the document into a temporary file beside `file` and renames it
// over `file`, so that a crash leaves either the old or the new file.
SaveResult save_ini_atomically(const std::filesystem::path& file, const IniDocument& document);

// ASCII letters compared without case.
bool same_name(std::string_view a, std::string_view b);

}  // namespace velmora
