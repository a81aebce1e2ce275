// Playing one match of a plan in its own runner process.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "tournament/match_result.h"
#include "tournament/out_dir.h"
#include "tournament/plan.h"

namespace vfoot::tournament {

// How a match is run on this host; no part of its result.
struct RunnerCall {
  std::string Program;     // vfoot-match
  bool SleepWaits = false; // sandboxed sides sleep instead of busy-waiting for each other,
                           // for many matches at once: a busy wait takes a core per side
  std::vector<int32_t> Cpus;  // when not empty, the i-th runner slot keeps its match
                              // (runner and hosts) on Cpus[i % size]
};

// The runner's options for how the agents are run (in-process or the
// sandbox's limits), as the plan's settings say.
std::vector<std::string> AgentArguments(const Settings& settings);

// How long a match of the plan may take at most, from what its runner
// allows each team's agent (the wall budget, the call limit for loading
// and unloading) and a second a thousand ticks for the match itself;
// `ticks`: the match's length.
double MatchBoundSeconds(const Settings& settings, int64_t ticks);

// Plays `job` and returns its result: forfeited by a team whose agent the
// runner was waiting for when it died or ran past the match's bound (it is
// then killed), failed when the runner died otherwise or printed no result;
// nothing is written but the recording. `slot` picks the
// processor from runner.Cpus. `started` is told the runner's process id.
MatchResult PlayMatch(const Plan& plan, const MatchJob& job, const OutDir& out, const RunnerCall& runner,
                      size_t slot = 0, const std::function<void(pid_t)>& started = {});

}  // namespace vfoot::tournament
