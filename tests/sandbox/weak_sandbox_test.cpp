// Where the kernel refuses the namespaces (here a wrapper refuses them, as
// such a kernel would): sandboxed play is refused naming what was refused,
// unless --weak-sandbox takes the weak sandbox, which the JSON says.
#include <gtest/gtest.h>

#include <string>

#include "sandbox_programs.h"
#include "tests/support/scratch_folder.h"

namespace vfoot {
namespace {

using namespace vfoot::testing;

const std::string Namespaces = "these namespaces: user, mount, pid, network, ipc, uts, cgroup";

TEST(WeakSandbox, RefusedNamespacesRefuseSandboxedPlay) {
  for (const std::string& program : {Runner + " --ticks 10", VFOOT_AGENT_HOST " --probe " + Misbehaving("still")}) {
    SCOPED_TRACE(program);
    const ProgramResult r = RunProgram(MatchDir, RefuseNamespaces + " " + program);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("the kernel refuses the agent hosts " + Namespaces +
                         "; the agent sandbox needs them: give --weak-sandbox"),
              std::string::npos)
        << r.err;
  }
  // In-process nothing needs them.
  EXPECT_EQ(RunProgram(MatchDir, RefuseNamespaces + " " + Runner + " --ticks 10 --in-process").status, 0);
}

// Without bubblewrap there is no sandbox either.
TEST(WeakSandbox, AMissingNamespaceToolRefusesSandboxedPlay) {
  const std::string noTool = "env PATH=/nonexistent " + Runner + " --ticks 10";
  const ProgramResult refused = RunProgram(MatchDir, noTool);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("vfoot-match: the namespace tool bwrap (Debian package bubblewrap) is not on PATH; "
                             "the agent sandbox needs it: install it, or give --weak-sandbox"),
            std::string::npos)
      << refused.err;
  const ProgramResult weak = RunProgram(MatchDir, noTool + " --weak-sandbox --json");
  ASSERT_EQ(weak.status, 0) << weak.err;
  EXPECT_EQ(json::parse(weak.out)["sandbox"], "weak");
}

TEST(WeakSandbox, PlaysTheSameMatchAndSaysSo) {
  const std::string match = " --seed 4 --ticks 600 --json --hash";
  const ProgramResult weak = RunProgram(MatchDir, RefuseNamespaces + " " + Runner + match + " --weak-sandbox");
  const ProgramResult inProcess = RunProgram(MatchDir, Runner + match + " --in-process");
  ASSERT_EQ(weak.status, 0) << weak.err;
  EXPECT_EQ(weak.kernelNotice, "vfoot-match: the kernel refused the agent hosts " + Namespaces +
                                   "; the agents play in the weak sandbox (--weak-sandbox)\n");
  const json j = json::parse(weak.out), k = json::parse(inProcess.out);
  EXPECT_EQ(j["sandbox"], "weak");
  EXPECT_EQ(k.count("sandbox"), 0u);
  EXPECT_EQ(j["state_hash"], k["state_hash"]);
  EXPECT_EQ(j["teams"][0]["sha256"], k["teams"][0]["sha256"]);
}

// What needs no namespace still holds: the loading filter and no
// environment (the machine's files, though, are within its reach).
TEST(WeakSandbox, KeepsWhatNeedsNoNamespace) {
  const std::string still = RunProgram(MatchDir, Runner + " --seed 3 --ticks 60 --json --hash --team1 " +
                                                     Misbehaving("still")).out;
  for (const char* attack : {"forks", "reads_the_environment", "sets_up_io_uring"}) {
    SCOPED_TRACE(attack);
    const ProgramResult r = RunProgram(MatchDir, RefuseNamespaces + " " + Runner +
                                                     " --seed 3 --ticks 60 --json --hash --weak-sandbox --team1 " +
                                                     Attacking(attack));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(json::parse(r.out)["state_hash"], json::parse(still)["state_hash"]);
  }
}

}  // namespace
}  // namespace vfoot
