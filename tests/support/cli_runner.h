// Runs the command-line tool built beside the tests and
// collects what it prints, standard error included, with its exit code.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "support/build_paths.h"

namespace velmora::testing {

struct CliOutput {
  std::string text;
  int exit_code = -1;
};

// `wrapper` comes before the tool's path: a command that runs the tool in
// a prepared setting (a read-only folder, a full disk).
inline CliOutput RunCli(const std::string& arguments, const std::string& wrapper = "") {
  const std::string command = wrapper + velmora::testing::CliPath() + " " + arguments + " 2>&1";
  CliOutput output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  std::array<char, 4096> buffer{};
  while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) output.text += buffer.data();
  const int status = pclose(pipe);
  output.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return output;
}

}  // namespace velmora::testing
