// Running one helper program (the match runner, the library probe) as a
// child process and capturing what it prints.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vfoot::tournament {

struct ChildOutcome {
  bool Exited = false;  // ended through exit(); else killed by Signal
  bool OverTime = false;  // killed (with its process group) at the time limit
  int Status = -1;
  int Signal = 0;
  std::string StartError;  // set when the program could not be started
  std::string Out, Err;
};

// Runs argv[0] (a path, not searched) with standard input from /dev/null.
// The child leads its own process group, so that a Ctrl-C on the terminal
// reaches only us and we decide what happens to running matches, and it is
// killed when the calling thread ends. `started` is told its process id.
// With `cpu` >= 0 the child and everything it starts run on that processor
// only. With `seconds` > 0 it is killed, its process group with it, once it
// has run that long.
ChildOutcome RunChild(const std::vector<std::string>& argv, const std::function<void(pid_t)>& started = {},
                      int32_t cpu = -1, double seconds = 0);

// "exited with status 3", "was killed by signal 9 (Killed)", or why it did
// not start.
std::string DescribeEnd(const ChildOutcome& outcome);

// The last non-empty line of a program's error output, for messages.
std::string LastLine(const std::string& text);

}  // namespace vfoot::tournament
