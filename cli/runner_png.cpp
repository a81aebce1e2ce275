/*
 * Draws the picture by running a second program on a recording already on disk. PictureProblem
 * belongs before the match, so that a hopeless --png is refused early; DrawRunnerPng belongs after
 * the recording is closed, because the child process reads that file. Both find the program
 * through Replayer, so the one checked is the one started.
 */
#include "cli/runner_png.h"

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "config/find_file.h"
#include "options/program_path.h"

extern char** environ;

namespace vfoot::cli {

namespace fs = std::filesystem;

namespace {

// The program that draws the picture from the recording.
fs::path Replayer() { return options::ProgramBeside("vfoot-replay"); }

}  // namespace

std::string ScratchRecordingPath() {
  // mkstemp replaces the six X's in place and creates the file, which reserves the name. Only the
  // descriptor is closed: the empty file stays for the recorder to open by name, and the caller
  // has to remove it.
  std::string pattern = (fs::temp_directory_path() / "vfoot-picture-XXXXXX").string();
  const int fd = mkstemp(pattern.data());
  if (fd >= 0) close(fd);
  return pattern;
}

std::optional<std::string> PictureProblem(const RunnerOptions& options) {
  if (options.Png.empty()) return std::nullopt;
  const fs::path program = Replayer();
  if (::access(program.c_str(), X_OK) != 0) {
    return "--png needs " + program.string() + " to draw, which cannot be run: " + std::strerror(errno);
  }
  const fs::path picture = FullPath(options.Png);
  if (const auto kind = IrregularFileKind(picture)) {
    return "cannot write the picture " + picture.string() + ": it is " + *kind;
  }
  // A file made and removed again in the picture's folder: the one sure test
  // that the picture can be created there.
  std::string probe = (picture.parent_path() / ".vfoot-picture-XXXXXX").string();
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return "cannot write the picture " + picture.string() + ": " + std::strerror(errno);
  ::close(fd);
  ::unlink(probe.c_str());
  return std::nullopt;
}

bool DrawRunnerPng(const std::string& recording, int64_t tick, const RunnerOptions& options) {
  const std::string program = Replayer().string();
  std::vector<std::string> args = {program,  recording, "--png-at", std::to_string(tick), FullPath(options.Png).string(),
                                   "--dir",  options.Dir};
  // argv points into the strings of `args`, so `args` must not grow or change from here until the
  // spawn. The list has to end with a null pointer.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawn returns the error number itself, so the message is made from `error` and not from
  // errno.
  if (const int error = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ); error != 0) {
    std::fprintf(stderr, "vfoot-match: --png needs %s, which cannot be started: %s\n", program.c_str(),
                 std::strerror(error));
    return false;
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  // A program ended by a signal had no chance to explain itself, so that is reported here. A
  // nonzero exit only yields false.
  if (WIFSIGNALED(status)) {
    std::fprintf(stderr, "vfoot-match: --png: %s was ended by signal %d\n", program.c_str(), WTERMSIG(status));
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace vfoot::cli
