/*
 * Turns a plan into shell text for an outside job engine. JobsText writes one play command per
 * match in plan order, and SbatchScript makes an array whose task N runs line N of that list, so
 * both must be given the same plan.
 */
#include "tournament/job_list.h"

namespace vfoot::tournament {

// A quote inside the word closes the string, adds an escaped quote and opens it again: it's
// becomes 'it'\''s'.
std::string ShellQuote(const std::string& word) {
  std::string quoted = "'";
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string JobsText(const Plan& plan, const OutDir& out, const std::string& program) {
  std::string text;
  for (const MatchJob& job : plan.Matches) {
    text += ShellQuote(program) + " play " + ShellQuote(out.Root().string()) + " " + job.Id + "\n";
  }
  return text;
}

std::string SbatchScript(const Plan& plan, const OutDir& out) {
  const std::string root = out.Root().string();
  return "#!/bin/bash\n"
         "# One array task per line of jobs.txt; when all have ended:\n"
         "#   vfoot-tournament collect " + ShellQuote(root) + "\n"
         "#SBATCH --job-name=vfoot-tournament\n"
         "#SBATCH --array=1-" + std::to_string(plan.Matches.size()) + "\n"
         "#SBATCH --ntasks=1\n"
         "#SBATCH --cpus-per-task=1\n"
         "#SBATCH --output=" + root + "/slurm-%A_%a.log\n"
         "line=$(sed -n \"${SLURM_ARRAY_TASK_ID}p\" " + ShellQuote(root + "/jobs.txt") + ")\n"
         "eval \"$line\"\n";
}

}  // namespace vfoot::tournament
