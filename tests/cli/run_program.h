// Runs a program in a folder and captures its output and exit status.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/scratch_folder.h"

namespace vfoot::testing {

struct ProgramResult {
  int status = -1;  // exit status, or -1 when it did not exit normally
  std::string out;
  std::string err;          // without the notice below
  std::string kernelNotice; // the line a kernel that refuses namespaces adds to a sandboxed run
};

// Moves the namespace notice out of `err`: it depends on the kernel, not on
// what a test is about.
inline void SetAsideKernelNotice(ProgramResult& result) {
  const std::string mark = "the kernel refused the agent hosts these namespaces";
  const auto at = result.err.find(mark);
  if (at == std::string::npos) return;
  const auto begin = result.err.rfind('\n', at);
  const auto from = begin == std::string::npos ? 0 : begin + 1;
  const auto end = result.err.find('\n', at);
  const auto to = end == std::string::npos ? result.err.size() : end + 1;
  result.kernelNotice = result.err.substr(from, to - from);
  result.err.erase(from, to - from);
}

inline std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// `text` split at its newlines.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// `command` is run by the shell in `dir`; arguments must be shell-safe.
inline ProgramResult RunProgram(const std::filesystem::path& dir, const std::string& command) {
  const ScratchFolder tmp;
  const auto out = tmp.path() / "out", err = tmp.path() / "err";
  const std::string line = "cd '" + dir.string() + "' && " + command + " >'" + out.string() + "' 2>'" +
                           err.string() + "' </dev/null";
  const int raw = std::system(line.c_str());
  ProgramResult result;
  if (raw != -1 && WIFEXITED(raw)) result.status = WEXITSTATUS(raw);
  result.out = Slurp(out);
  result.err = Slurp(err);
  SetAsideKernelNotice(result);
  return result;
}

}  // namespace vfoot::testing
