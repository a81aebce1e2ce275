#include <gtest/gtest.h>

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
  const ChildOutcome pinned =
      RunChild({"/bin/sh", "-c", "grep Cpus_allowed_list /proc/self/status | tr -d ' \\t'"}, {}, cpu);
  ASSERT_TRUE(pinned.Exited) << DescribeEnd(pinned);
  EXPECT_EQ(pinned.Out, "Cpus_allowed_list:" + std::to_string(cpu) + "\n");

  const ChildOutcome free = RunChild({"/bin/sh", "-c", "nproc"});
  ASSERT_TRUE(free.Exited) << DescribeEnd(free);
  EXPECT_EQ(free.Out, std::to_string(cpus.size()) + "\n");
}

TEST(ManyMatchesPerCore, BeyondTwoThirdsOfTheProcessors) {
  struct Case {
    int32_t Jobs, Cores;
    bool Crowded;
  };
  for (const Case& c : {Case{1, 15, false}, Case{10, 15, false}, Case{11, 15, true}, Case{15, 15, true},
                        Case{1, 1, true}, Case{2, 4, false}, Case{3, 4, true}, Case{1, 0, true}}) {
    EXPECT_EQ(ManyMatchesPerCore(c.Jobs, c.Cores), c.Crowded) << c.Jobs << " jobs on " << c.Cores;
  }
}

}  // namespace
}  // namespace vfoot::tournament
