#include "sandbox/team_group.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

namespace vfoot::sandbox {
namespace {

namespace fs = std::filesystem;

// Where this process's own control group lies in one hierarchy.
struct Hierarchy {
  std::string Folder;
  bool V2 = false;
};

struct Controllers {
  std::optional<Hierarchy> Memory, Pids, Cpu;
};

std::optional<std::string> ReadText(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WriteText(const std::string& path, const std::string& text) {
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  return written;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  return parts;
}

// The value after `key` in a "key value" file (memory.events, pids.events,
// cpu.stat); 0 when it is not there.
uint64_t Field(const std::string& text, const std::string& key) {
  std::istringstream in(text);
  for (std::string name, value; in >> name >> value;) {
    if (name == key) return std::strtoull(value.c_str(), nullptr, 10);
  }
  return 0;
}

// Our group's folder for each controller: v1 hierarchies from the mount
// table and /proc/self/cgroup, v2 where its controllers are delegated to
// our group's children.
Controllers FindControllers() {
  std::map<std::string, std::string> ownPath;  // controller (or "" for v2) -> our path
  if (const auto text = ReadText("/proc/self/cgroup")) {
    for (const std::string& line : Split(*text, '\n')) {
      const auto first = line.find(':'), second = line.find(':', first + 1);
      if (first == std::string::npos || second == std::string::npos) continue;
      const std::string names = line.substr(first + 1, second - first - 1), path = line.substr(second + 1);
      if (names.empty()) ownPath[""] = path;
      for (const std::string& name : Split(names, ',')) ownPath[name] = path;
    }
  }
  Controllers found;
  const auto mounts = ReadText("/proc/self/mountinfo");
  if (!mounts) return found;
  for (const std::string& line : Split(*mounts, '\n')) {
    // ID PARENT DEV ROOT MOUNTPOINT OPTIONS [TAGS...] - TYPE SOURCE SUPEROPTIONS
    std::istringstream in(line);
    std::string id, parent, device, root, point, options, word;
    in >> id >> parent >> device >> root >> point >> options;
    while (in >> word && word != "-") {
    }
    std::string type, source, super;
    in >> type >> source >> super;
    const auto inside = [&](const std::string& path) -> std::optional<std::string> {
      // Our path as the mount shows it (a cgroup namespace may hide its top).
      if (root == "/") return point + (path == "/" ? "" : path);
      if (path.rfind(root, 0) != 0) return std::nullopt;
      return point + path.substr(root.size());
    };
    if (type == "cgroup") {
      for (const std::string& name : Split(super, ',')) {
        std::optional<Hierarchy>* slot = name == "memory" ? &found.Memory
                                         : name == "pids" ? &found.Pids
                                         : name == "cpuacct" ? &found.Cpu
                                                             : nullptr;
        if (slot == nullptr || !ownPath.count(name)) continue;
        if (const auto folder = inside(ownPath[name])) *slot = Hierarchy{*folder, false};
      }
    } else if (type == "cgroup2" && ownPath.count("")) {
      const auto folder = inside(ownPath[""]);
      if (!folder) continue;
      std::istringstream enabled(ReadText(*folder + "/cgroup.subtree_control").value_or(""));
      std::set<std::string> on;
      for (std::string name; enabled >> name;) on.insert(name);
      // Where our group holds processes, the kernel refuses to hand the
      // controller down: then it cannot be had.
      const auto delegated = [&](const std::string& name) {
        return on.count(name) > 0 || WriteText(*folder + "/cgroup.subtree_control", "+" + name);
      };
      if (!found.Memory && delegated("memory")) found.Memory = Hierarchy{*folder, true};
      if (!found.Pids && delegated("pids")) found.Pids = Hierarchy{*folder, true};
      if (!found.Cpu && delegated("cpu")) found.Cpu = Hierarchy{*folder, true};
    }
  }
  return found;
}

const Controllers& Machine() {
  static const Controllers controllers = FindControllers();
  return controllers;
}

// Every process in `folder` ended; nothing new joins a team's group once
// its hosts run (they may not fork), so a few rounds suffice.
void KillIn(const std::string& folder, bool v2) {
  if (v2 && WriteText(folder + "/cgroup.kill", "1")) return;
  for (int round = 0; round < 50; ++round) {
    const std::string procs = ReadText(folder + "/cgroup.procs").value_or("");
    std::istringstream in(procs);
    bool any = false;
    for (long pid; in >> pid;) {
      if (pid > 0) kill(static_cast<pid_t>(pid), SIGKILL), any = true;
    }
    if (!any) return;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

// Removes `folder` once its processes are gone (killed ones may take a
// moment to be reaped by whoever is their parent now).
void RemoveFolder(const std::string& folder) {
  for (int attempt = 0; attempt < 500; ++attempt) {
    if (rmdir(folder.c_str()) == 0 || errno == ENOENT) return;
    if (errno != EBUSY) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Groups another run of ours left behind when it was killed: their owner
// is gone, and so are their processes (they die with it).
void RemoveStale(const std::string& parent, bool v2) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(parent, error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("vfoot-", 0) != 0) continue;
    const long owner = std::strtol(name.c_str() + 6, nullptr, 10);
    if (owner <= 0 || owner == getpid() || kill(static_cast<pid_t>(owner), 0) == 0 || errno != ESRCH) continue;
    KillIn(entry.path().string(), v2);
    rmdir(entry.path().c_str());
  }
}

std::mutex describedLock;
std::string described;  // the controls the first group put in force

}  // namespace

std::unique_ptr<TeamGroup> TeamGroup::Make(const GroupLimits& limits) {
  static std::atomic<int> serial{0};
  const Controllers& machine = Machine();
  std::unique_ptr<TeamGroup> group(new TeamGroup());
  const std::string name = "vfoot-" + std::to_string(getpid()) + "-" + std::to_string(serial++);
  // The group's folder in hierarchy `h`, made the first time it is asked for.
  auto folderIn = [&](const Hierarchy& h) -> std::optional<std::string> {
    const std::string path = h.Folder + "/" + name;
    for (const Folder& f : group->folders_) {
      if (f.Path == path) return path;
    }
    RemoveStale(h.Folder, h.V2);
    if (mkdir(path.c_str(), 0755) != 0) return std::nullopt;
    group->folders_.push_back({path, h.V2});
    group->join_.push_back(path + "/cgroup.procs");
    return path;
  };
  std::vector<std::string> controls;
  std::string version;
  if (machine.Memory) {
    if (const auto folder = folderIn(*machine.Memory)) {
      const std::string bytes = std::to_string(limits.MemoryBytes);
      bool set = limits.MemoryBytes == 0;
      if (machine.Memory->V2) {
        set = set || WriteText(*folder + "/memory.max", bytes);
        WriteText(*folder + "/memory.swap.max", "0");
        group->memoryEvents_ = *folder + "/memory.events";
      } else {
        set = set || WriteText(*folder + "/memory.limit_in_bytes", bytes);
        WriteText(*folder + "/memory.memsw.limit_in_bytes", bytes);  // where swap is accounted
        group->memoryEvents_ = *folder + "/memory.failcnt";
      }
      group->memoryV2_ = machine.Memory->V2;
      if (set) controls.push_back(std::string(machine.Memory->V2 ? "v2" : "v1") + " memory");
    }
  }
  if (machine.Pids) {
    if (const auto folder = folderIn(*machine.Pids)) {
      if (limits.Processes == 0 || WriteText(*folder + "/pids.max", std::to_string(limits.Processes))) {
        controls.push_back(std::string(machine.Pids->V2 ? "v2" : "v1") + " pids");
        group->pidsEvents_ = *folder + "/pids.events";
      }
    }
  }
  if (machine.Cpu) {
    if (const auto folder = folderIn(*machine.Cpu)) {
      group->cpuV2_ = machine.Cpu->V2;
      group->cpuFile_ = *folder + (group->cpuV2_ ? "/cpu.stat" : "/cpuacct.usage");
      controls.push_back(std::string(group->cpuV2_ ? "v2 cpu" : "v1 cpuacct"));
    }
  }
  if (group->folders_.empty()) return nullptr;
  std::string text;
  for (const std::string& c : controls) text += (text.empty() ? "cgroup " : ", cgroup ") + c;
  {
    const std::lock_guard<std::mutex> hold(describedLock);
    if (described.empty()) described = text;
  }
  return group;
}

TeamGroup::~TeamGroup() {
  KillAll();
  for (const Folder& f : folders_) RemoveFolder(f.Path);
}

std::optional<double> TeamGroup::CpuSeconds() const {
  if (cpuFile_.empty()) return std::nullopt;
  const auto text = ReadText(cpuFile_);
  if (!text) return std::nullopt;
  if (cpuV2_) return static_cast<double>(Field(*text, "usage_usec")) * 1e-6;
  return static_cast<double>(std::strtoull(text->c_str(), nullptr, 10)) * 1e-9;
}

void TeamGroup::KillAll() const {
  for (const Folder& f : folders_) KillIn(f.Path, f.V2);
}

bool TeamGroup::MemoryLimitHit() const {
  if (memoryEvents_.empty()) return false;
  const std::string text = ReadText(memoryEvents_).value_or("");
  if (memoryV2_) return Field(text, "max") > 0 || Field(text, "oom_kill") > 0;
  return std::strtoull(text.c_str(), nullptr, 10) > 0;
}

bool TeamGroup::ProcessLimitHit() const {
  if (pidsEvents_.empty()) return false;
  return Field(ReadText(pidsEvents_).value_or(""), "max") > 0;
}

std::string GroupControls() {
  const std::lock_guard<std::mutex> hold(describedLock);
  return described;
}

}  // namespace vfoot::sandbox
