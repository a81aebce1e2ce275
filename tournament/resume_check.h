// Whether the results in a folder can carry on under a new command: what
// makes a match what it is (entrants and their libraries, match folder and
// its files, seeds, length, sandboxing) must be the same; how matches are
// run here (the call limit, the number of jobs, where the libraries lie)
// may change.
#pragma once

#include <string>

#include "tournament/plan.h"

namespace vfoot::tournament {

// "" when `now` may carry on the results of `before` (the plan `folder`
// holds); else a message naming the first thing that differs, with both
// values, and what to do.
std::string ResumeRefusal(const Plan& before, const Plan& now, const std::string& folder);

}  // namespace vfoot::tournament
