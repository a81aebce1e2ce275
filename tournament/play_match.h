// Playing one match of a plan in its own runner process.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>

#include "tournament/match_result.h"
#include "tournament/out_dir.h"
#include "tournament/plan.h"

namespace vfoot::tournament {

// The programs beside the running one (vfoot-match, vfoot-agent-host).
std::string ProgramBesideUs(const std::string& name);

// How a match is run on this host; no part of its result.
struct RunnerCall {
  std::string Program;     // vfoot-match
  bool SleepWaits = false; // sandboxed sides sleep instead of busy-waiting for each other,
                           // for many matches at once: a busy wait takes a core per side
};

// Whether matches played `jobs` at a time on this host should sleep-wait:
// each sandboxed match keeps about three processes busy otherwise. Measured
// on 15 cores (4000-tick matches): at 8 jobs busy-waiting plays 91 matches/s
// against 25 sleeping, at 15 jobs 27 against 41; so sleep beyond 2/3 of the
// cores.
bool ManyMatchesPerCore(int32_t jobs);

// Plays `job` and returns its result, failed when the runner died or
// printed no result; nothing is written but the recording. `started` is
// told the runner's process id.
MatchResult PlayMatch(const Plan& plan, const MatchJob& job, const OutDir& out, const RunnerCall& runner,
                      const std::function<void(pid_t)>& started = {});

}  // namespace vfoot::tournament
