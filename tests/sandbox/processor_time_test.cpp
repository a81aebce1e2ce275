// The processor time of a team's hosts, as the JSON reports it and the
// budget counts it: each host once, whether it played to the end, was
// stopped at the budget or was ended by the kernel at its limit.
#include <gtest/gtest.h>

#include <string>

#include "sandbox_programs.h"

namespace vfoot {
namespace {

using namespace vfoot::testing;

struct Burn {
  const char* name;
  const char* library;  // in the misbehaving folder, without ".so"
  const char* options;
  double low, high;    // cpu_seconds expected in [low, high)
  const char* status;  // its agent's status at the end
};

void PrintTo(const Burn& b, std::ostream* os) { *os << b.name; }

class ProcessorTime : public ::testing::TestWithParam<Burn> {};

// Hosts that sleep at once when they wait (--sandbox-spin 0) use hardly more
// than what their agent burns, so a figure counted twice shows.
TEST_P(ProcessorTime, IsWhatTheHostsUsedCountedOnce) {
  const Burn& b = GetParam();
  const ProgramResult r = RunProgram(MatchDir, Runner + " --seed 3 --json --sandbox-spin 0 " + b.options +
                                                   " --team1 " + Misbehaving(b.library));
  ASSERT_EQ(r.status, 0) << r.err;
  const json agent = json::parse(r.out)["teams"][0]["agent"];
  EXPECT_EQ(agent["status"], b.status) << agent.dump();
  const double seconds = agent["cpu_seconds"];
  EXPECT_GE(seconds, b.low) << agent.dump();
  EXPECT_LT(seconds, b.high) << agent.dump();
  // However the budget ran out, it is the budget: the host the kernel ended
  // at its limit did not die of anything else.
  EXPECT_EQ(agent["faults"].count("host_died"), 0u) << agent.dump();
}

INSTANTIATE_TEST_SUITE_P(
    Agents, ProcessorTime,
    ::testing::Values(
        // 0.25 s over its first 50 calls, then nothing.
        Burn{"BurnsForAWhile", "burns_for_a_while", "--ticks 100", 0.25, 0.4, "ok"},
        // 20 ms every call: past the budget of 1 s. The kernel's limit on
        // the host (the budget rounded up) judges by time sampled at its
        // clock ticks, which on a crowded machine (the sanitizer suite beside
        // the other) can run a sixth ahead of the exact clock we read, so the
        // team may be stopped with less read: the floor only shows that the
        // ended host's time was kept, the ceiling that it was not counted twice.
        Burn{"BurnsPastTheBudget", "burns_processor_time", "--ticks 400 --team-cpu 1", 0.5, 1.3, "stopped"},
        // One call that never ends, under a call limit far beyond the
        // budget: our reading ends it at the budget, not the call limit.
        Burn{"HangsPastTheBudget", "hangs", "--ticks 10 --team-cpu 0.3 --call-limit 20000", 0.3, 0.6, "stopped"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vfoot
