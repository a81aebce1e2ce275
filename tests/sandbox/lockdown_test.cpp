// A host process runs in namespaces of its own, in a root that holds only
// what loading needs, without privileges, environment or other descriptors,
// under its limits: all of it already while the library's constructors
// run. Seen from outside, through /proc, while a library waits in its
// constructor; and from inside, by a library that reports where it runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "sandbox_programs.h"
#include "tests/support/scratch_folder.h"

namespace vfoot {
namespace {

namespace fs = std::filesystem;
using namespace vfoot::testing;

std::string Namespace(const std::string& pid, const std::string& name) {
  std::error_code error;
  return fs::read_symlink("/proc/" + pid + "/ns/" + name, error).string();
}

// The processes whose parent is `parent`.
std::vector<std::string> Children(pid_t parent) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    std::string state;
    pid_t ppid = 0;
    rest >> state >> ppid;
    if (ppid == parent) found.push_back(name);
  }
  return found;
}

// "Key:\tvalue" lines of /proc/PID/status.
std::map<std::string, std::string> Status(const std::string& pid) {
  std::map<std::string, std::string> fields;
  std::ifstream in("/proc/" + pid + "/status");
  for (std::string line; std::getline(in, line);) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    const auto value = line.find_first_not_of(" \t", colon + 1);
    fields[line.substr(0, colon)] = value == std::string::npos ? "" : line.substr(value);
  }
  return fields;
}

// The v1 control groups of process `pid` that a team's hosts are put in
// (controller -> folder), as /proc/PID/cgroup names them.
std::map<std::string, fs::path> TeamGroups(const std::string& pid) {
  std::map<std::string, fs::path> groups;
  std::istringstream in(Slurp("/proc/" + pid + "/cgroup"));
  for (std::string line; std::getline(in, line);) {
    const auto first = line.find(':'), second = line.find(':', first + 1);
    const std::string controller = line.substr(first + 1, second - first - 1), path = line.substr(second + 1);
    if ((controller == "memory" || controller == "pids" || controller == "cpuacct") &&
        path.find("/vfoot-") != std::string::npos) {
      groups[controller] = fs::path("/sys/fs/cgroup") / controller / path.substr(1);
    }
  }
  return groups;
}

std::set<std::string> Listing(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) names.insert(entry.path().filename().string());
  return names;
}

// A runner whose team 1 waits in its library's constructor, and the host
// that runs that library: the runner's grandchild (its child is bubblewrap).
class WaitingHost : public ::testing::Test {
 protected:
  void SetUp() override {
    runner_ = fork();
    if (runner_ == 0) {
      const std::string log = scratch_.path().string();
      const std::string library = Misbehaving("waits_in_constructor");
      char secret[] = "VFOOT_SECRET=the other team's plan";
      char path[] = "PATH=/usr/bin:/bin";
      char* const environment[] = {secret, path, nullptr};
      execle(Runner.c_str(), Runner.c_str(), MatchDir.c_str(), "--ticks", "1", "--call-limit", "60000",
             "--team-memory", "64", "--team-cpu", "7", "--agent-log", log.c_str(), "--team1", library.c_str(),
             "--team2", Misbehaving("still").c_str(), static_cast<char*>(nullptr), environment);
      _exit(127);
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until && Slurp(scratch_.path() / "team1.log").empty()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (const std::string& tool : Children(runner_)) {
      for (const std::string& host : Children(std::stoi(tool))) {
        const std::string team1("--team\0" "1", 8);
        if (Slurp("/proc/" + host + "/cmdline").find(team1) != std::string::npos) host_ = host;
      }
    }
  }
  void TearDown() override {
    if (runner_ > 0) {
      kill(runner_, SIGKILL);
      waitpid(runner_, nullptr, 0);
    }
  }

  ScratchFolder scratch_;
  pid_t runner_ = -1;
  std::string host_;
};

TEST_F(WaitingHost, IsLockedDownBeforeTheLibrarysFirstInstruction) {
  ASSERT_EQ(Slurp(scratch_.path() / "team1.log"), "loading\n");
  ASSERT_FALSE(host_.empty()) << "no host of team 1 found";
  const std::string self = std::to_string(getpid());
  for (const char* name : {"user", "mnt", "pid", "net", "ipc", "uts", "cgroup"}) {
    EXPECT_NE(Namespace(host_, name), Namespace(self, name)) << name;
  }
  // Its root: the runtime libraries, the loader's cache, the host program
  // and the library, nothing of the machine's /proc, /tmp, /dev or the
  // match folder.
  const fs::path root = "/proc/" + host_ + "/root";
  for (const std::string& name : Listing(root)) {
    EXPECT_TRUE(std::set<std::string>({"agent", "host", "etc", "usr", "lib", "lib32", "lib64", "libx32"}).count(name))
        << name;
  }
  EXPECT_EQ(Listing(root / "agent"), std::set<std::string>{"library"});
  EXPECT_EQ(Listing(root / "etc"), std::set<std::string>{"ld.so.cache"});
  EXPECT_FALSE(fs::exists(root / MatchDir.relative_path()));
  const auto status = Status(host_);
  EXPECT_EQ(status.at("NoNewPrivs"), "1");
  EXPECT_EQ(status.at("CapEff"), "0000000000000000");
  EXPECT_EQ(status.at("Seccomp"), "2");  // the loading filter
  // Nothing of the runner's environment (the namespace tool's PWD=/ is
  // gone from the host's variables before the library loads).
  EXPECT_EQ(Slurp("/proc/" + host_ + "/environ").find("VFOOT_SECRET"), std::string::npos);
  // Standard output and error (the log) and the channel, nothing else.
  EXPECT_EQ(Listing("/proc/" + host_ + "/fd"), std::set<std::string>({"1", "2", "3"}));

  // The team's control group, where the machine has one: memory and
  // processes of all its hosts together.
  const auto groups = TeamGroups(host_);
  for (const auto& [controller, folder] : groups) {
    EXPECT_NE(folder.filename().string().find("vfoot-" + std::to_string(runner_) + "-"), std::string::npos) << folder;
    if (controller == "memory") {
      EXPECT_EQ(Slurp(folder / "memory.limit_in_bytes"), std::to_string(64u << 20) + "\n");
    }
    if (controller == "pids") {
      EXPECT_EQ(Slurp(folder / "pids.max"), "16\n");
    }
  }

  // When the runner goes, its hosts go with it, and the next sandboxed run
  // removes the groups it left.
  kill(runner_, SIGKILL);
  waitpid(runner_, nullptr, 0);
  runner_ = -1;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (fs::exists("/proc/" + host_) && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FALSE(fs::exists("/proc/" + host_));
  ASSERT_EQ(RunProgram(MatchDir, Runner + " --ticks 1").status, 0);
  for (const auto& [controller, folder] : groups) {
    EXPECT_FALSE(fs::exists(folder)) << folder;
  }
}

TEST(Lockdown, HostRunsUnderItsLimitsWithNothingOfTheMachine) {
  const ScratchFolder scratch;
  const fs::path& dir = scratch.path();
  const ProgramResult r = RunProgram(MatchDir, Runner + " --ticks 1 --team-memory 64 --team-cpu 7 --agent-log " +
                                                   dir.string() + " --team1 " + Misbehaving("reports_its_place"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Said once, whatever the machine grants.
  EXPECT_EQ(r.sandboxNotice.rfind("vfoot-match: agent sandbox in force: namespaces user, mount, pid, network, ipc, "
                                  "uts, cgroup and a read-only root",
                                  0),
            0u)
      << r.sandboxNotice;
  std::map<std::string, std::string> seen;
  std::istringstream log(Slurp(dir / "team1.log"));
  for (std::string key, value; log >> key >> value;) seen[key] = value;
  EXPECT_EQ(seen["pid"], "1");
  EXPECT_NE(seen["uid"], "0");
  EXPECT_EQ(seen["host"], "agent");
  EXPECT_EQ(seen["environment"], "0");
  EXPECT_EQ(seen["memory"], std::to_string(64u << 20));
  // The kernel's stop a second beyond the budget: the runner's own reading
  // ends the team at the budget.
  EXPECT_EQ(seen["cpu"], "8");
  EXPECT_EQ(seen["core"], "1");  // no core files, not even through a pipe
  EXPECT_EQ(seen["file"], std::to_string(1u << 20));  // the log's limit
}

}  // namespace
}  // namespace vfoot
