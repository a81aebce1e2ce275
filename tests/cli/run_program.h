// Runs a program in a folder and captures its output and exit status.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace vfoot::testing {

struct ProgramResult {
  int status = -1;  // exit status, or -1 when it did not exit normally
  std::string out;
  std::string err;
};

inline std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// `command` is run by the shell in `dir`; arguments must be shell-safe.
inline ProgramResult RunProgram(const std::filesystem::path& dir, const std::string& command) {
  const auto tmp = std::filesystem::temp_directory_path() / ("vfoot-run-" + std::to_string(::getpid()));
  std::filesystem::create_directories(tmp);
  const auto out = tmp / "out", err = tmp / "err";
  const std::string line = "cd '" + dir.string() + "' && " + command + " >'" + out.string() + "' 2>'" +
                           err.string() + "' </dev/null";
  const int raw = std::system(line.c_str());
  ProgramResult result;
  if (raw != -1 && WIFEXITED(raw)) result.status = WEXITSTATUS(raw);
  result.out = Slurp(out);
  result.err = Slurp(err);
  std::filesystem::remove_all(tmp);
  return result;
}

}  // namespace vfoot::testing
