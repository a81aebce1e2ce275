// The simulator's side of one host process: starting it in namespaces of its
// own with its limits and a fresh channel, watching it, ending it, and the
// processor time it used.
#pragma once

#include <sys/types.h>
#include <time.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "sandbox/channel.h"

namespace vfoot::sandbox {

struct HostSpec {
  std::filesystem::path Program;  // vfoot-agent-host
  std::filesystem::path Library;
  int Team = 0;       // 0: probe
  int32_t Count = 0;  // bodies of the match
  int OutputFd = -1;  // the host's standard output and error; -1: discarded
  uint64_t MemoryBytes = 0;   // address space limit; 0: none
  uint64_t CpuSeconds = 0;    // processor time limit; 0: none
  uint64_t OutputBytes = 0;   // size limit of files it writes to; 0: none
  int64_t SpinMicroseconds = 200;  // the host's busy wait between batches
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
  // Processor time of every process started through this object: the ones
  // that ended and the one that runs. Each is read from its own clock, also
  // once it ended, so the figure does not jump when a process is reaped;
  // children a host waited for are not counted.
  double CpuSeconds() const;
  // True when the last process was ended by the kernel at its processor-time
  // limit (SIGKILL or SIGXCPU that Kill did not send). The kernel judges by
  // its own sampled time, which CpuSeconds may show a few ms short of it.
  bool EndedAtCpuLimit() const;

  void* Channel() { return channel_; }
  const ChannelLayout& Layout() const { return layout_; }
  std::string LoadError() const;
  uint32_t Entries() const;

 private:
  void Reap(int options);
  void Unmap();
  // The running process's processor time by its own clock; nullopt when
  // none runs or its clock cannot be read.
  std::optional<double> RunningCpu() const;

  pid_t pid_ = -1;
  clockid_t cpuClock_ = 0;  // the running process's processor-time clock
  bool hasCpuClock_ = false;
  int status_ = 0;
  bool killed_ = false;  // the running or last process was ended by Kill
  double endedCpu_ = 0;  // of every process reaped so far
  void* channel_ = nullptr;
  ChannelLayout layout_{0};
};

// "exited with status N", "killed by signal N (NAME)" for a wait status.
std::string DescribeEnd(int status);

}  // namespace vfoot::sandbox
