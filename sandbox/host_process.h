// The simulator's side of one host process: starting it in namespaces of its
// own (through bubblewrap) with its limits, a fresh channel and nothing but
// its root, watching it, ending it, and the processor time it used.
#pragma once

#include <sys/types.h>
#include <time.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "sandbox/channel.h"
#include "sandbox/sandbox_root.h"
#include "sandbox/team_group.h"

namespace vfoot::sandbox {

struct HostSpec {
  SandboxRoot Root;     // what the host sees, and the command it runs
  // Straight on the machine, for kernels that refuse the namespaces: no
  // root of its own, its process group ended as a whole, not dumpable.
  bool Weak = false;
  std::filesystem::path Bubblewrap;  // the namespace tool (not for the weak sandbox)
  int32_t Count = 0;    // bodies of the match: the channel's size
  int OutputFd = -1;    // the host's standard output and error; -1: discarded
  // A program speaking the agent protocol gets these as its standard input
  // and output (its standard error stays OutputFd); -1: none, as a host.
  int InputFd = -1;
  int ProgramOutputFd = -1;
  uint64_t MemoryBytes = 0;   // address space limit; 0: none
  uint64_t CpuSeconds = 0;    // processor time limit; 0: none
  uint64_t OutputBytes = 0;   // size limit of files it writes to (its log); 0: none
  const TeamGroup* Group = nullptr;  // the team's control group, joined before anything runs
};

enum class HostStart { Ready, LoadFailed, Died, TimedOut };

class HostProcess {
 public:
  HostProcess() = default;
  ~HostProcess();
  HostProcess(const HostProcess&) = delete;
  HostProcess& operator=(const HostProcess&) = delete;

  // Starts the host (any previous one is ended first). False with the
  // reason when no process could be started.
  bool Start(const HostSpec& spec, std::string& problem);
  // Waits up to `nanoseconds` for the host to load its library and lock down.
  HostStart WaitReady(int64_t nanoseconds);

  bool Running() const { return pid_ > 0; }
  // False once the process has ended (it is then reaped).
  bool Alive();
  // Ends the process now, if it still runs.
  void Kill();
  // Waits up to `nanoseconds` for the process to end by itself; false if it still runs.
  bool WaitExit(int64_t nanoseconds);
  // How it ended: the wait status (valid once it no longer runs).
  int Status() const { return status_; }
  // False when the namespace tool ended before it started the host (it
  // could not set the sandbox up: its reason is in the host's log).
  bool HostStarted() const;
  // Processor time of every host started through this object: the ones
  // that ended and the one that runs (with the namespace tool's own).
  double CpuSeconds() const;

  void* Channel() { return channel_; }
  const ChannelLayout& Layout() const { return layout_; }
  std::string LoadError() const;
  uint32_t Entries() const;

 private:
  void Reap(int options);
  void Unmap();
  // The running host's processor time by its own clock; nullopt when none
  // runs or its clock cannot be read.
  std::optional<double> RunningCpu() const;
  // Learns the host's process number from the namespace tool, once it told.
  void ReadHostPid() const;

  pid_t pid_ = -1;     // our child: the namespace tool, or the weak sandbox's host
  bool weak_ = false;
  const TeamGroup* group_ = nullptr;
  int info_ = -1;      // where the namespace tool says the host's process number
  mutable pid_t hostPid_ = -1;
  mutable clockid_t cpuClock_ = 0;  // the running host's processor-time clock
  mutable bool hasCpuClock_ = false;
  mutable std::string infoText_;
  mutable bool hostSeen_ = false;  // the namespace tool started the host
  int status_ = 0;
  double endedCpu_ = 0;  // of every process reaped so far
  std::optional<double> killedCpu_;  // the host's time as it was killed
  void* channel_ = nullptr;
  ChannelLayout layout_{0};
};

// A host's end in words, from its wait status: as stdio::DescribeExit, and
// "ended by signal N (NAME)" for the status 128 + N a host ends itself with
// on a signal.
std::string DescribeEnd(int status);

}  // namespace vfoot::sandbox
