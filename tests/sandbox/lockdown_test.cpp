// A host process runs in namespaces of its own (those the kernel grants)
// under the limits it was given. The system call allow-list is shown at
// work by the misbehaving libraries.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "sandbox/namespaces.h"
#include "sandbox_programs.h"
#include "tests/support/scratch_folder.h"

namespace vfoot {
namespace {

namespace fs = std::filesystem;
using namespace vfoot::testing;

std::string OwnNamespace(const std::string& name) {
  return fs::read_symlink("/proc/self/ns/" + name).string();
}

TEST(Lockdown, HostRunsInItsOwnNamespacesUnderItsLimits) {
  const testing::ScratchFolder scratch;
  const fs::path& dir = scratch.path();
  const ProgramResult r = RunProgram(MatchDir, Runner + " --ticks 1 --team-memory 64 --team-cpu 7 --agent-log " +
                                                   dir.string() + " --team1 " + Misbehaving("reports_its_place"));
  ASSERT_EQ(r.status, 0) << r.err;
  std::map<std::string, std::string> seen;
  std::istringstream log(Slurp(dir / "team1.log"));
  for (std::string key, value; log >> key >> value;) seen[key] = value;

  const std::string refused = sandbox::RefusedNamespaces();
  EXPECT_EQ(r.kernelNotice.empty(), refused.empty()) << r.kernelNotice;
  EXPECT_EQ(r.err, "");
  for (const char* name : {"user", "pid", "net", "ipc", "uts", "cgroup"}) {
    const bool granted = refused.find(name == std::string("net") ? "network" : name) == std::string::npos;
    if (granted) {
      EXPECT_NE(seen[name], OwnNamespace(name)) << name;
    }
  }
  if (refused.find("pid") == std::string::npos) {
    EXPECT_EQ(seen["pid"], "1");
  }
  EXPECT_EQ(seen["memory"], std::to_string(64u << 20));
  EXPECT_EQ(seen["cpu"], "7");
  EXPECT_EQ(seen["core"], "1");  // no core files, not even through a pipe
}

}  // namespace
}  // namespace vfoot
