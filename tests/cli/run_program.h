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
  std::string err;            // without the notices below
  std::string kernelNotice;   // the line a kernel that refuses namespaces adds to a sandboxed run
  std::string sandboxNotice;  // the line a sandboxed run says which controls hold its agents with
};

// Moves the line holding `mark` out of `err` into `into`.
inline void SetAsideLine(ProgramResult& result, const std::string& mark, std::string& into) {
  const auto at = result.err.find(mark);
  if (at == std::string::npos) return;
  const auto begin = result.err.rfind('\n', at);
  const auto from = begin == std::string::npos ? 0 : begin + 1;
  const auto end = result.err.find('\n', at);
  const auto to = end == std::string::npos ? result.err.size() : end + 1;
  into = result.err.substr(from, to - from);
  result.err.erase(from, to - from);
}

// Moves the sandbox's notices out of `err`: they depend on the machine, not
// on what a test is about.
inline void SetAsideKernelNotice(ProgramResult& result) {
  SetAsideLine(result, "the kernel refused the agent hosts these namespaces", result.kernelNotice);
  SetAsideLine(result, "agent sandbox in force: ", result.sandboxNotice);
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
