// A plan as command lines for an outside job engine: "jobs.txt" holds one
// line per match, each playing that match and writing its result into the
// output folder, so any host that sees the same files can run any line.
#pragma once

#include <string>

#include "tournament/out_dir.h"
#include "tournament/plan.h"

namespace vfoot::tournament {

// `program` is the absolute path of vfoot-tournament.
std::string JobsText(const Plan& plan, const OutDir& out, const std::string& program);

// A Slurm batch script running jobs.txt as a job array, one match a task.
std::string SbatchScript(const Plan& plan, const OutDir& out);

// Quoted for the POSIX shell.
std::string ShellQuote(const std::string& word);

}  // namespace vfoot::tournament
