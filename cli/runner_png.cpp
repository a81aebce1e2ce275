#include "cli/runner_png.h"

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "options/program_path.h"

extern char** environ;

namespace vfoot::cli {

std::string ScratchRecordingPath() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vfoot-picture-XXXXXX").string();
  const int fd = mkstemp(pattern.data());
  if (fd >= 0) close(fd);
  return pattern;
}

bool DrawRunnerPng(const std::string& recording, int64_t tick, const RunnerOptions& options) {
  const std::string program = options::ProgramBeside("vfoot-replay").string();
  std::vector<std::string> args = {program,     recording, "--png-at", std::to_string(tick),
                                   options.Png, "--dir",   options.Dir};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "vfoot-match: --png needs %s, which cannot be started\n", program.c_str());
    return false;
  }
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace vfoot::cli
