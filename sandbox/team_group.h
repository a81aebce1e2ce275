// The control group of one team's hosts, for the match: memory of all its
// processes together (shared memory and files in memory included), how
// many processes and threads, the processor time of every process that was
// ever in it, and the end of every process in it. Made below the control
// group this program runs in, in each hierarchy that offers a controller
// (cgroup v1 or v2, whichever the machine mounts it in); where none can be
// had, the hosts' own limits (rlimits) hold alone.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vfoot::sandbox {

struct GroupLimits {
  uint64_t MemoryBytes = 0;   // 0: none
  uint32_t Processes = 0;     // processes and threads; 0: none
};

class TeamGroup {
 public:
  // nullptr when no controller can be used here.
  static std::unique_ptr<TeamGroup> Make(const GroupLimits& limits);
  // Ends every process left in it and removes it.
  ~TeamGroup();
  TeamGroup(const TeamGroup&) = delete;
  TeamGroup& operator=(const TeamGroup&) = delete;

  // The files a process writes "0" into to join the group (before it
  // starts anything, so that all it starts is in the group too).
  const std::vector<std::string>& JoinFiles() const { return join_; }
  // Processor time of every process that was in the group; nullopt
  // without a processor accounting controller.
  std::optional<double> CpuSeconds() const;
  // Ends every process in the group.
  void KillAll() const;
  // Whether the group was held at its memory or its process limit.
  bool MemoryLimitHit() const;
  bool ProcessLimitHit() const;

 private:
  TeamGroup() = default;
  struct Folder {
    std::string Path;
    bool V2 = false;
  };
  std::vector<Folder> folders_;   // each made once, though it may serve several controllers
  std::vector<std::string> join_;
  std::string cpuFile_;           // cpuacct.usage (ns) or cpu.stat (usage_usec)
  bool cpuV2_ = false;
  std::string memoryEvents_, pidsEvents_;
  bool memoryV2_ = false;
};

// The controllers that limit the teams on this machine, as said once on
// standard error ("cgroup v1 memory, pids, cpuacct"), or "" when none can.
std::string GroupControls();

}  // namespace vfoot::sandbox
