// vfoot-tournament: a round robin of agent libraries, played in runner
// processes on all cores, or planned as command lines for other engines.
#include <atomic>
#include <csignal>
#include <functional>
#include <cstdio>
#include <filesystem>
#include <map>
#include <thread>
#include <unistd.h>

#include "cli/tournament_options.h"
#include "cli/tournament_pages.h"
#include "agents/agent_kind.h"
#include "config/interpreter_command.h"
#include "options/command_line.h"
#include "options/match_folder.h"
#include "options/program_path.h"
#include "sandbox/host_program.h"
#include "tournament/cores.h"
#include "tournament/entrants.h"
#include "tournament/job_list.h"
#include "tournament/library_probe.h"
#include "tournament/match_folder.h"
#include "tournament/out_dir.h"
#include "tournament/out_dir_lock.h"
#include "tournament/play_match.h"
#include "tournament/rounds.h"
#include "tournament/run_matches.h"
#include "tournament/stale_files.h"

namespace {

namespace fs = std::filesystem;
namespace t = vfoot::tournament;
using vfoot::TournamentOptions;

// The shell's convention for a process ended by SIGINT: 128 + 2. SIGTERM leads to the same status,
// as both signals make the same stop request.
constexpr int InterruptedStatus = 130;

// Standard error keeps these messages apart from the standings table, which goes to standard
// output.
void Say(const std::string& text) { std::fprintf(stderr, "vfoot-tournament: %s\n", text.c_str()); }

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", seconds);
  return text;
}

// Each entrant's library probed, those that are no regular file left for
// the checks in order. Sandboxed probes run several at a time (each starts
// a host and waits for it: a field of thousands would wait minutes one by
// one); a probe without a host forks a child that loads the library, which
// only a process of one thread may do.
std::vector<t::LibraryProbe> ProbeAll(const std::vector<t::Entrant>& entrants, const std::string& host, bool weak) {
  std::vector<t::LibraryProbe> probes(entrants.size());
  std::atomic<size_t> next{0};
  // A Python agent or a program is always probed in the sandbox: only a
  // library can be loaded in a child of ours.
  const std::string sandboxHost = vfoot::options::ProgramBeside(vfoot::sandbox::HostProgramName).string();
  auto work = [&] {
    for (size_t k; (k = next++) < entrants.size();) {
      const std::string& agent = entrants[k].Library;
      std::error_code error;
      if (vfoot::ParseInterpreterCommand(agent) || vfoot::KindOfAgentFile(agent) != vfoot::AgentKind::Library) {
        probes[k] = t::ProbeLibrary(agent, sandboxHost, weak);
      } else if (fs::is_regular_file(agent, error)) {
        probes[k] = t::ProbeLibrary(agent, host, weak);
      }
    }
  };
  const size_t count = host.empty() ? 1 : std::min(entrants.size(), std::max<size_t>(t::UsableCpus().size(), 1));
  if (count <= 1) {
    work();
    return probes;
  }
  std::vector<std::thread> workers;
  for (size_t w = 0; w < count; ++w) workers.emplace_back(work);
  for (std::thread& w : workers) w.join();
  return probes;
}

// Every entrant is looked at before the first match: a library that does not
// load or plays neither side ends the tournament here, naming it.
std::vector<t::Entrant> CheckEntrants(const TournamentOptions& o) {
  std::vector<t::Entrant> entrants;
  for (const std::string& argument : o.Entrants) entrants.push_back(t::ParseEntrant(argument));
  t::RefuseDuplicateNames(entrants);
  // Entrants played in-process run in the runners unsandboxed: probed in a
  // child of ours; the others in the agent sandbox, as they will play.
  const std::string host =
      o.InProcess ? "" : vfoot::options::ProgramBeside(vfoot::sandbox::HostProgramName).string();
  const std::vector<t::LibraryProbe> probes = ProbeAll(entrants, host, o.WeakSandbox);
  for (size_t k = 0; k < entrants.size(); ++k) {
    t::Entrant& e = entrants[k];
    std::error_code error;
    const std::string what = "entrant " + e.Name + ": " + e.Library;
    // A folder plays when it is a Python agent's; an interpreter command is
    // the probe's to try.
    const bool command = vfoot::ParseInterpreterCommand(e.Library).has_value();
    if (!command) {
      if (fs::is_directory(e.Library, error) && !fs::is_regular_file(fs::path(e.Library) / "agent.py", error)) {
        throw t::TournamentError(what + " is a folder, not a library or a Python agent (no agent.py in it)");
      }
      if (!fs::exists(e.Library, error)) throw t::TournamentError("entrant " + e.Name + ": no file " + e.Library);
      if (!fs::is_regular_file(e.Library, error) && !fs::is_directory(e.Library, error)) {
        throw t::TournamentError(what + " is not a regular file");
      }
    }
    const t::LibraryProbe& probe = probes[k];
    if (!probe.Loadable) {
      throw t::TournamentError(what + (probe.Kind == "library" ? " is not a loadable library: " : " cannot play: ") +
                               probe.Error);
    }
    if (!probe.Team1 && !probe.Team2) throw t::TournamentError(what + " exports neither Team1_Agent nor Team2_Agent");
    e.Team1 = probe.Team1;
    e.Team2 = probe.Team2;
    if (!e.Team1 || !e.Team2) {
      Say("entrant " + e.Name + " exports only " + (e.Team1 ? "Team1_Agent" : "Team2_Agent") +
          ": it plays only as team " + (e.Team1 ? "1" : "2"));
    }
    e.Sha256 = t::Sha256OfAgent(e.Library);
  }
  return entrants;
}

std::string FindRunner() {
  const std::string program = vfoot::options::ProgramBeside("vfoot-match").string();
  // Tested up front, so that a runner that is absent or not executable ends the command before a
  // match is tried.
  if (::access(program.c_str(), X_OK) != 0) throw t::TournamentError("no runner " + program + " beside this program");
  return program;
}

// Everything is checked before anything is written: the entrants, and that
// the runner plays the match folder with the first pairing.
t::Plan MakePlan(const TournamentOptions& o, const std::string& runner) {
  t::Settings settings;
  settings.Format = *t::FormatNamed(o.Format);
  settings.Rounds = o.Rounds ? *o.Rounds : o.LadderMatches ? *o.LadderMatches : 0;
  settings.MatchDir = vfoot::options::AbsoluteFolder(o.MatchDir);
  settings.SeedsPerPair = settings.Format == t::Format::Ladder ? 1 : o.Seeds;
  settings.MasterSeed = o.MasterSeed;
  settings.Ticks = o.Ticks;
  settings.InProcess = o.InProcess;
  settings.CallLimitMs = o.CallLimitMs;
  settings.Lang = o.Lang;
  settings.TeamWallSeconds = o.TeamWallSeconds;
  settings.WeakSandbox = o.WeakSandbox;
  if (const std::string refusal = t::RoundsRefusal(settings, o.Entrants.size()); !refusal.empty()) {
    throw t::TournamentError(refusal);
  }
  t::Plan plan = t::MakePlan(CheckEntrants(o), settings);
  if (plan.Matches.empty()) throw t::TournamentError("no two entrants can play each other (sides missing)");
  const t::MatchJob& first = plan.Matches.front();
  t::CheckMatchFolder(runner, plan.Settings.MatchDir, plan.Entrants[first.Team1], plan.Entrants[first.Team2],
                      t::AgentArguments(plan.Settings));
  plan.Settings.MatchFiles = t::DigestMatchFiles(plan.Settings.MatchDir);
  return plan;
}

// Keeps matches played under different rules out of one set of standings. Collect() calls it
// before reading results, Play() before it accepts or plays one.
void RefuseChangedMatchFolder(const t::Plan& plan) {
  const std::string change = t::MatchFolderChange(plan.Settings.MatchDir, plan.Settings.MatchFiles);
  if (!change.empty()) throw t::TournamentError(change + "; restore it, or play the new rules into a new --out");
}

std::string CallLimit(const t::Settings& s) {
  return s.CallLimitMs ? std::to_string(*s.CallLimitMs) + " ms" : "the runner's default";
}

// OUTDIR is ours alone from here on; what a killed run left half-written goes.
t::OutDirLock TakeOver(const t::OutDir& out) {
  // The lock has to come before the removal: without it, the temporaries of a command still at
  // work in OUTDIR could be deleted. Callers hold the returned lock until their command ends.
  t::OutDirLock lock(out.Root());
  t::RemoveStaleTemporaries(out.Root());
  return lock;
}

void WarnUnreadable(const std::vector<std::string>& files, const std::string& consequence) {
  for (const std::string& file : files) {
    Say("ignoring " + file + ": it holds no result of its match (empty, cut short or not one); " + consequence);
  }
}

// The results in OUTDIR, each file that holds none named with `consequence`.
std::map<std::string, t::MatchResult> LoadResultsSaying(const t::OutDir& out, const t::Plan& plan,
                                                        const std::string& consequence) {
  std::vector<std::string> unreadable;
  auto results = out.LoadResults(plan, &unreadable);
  WarnUnreadable(unreadable, consequence);
  return results;
}

// Runs inside a signal handler, so RequestStop() may only do what is async-signal-safe. The work
// itself ends where StopRequested() is polled.
void OnStopSignal(int) { t::RequestStop(); }

// Called only once the plan and the earlier results are loaded; until then both signals keep their
// default action and end the process at once.
void StopOnSignals() {
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
}

std::string Report(const t::OutDir& out) { return (out.Root() / "report.html").string(); }

// What is still to be done once the matches are over, for the last words.
struct Ending {
  // Not part of Status(): callers test it first and return InterruptedStatus instead.
  bool Interrupted = false;
  int32_t Missing = 0, Failed = 0, PageProblems = 0;
  // 0 only when every match has a good result and every page is written.
  int Status() const { return Failed > 0 || Missing > 0 || PageProblems > 0 ? 1 : 0; }
};

// The match pages of `results` (unless the run was stopped), then the
// standings, which link them, and the table. Page problems are said here.
// `matchSeconds` the matches took, `pagesWithMatches` pages were written as
// their matches ended.
Ending WriteEverything(const t::Plan& plan, const t::OutDir& out, const std::map<std::string, t::MatchResult>& results,
                       int32_t jobs, bool interrupted, double matchSeconds, int32_t pagesWithMatches = 0) {
  Ending ending;
  ending.Interrupted = interrupted;
  // Not " s (" in these lines: the rate line before is read by what follows
  // " s (" last.
  if (pagesWithMatches > 0) Say("wrote " + std::to_string(pagesWithMatches) + " match pages as their matches ended");
  if (!interrupted) {
    const auto pages = vfoot::cli::WriteTournamentPages(plan, out, results, jobs, ::isatty(2) != 0);
    if (pages.Written > 0) {
      std::string line = "wrote " + std::to_string(pages.Written) + " match pages in " + Seconds(pages.Seconds);
      if (matchSeconds > 0) line += "; " + Seconds(matchSeconds + pages.Seconds) + " in all with the matches";
      Say(line);
    }
    if (matchSeconds > 0) {
      char share[128];
      std::snprintf(share, sizeof share, "page phase: %.2f s after the matches, %.1f %% of the tournament's time",
                    pages.Seconds, 100 * pages.Seconds / (matchSeconds + pages.Seconds));
      Say(share);
    }
    const size_t shown = 3;
    for (size_t k = 0; k < pages.Problems.size() && k < shown; ++k) Say("no page: " + pages.Problems[k]);
    if (pages.Problems.size() > shown) Say("and " + std::to_string(pages.Problems.size() - shown) + " more pages");
    ending.PageProblems = static_cast<int32_t>(pages.Problems.size());
    ending.Interrupted = pages.Interrupted;
  }
  const t::Standings standings = t::WriteStandings(plan, out, results);
  std::fputs(t::StandingsTable(standings).c_str(), stdout);
  std::fflush(stdout);
  ending.Missing = standings.Scheduled - standings.Played - standings.Failed;
  ending.Failed = standings.Failed;
  if (ending.PageProblems > 0) {
    Say(std::to_string(ending.PageProblems) + " match pages could not be written (" + Report(out) +
        " says which): make room in " + (out.Root() / "viewer").string() +
        " or let it be written, then run the same command again");
  }
  return ending;
}

// "round 2 of 5 paired: 8 matches"
std::string RoundsPaired(const t::Plan& plan, int32_t added, size_t before) {
  return (added == 1 ? "round " : "rounds up to ") + std::to_string(t::RoundsPaired(plan)) + " of " +
         std::to_string(t::RoundsInAll(plan.Settings)) + " paired: " + std::to_string(plan.Matches.size() - before) +
         " matches more";
}

// Plays what is missing, and in a Swiss or ladder tournament each next
// round once the one before has all its results.
t::RunSummary PlayRounds(t::Plan& plan, const t::OutDir& out, std::map<std::string, t::MatchResult> results,
                         const t::RunnerCall& runner, int32_t jobs,
                         const std::function<void(const t::MatchResult&)>& written) {
  t::RunSummary all;
  for (bool first = true;; first = false) {
    const size_t before = plan.Matches.size();
    if (const int32_t added = t::ExtendSchedule(plan, results); added > 0) {
      out.SavePlan(plan);
      Say(RoundsPaired(plan, added, before));
    }
    const t::RunSummary round = t::PlayMissing(plan, out, results, runner, jobs, ::isatty(2) != 0, written);
    if (first) all.AlreadyDone = round.AlreadyDone;
    all.Total = round.Total;
    all.Played += round.Played;
    all.Failed += round.Failed;
    all.Seconds += round.Seconds;
    all.Interrupted = round.Interrupted;
    if (round.Interrupted || round.Failed > 0 || round.Played == 0 ||
        t::RoundsPaired(plan) >= t::RoundsInAll(plan.Settings)) {
      return all;
    }
    results = out.LoadResults(plan);
  }
}

int Run(const TournamentOptions& o) {
  const std::string program = FindRunner();
  t::Plan plan = MakePlan(o, program);
  const std::vector<int32_t> cpus = t::UsableCpus();
  const auto cores = static_cast<int32_t>(cpus.size());
  const int32_t jobs = o.Jobs > 0 ? o.Jobs : cores;
  const bool crowded = t::ManyMatchesPerCore(jobs, cores);
  const t::RunnerCall runner{program, crowded, crowded ? cpus : std::vector<int32_t>{}};
  const t::OutDir out(o.Out);
  const t::OutDirLock lock = TakeOver(out);
  if (const auto before = out.Start(plan); before && before->Settings.CallLimitMs != plan.Settings.CallLimitMs) {
    Say("the call limit changes from " + CallLimit(before->Settings) + " to " + CallLimit(plan.Settings) +
        " for the matches still to play");
  }
  const auto earlier = LoadResultsSaying(out, plan, "its match is played again");
  StopOnSignals();
  // Each match's page is made by the thread that played it, as it ends.
  std::atomic<int32_t> pages{0};
  const t::RunSummary summary = PlayRounds(plan, out, earlier, runner, jobs, [&](const t::MatchResult& result) {
    pages += vfoot::cli::WriteTournamentPage(plan, out, result);
  });
  if (summary.AlreadyDone > 0) {
    Say(std::to_string(summary.AlreadyDone) + " of " + std::to_string(summary.Total) +
        " matches were done before; played " + std::to_string(summary.Played));
  }
  if (summary.Played > 0 && summary.Seconds > 0) {
    char rate[96];
    std::snprintf(rate, sizeof rate, "played %d matches in %.2f s (%.2f matches/s)", summary.Played, summary.Seconds,
                  summary.Played / summary.Seconds);
    Say(rate);
  }
  const Ending ending = WriteEverything(plan, out, out.LoadResults(plan), jobs, summary.Interrupted,
                                        summary.Played > 0 ? summary.Seconds : 0, pages);
  if (ending.Interrupted) {
    Say("interrupted: run the same command again to " +
        std::string(summary.Interrupted ? "play the rest" : "write the missing match pages"));
    return InterruptedStatus;
  }
  if (ending.Failed > 0) {
    Say(std::to_string(ending.Failed) + " matches failed (reasons in " + Report(out) +
        "): run the same command again to replay them");
  }
  return ending.Status();
}

void WriteJobs(const t::Plan& plan, const t::OutDir& out) {
  const std::string program = vfoot::options::ProgramBeside("vfoot-tournament").string();
  t::WriteFileAtomically(out.Root() / "jobs.txt", t::JobsText(plan, out, program));
  t::WriteFileAtomically(out.Root() / "jobs.sbatch", t::SbatchScript(plan, out));
}

int Plan(const TournamentOptions& o) {
  t::Plan plan = MakePlan(o, FindRunner());
  const t::OutDir out(o.Out);
  const t::OutDirLock lock = TakeOver(out);
  out.Start(plan);
  WriteJobs(plan, out);
  std::string rounds;
  if (plan.Settings.Format != t::Format::RoundRobin) {
    rounds = " (round " + std::to_string(t::RoundsPaired(plan)) + " of " +
             std::to_string(t::RoundsInAll(plan.Settings)) + ": collect pairs each next round into it)";
  }
  Say(std::to_string(plan.Matches.size()) + " matches in " + (out.Root() / "jobs.txt").string() + rounds +
      "; afterwards: vfoot-tournament collect " + out.Root().string());
  return 0;
}

// "0003, 0007 and 2 more"
std::string SomeIds(const std::vector<std::string>& ids) {
  const size_t shown = 10;
  std::string text;
  for (size_t k = 0; k < ids.size() && k < shown; ++k) text += (k == 0 ? "" : ", ") + ids[k];
  if (ids.size() > shown) text += " and " + std::to_string(ids.size() - shown) + " more";
  return text;
}

// The array tasks of jobs.sbatch that play `ids` (a task plays its line of
// jobs.txt, the line of match N being line N).
// Runs of consecutive ones are spelt as ranges ("3,9-12"): a new round is
// one range, however many matches it has.
std::string ArrayTasks(const std::vector<std::string>& ids) {
  std::string tasks;
  for (size_t k = 0; k < ids.size();) {
    const long long first = std::stoll(ids[k]);
    long long last = first;
    while (++k < ids.size() && std::stoll(ids[k]) == last + 1) ++last;
    tasks += (tasks.empty() ? "" : ",") + std::to_string(first) + (last > first ? "-" + std::to_string(last) : "");
  }
  return tasks;
}

int Collect(const TournamentOptions& o) {
  const t::OutDir out(o.Out);
  t::Plan plan = out.LoadPlan();
  const t::OutDirLock lock = TakeOver(out);
  RefuseChangedMatchFolder(plan);
  const auto results = LoadResultsSaying(out, plan, "its match counts as missing");
  std::error_code error;
  const bool planned = fs::exists(out.Root() / "jobs.txt", error);
  const size_t before = plan.Matches.size();
  if (const int32_t added = t::ExtendSchedule(plan, results); added > 0) {
    out.SavePlan(plan);
    if (planned) WriteJobs(plan, out);
    Say(RoundsPaired(plan, added, before) + (planned ? " in " + (out.Root() / "jobs.txt").string() : ""));
  }
  StopOnSignals();
  const auto jobs = static_cast<int32_t>(t::UsableCpus().size());
  const Ending ending = WriteEverything(plan, out, results, jobs, false, 0);
  if (ending.Interrupted) {
    Say("interrupted: run collect again to write the missing match pages");
    return InterruptedStatus;
  }
  const std::string again = planned ? "run the lines of " + (out.Root() / "jobs.txt").string() +
                                          " again (a line whose match has a result does nothing), then collect"
                                    : "run the tournament command again (it plays only what is missing)";
  if (ending.Missing > 0) {
    Say(std::to_string(ending.Missing) + " of " + std::to_string(plan.Matches.size()) +
        " matches have no result yet: " + again);
  }
  if (ending.Failed > 0) {
    Say(std::to_string(ending.Failed) + " matches failed (reasons in " + Report(out) + "): " + again);
  }
  std::vector<std::string> owed;  // missing or failed
  for (const t::MatchJob& job : plan.Matches) {
    if (const auto found = results.find(job.Id); found == results.end() || found->second.Failed) owed.push_back(job.Id);
  }
  if (!owed.empty()) {
    Say("to play: " + SomeIds(owed) +
        (planned ? "; on Slurm only those: sbatch --array=" + ArrayTasks(owed) + " " +
                       (out.Root() / "jobs.sbatch").string()
                 : ""));
  }
  return ending.Status();
}

int Play(const TournamentOptions& o) {
  const t::OutDir out(o.Out);
  const t::Plan plan = out.LoadPlan();
  for (const t::MatchJob& job : plan.Matches) {
    if (job.Id != o.MatchId) continue;
    RefuseChangedMatchFolder(plan);
    // Running jobs.txt again plays only what is missing.
    std::vector<std::string> unreadable;
    if (const auto done = out.LoadResult(plan, job, &unreadable); done && !done->Failed) return 0;
    WarnUnreadable(unreadable, "it is played again");
    // A job engine runs lines of jobs.txt side by side, usually a core's worth each.
    const t::MatchResult result = t::PlayMatch(plan, job, out, {FindRunner(), true, {}});
    out.WriteResult(result);
    if (result.Failed) Say("match " + job.Id + " failed: " + result.Reason);
    return result.Failed ? 1 : 0;
  }
  std::string why = "the plan in " + out.Root().string() + " has no match " + o.MatchId;
  if (t::RoundsPaired(plan) < t::RoundsInAll(plan.Settings)) {
    why += " (yet: its next round is paired by collect once round " + std::to_string(t::RoundsPaired(plan)) +
           " has all its results)";
  }
  throw t::TournamentError(why);
}

}  // namespace

int main(int argc, char** argv) {
  TournamentOptions options;
  const auto app = vfoot::MakeTournamentApp(options);
  if (const auto status = vfoot::options::Parse(*app, argc, argv)) return *status;
  for (const std::string& missing : {vfoot::Missing(options), vfoot::MissingLibrary(options)}) {
    if (!missing.empty()) return vfoot::options::ReportUsageError(*app, missing);
  }
  if (const auto status = vfoot::options::UseDefaultMatch(options.DefaultMatch, options.MatchDir, "vfoot-tournament")) {
    return *status;
  }
  std::signal(SIGPIPE, SIG_IGN);
  // A file size limit then fails the write (as a full disk does) instead of
  // ending the process.
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    switch (options.Mode) {
      case TournamentOptions::Command::Run: return Run(options);
      case TournamentOptions::Command::Plan: return Plan(options);
      case TournamentOptions::Command::Collect: return Collect(options);
      case TournamentOptions::Command::Play: return Play(options);
    }
  } catch (const t::TournamentError& e) {
    Say(e.what());
  }
  return 1;
}
