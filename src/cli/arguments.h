// A small reader for the command line of velmora-cli: options are taken
// out by name, what remains are the positional arguments.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velmora::cli {

class Arguments {
 public:
  explicit Arguments(std::vector<std::string> words) : words_(std::move(words)) {}

  // "--name value": the value, removed from the list; nullopt when absent.
  std::optional<std::string> TakeOption(const std::string& name);
  // The first word when it is not an option (a subcommand), removed from
  // the list; nullopt otherwise.
  std::optional<std::string> TakeLeadingWord();
  // "--name": true when present, removed from the list.
  bool TakeFlag(const std::string& name);
  // An integer option; `fallback` when absent. Throws UsageError when the
  // value is not an integer.
  long long TakeInteger(const std::string& name, long long fallback);

  // The words left once every option has been taken. Throws UsageError
  // when an unknown option ("--...") is among them.
  std::vector<std::string> Positionals() const;

 private:
  std::vector<std::string> words_;
};

// A mistake on the command line: main prints it with the usage text.
struct UsageError {
  std::string message;
};

long long ParseInteger(const std::string& text, const std::string& what);

}  // namespace velmora::cli
