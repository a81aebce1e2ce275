#include "tournament/play_match.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "config/parse_match.h"
#include "tournament/match_watch.h"

#include "tournament/child_process.h"

namespace vfoot::tournament {

namespace fs = std::filesystem;

namespace {

// The runner's defaults where the plan gives none.
constexpr double DefaultTeamWallSeconds = 600;
constexpr int32_t DefaultCallLimitMs = 1000;

// A whole match's ticks (two halves of 0.05 s steps), from the match
// folder's rules; a long match where they cannot be read (its runner then
// fails at once anyway).
int64_t WholeMatchTicks(const std::string& dir) {
  try {
    return int64_t{40} * std::max<int32_t>(ReadMatchFolder(dir).Parameters.HalfDuration, 0);
  } catch (const std::exception&) {
    return 40 * 3600;
  }
}

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", seconds);
  return text;
}

}  // namespace

std::vector<std::string> AgentArguments(const Settings& settings) {
  if (settings.InProcess) return {"--in-process"};
  std::vector<std::string> args;
  if (settings.CallLimitMs) args.insert(args.end(), {"--call-limit", std::to_string(*settings.CallLimitMs)});
  if (settings.TeamWallSeconds) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", *settings.TeamWallSeconds);
    args.insert(args.end(), {"--team-wall", text});
  }
  if (settings.WeakSandbox) args.push_back("--weak-sandbox");
  return args;
}

double MatchBoundSeconds(const Settings& settings, int64_t ticks) {
  const double wall = settings.TeamWallSeconds.value_or(DefaultTeamWallSeconds);
  const double call = settings.CallLimitMs.value_or(DefaultCallLimitMs) / 1000.0;
  // Per team its wall budget (its loads and calls) and its unloading; ten
  // call limits and two seconds for starting and ending the runner.
  return 2 * (wall + call) + 10 * call + 2 + static_cast<double>(ticks) / 1000;
}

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
  const std::vector<std::string> agents = AgentArguments(plan.Settings);
  args.insert(args.end(), agents.begin(), agents.end());
  if (!plan.Settings.InProcess && runner.SleepWaits) args.insert(args.end(), {"--sandbox-spin", "0"});
  const MatchWatch watch;
  if (watch.Id() >= 0) args.insert(args.end(), {"--watch", std::to_string(watch.Id())});

  const int32_t cpu = runner.Cpus.empty() ? -1 : runner.Cpus[slot % runner.Cpus.size()];
  const double bound =
      MatchBoundSeconds(plan.Settings, plan.Settings.Ticks.value_or(WholeMatchTicks(plan.Settings.MatchDir)));
  const ChildOutcome run = RunChild(args, started, cpu, bound);
  // A runner that ended while it waited for an agent ended by that agent's
  // doing: the match is that team's loss, not a failure to play again.
  const int32_t waitedFor = watch.Team();
  const std::string blamed =
      waitedFor != 0 ? "team " + std::to_string(waitedFor) + "'s agent (" + (waitedFor == 1 ? one : two).Name + ")"
                     : "";
  if (run.OverTime) {
    const std::string over = "ran past the match's bound of " + Seconds(bound);
    if (waitedFor != 0) return ForfeitedResult(plan, job, waitedFor, blamed + " " + over);
    return FailedResult(plan, job, "vfoot-match " + over);
  }
  std::string why;
  auto result = run.Exited && run.Status == 0 ? ResultFromRunner(plan, job, run.Out, why) : std::nullopt;
  if (!result) {
    std::string reason = "vfoot-match " + DescribeEnd(run);
    if (!why.empty()) reason = "vfoot-match: " + why;
    if (const std::string last = LastLine(run.Err); !last.empty() && why.empty()) reason += ": " + last;
    if (waitedFor != 0) return ForfeitedResult(plan, job, waitedFor, reason + " while calling " + blamed);
    return FailedResult(plan, job, reason);
  }
  // The bytes that played are the ones the tournament checked.
  for (const Entrant* e : {&one, &two}) {
    const std::string played = e == &one ? result->Sha256[0] : result->Sha256[1];
    if (!played.empty() && played != e->Sha256) {
      return FailedResult(plan, job, "the library of " + e->Name + " (" + e->Library +
                                         ") has changed since the tournament was planned");
    }
  }
  if (fs::exists(recording)) result->Recording = OutDir::RecordingName(job.Id);
  return *result;
}

}  // namespace vfoot::tournament
