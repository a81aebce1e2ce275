#include "tournament/play_match.h"

#include <algorithm>
#include <filesystem>

#include "tournament/child_process.h"

namespace vfoot::tournament {

namespace fs = std::filesystem;

MatchResult PlayMatch(const Plan& plan, const MatchJob& job, const OutDir& out, const RunnerCall& runner,
                      size_t slot, const std::function<void(pid_t)>& started) {
  const Entrant& one = plan.Entrants[job.Team1];
  const Entrant& two = plan.Entrants[job.Team2];
  for (const Entrant* e : {&one, &two}) {
    std::string now;
    try {
      now = Sha256OfAgent(e->Library);
    } catch (const TournamentError& error) {
      return FailedResult(plan, job, error.what());
    }
    if (now != e->Sha256) {
      return FailedResult(plan, job, "the agent of " + e->Name + " (" + e->Library +
                                         ") has changed since the tournament was planned");
    }
  }
  // The rules may not change under a tournament either.
  if (const std::string change = MatchFolderChange(plan.Settings.MatchDir, plan.Settings.MatchFiles);
      !change.empty()) {
    return FailedResult(plan, job, change);
  }

  const fs::path recording = out.Root() / OutDir::RecordingName(job.Id);
  std::error_code error;
  fs::remove(recording, error);
  std::vector<std::string> args = {runner.Program, plan.Settings.MatchDir,
                                   "--team1",   one.Library,
                                   "--team2",   two.Library,
                                   "--seed",    std::to_string(job.Seed),
                                   "--record",  recording.string(),
                                   "--json"};
  if (plan.Settings.Ticks) args.insert(args.end(), {"--ticks", std::to_string(*plan.Settings.Ticks)});
  if (plan.Settings.InProcess) {
    args.push_back("--in-process");
  } else if (runner.SleepWaits) {
    args.insert(args.end(), {"--sandbox-spin", "0"});
  }
  if (plan.Settings.CallLimitMs) args.insert(args.end(), {"--call-limit", std::to_string(*plan.Settings.CallLimitMs)});

  const int32_t cpu = runner.Cpus.empty() ? -1 : runner.Cpus[slot % runner.Cpus.size()];
  const ChildOutcome run = RunChild(args, started, cpu);
  if (!run.Exited || run.Status != 0) {
    std::string reason = "vfoot-match " + DescribeEnd(run);
    if (const std::string last = LastLine(run.Err); !last.empty()) reason += ": " + last;
    return FailedResult(plan, job, reason);
  }
  std::string why;
  auto result = ResultFromRunner(plan, job, run.Out, why);
  if (!result) return FailedResult(plan, job, "vfoot-match: " + why);
  if (fs::exists(recording)) result->Recording = OutDir::RecordingName(job.Id);
  return *result;
}

}  // namespace vfoot::tournament
