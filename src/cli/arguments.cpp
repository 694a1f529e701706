/*
 * Parsing works by consumption: each Take function searches the word list and erases what it
 * recognised, so a later call sees only what is left. Commands therefore take their options first
 * and call Positionals last, when any remaining "--" word must be unknown. Mistakes are thrown as
 * UsageError.
 */
#include "cli/arguments.h"

#include <algorithm>
#include <charconv>

namespace velmora::cli {

std::optional<std::string> Arguments::TakeOption(const std::string& name) {
  const auto at = std::find(words_.begin(), words_.end(), name);
  if (at == words_.end()) return std::nullopt;
  if (at + 1 == words_.end()) throw UsageError{name + " needs a value"};
  std::string value = *(at + 1);
  // Name and value go together; otherwise the value would later pass for a positional argument.
  words_.erase(at, at + 2);
  return value;
}

std::optional<std::string> Arguments::TakeLeadingWord() {
  if (words_.empty() || words_.front().rfind("--", 0) == 0) return std::nullopt;
  std::string word = words_.front();
  words_.erase(words_.begin());
  return word;
}

bool Arguments::TakeFlag(const std::string& name) {
  const auto at = std::find(words_.begin(), words_.end(), name);
  if (at == words_.end()) return false;
  words_.erase(at);
  return true;
}

long long Arguments::TakeInteger(const std::string& name, long long fallback) {
  const std::optional<std::string> value = TakeOption(name);
  return value ? ParseInteger(*value, name) : fallback;
}

std::vector<std::string> Arguments::Positionals() const {
  for (const std::string& word : words_)
    if (word.size() > 2 && word.rfind("--", 0) == 0) throw UsageError{"unknown option " + word};
  return words_;
}

long long ParseInteger(const std::string& text, const std::string& what) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "12x" stops at the x and is refused, as are an empty text and
  // a number too large for long long.
  if (error != std::errc{} || end != text.data() + text.size()) throw UsageError{what + ": not a whole number: " + text};
  return value;
}

}  // namespace velmora::cli
