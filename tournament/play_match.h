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

// Plays `job` with the runner program `runner` (vfoot-match) and returns its
// result, failed when the runner died or printed no result; nothing is
// written but the recording. `started` is told the runner's process id.
MatchResult PlayMatch(const Plan& plan, const MatchJob& job, const OutDir& out, const std::string& runner,
                      const std::function<void(pid_t)>& started = {});

}  // namespace vfoot::tournament
