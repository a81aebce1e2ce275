// A team's program as a running process: started with its standard input
// and output as pipes of ours, watched, ended, and the processor time it
// used. How it is started (plainly, or locked down by the sandbox) is the
// launcher's business.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vfoot::stdio {

// What starts a team's program: the file run (an absolute path) and its
// arguments, the first being the file again.
struct ProgramCommand {
  std::vector<std::string> Argv;
  std::filesystem::path Folder;           // the working folder
  std::vector<std::filesystem::path> Files;  // every file it is given: the program, the ones its arguments name
};

// The command for a team's program `words` (the file run and its
// arguments): its own files are the program, or the files an interpreter's
// arguments name (the interpreter is the machine's, not the team's), and it
// runs where its script (or itself) lies.
ProgramCommand CommandFor(const std::vector<std::string>& words);

struct ProgramLimits {
  int OutputFd = -1;         // its standard error (the team's log); -1: discarded
  uint64_t MemoryBytes = 0;  // address space; 0: none
  uint64_t CpuSeconds = 0;   // processor time; 0: none
  uint64_t OutputBytes = 0;  // size of files it writes to; 0: none
};

class ProgramProcess {
 public:
  virtual ~ProgramProcess() = default;
  // Our ends of its standard input and output, non-blocking; -1 once closed.
  virtual int Input() const = 0;
  virtual int Output() const = 0;
  virtual void CloseInput() = 0;
  // False once the process has ended (it is then reaped).
  virtual bool Alive() = 0;
  virtual void Kill() = 0;
  // Waits up to `nanoseconds` for it to end by itself; false if it still runs.
  virtual bool WaitExit(int64_t nanoseconds) = 0;
  // Its wait status, once it no longer runs.
  virtual int Status() const = 0;
  // Processor time of the process and every one it waited for.
  virtual double CpuSeconds() const = 0;
  // Ended by the kernel at its processor-time limit.
  virtual bool EndedAtCpuLimit() const = 0;
};

class ProgramLauncher {
 public:
  virtual ~ProgramLauncher() = default;
  // The running program, or nullptr with the reason.
  virtual std::unique_ptr<ProgramProcess> Start(const ProgramCommand& command, const ProgramLimits& limits,
                                                std::string& problem) = 0;
  // How programs run under it, for the report ("in-process", "sandboxed").
  virtual const char* Mode() const = 0;
  // Processor time of every program it started, each counted once, where
  // it keeps that itself (a control group); nullopt: the agent adds up its
  // processes' times.
  virtual std::optional<double> CpuSeconds() const { return std::nullopt; }
};

// A process's end in words, from its wait status: "exited with status N",
// "killed by signal N (NAME)".
std::string DescribeExit(int status);

// Starts the program as a plain child of this process (in its own process
// group, ended with us), with the limits as resource limits: for
// --in-process, where the agents are trusted.
std::unique_ptr<ProgramLauncher> PlainLauncher();

}  // namespace vfoot::stdio
