#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tournament/child_process.h"
#include "tournament/cores.h"

namespace vfoot::tournament {
namespace {

// A runner kept to one processor takes its whole match (the agent hosts are
// its children) there: the child's own view of its affinity says so.
TEST(RunChild, KeepsTheChildAndItsChildrenOnTheProcessorAsked) {
  const std::vector<int32_t> cpus = UsableCpus();
  ASSERT_FALSE(cpus.empty());
  const int32_t cpu = cpus.back();
  const std::vector<std::string> allowed = {"/bin/sh", "-c", "grep Cpus_allowed_list /proc/self/status | tr -d ' \\t'"};
  const ChildOutcome pinned = RunChild(allowed, {}, cpu);
  ASSERT_TRUE(pinned.Exited) << DescribeEnd(pinned);
  EXPECT_EQ(pinned.Out, "Cpus_allowed_list:" + std::to_string(cpu) + "\n");

  // Without a processor the child may run wherever we may.
  const ChildOutcome free = RunChild(allowed);
  ASSERT_TRUE(free.Exited) << DescribeEnd(free);
  std::ifstream status("/proc/self/status");
  std::string line, ours;
  while (std::getline(status, line)) {
    if (line.rfind("Cpus_allowed_list:", 0) == 0) {
      for (char c : line) {
        if (c != ' ' && c != '\t') ours += c;
      }
    }
  }
  EXPECT_EQ(free.Out, ours + "\n");
}

TEST(ManyMatchesPerCore, BeyondHalfTheProcessors) {
  struct Case {
    int32_t Jobs, Cores;
    bool Crowded;
  };
  for (const Case& c : {Case{1, 15, false}, Case{7, 15, false}, Case{8, 15, true}, Case{15, 15, true},
                        Case{1, 1, true}, Case{1, 2, false}, Case{2, 4, false}, Case{3, 4, true},
                        Case{1, 0, true}}) {
    EXPECT_EQ(ManyMatchesPerCore(c.Jobs, c.Cores), c.Crowded) << c.Jobs << " jobs on " << c.Cores;
  }
}

}  // namespace
}  // namespace vfoot::tournament
