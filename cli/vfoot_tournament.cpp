// vfoot-tournament: a round robin of agent libraries, played in runner
// processes on all cores, or planned as command lines for other engines.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <unistd.h>

#include "cli/tournament_options.h"
#include "cli/tournament_pages.h"
#include "options/command_line.h"
#include "options/program_path.h"
#include "tournament/cores.h"
#include "tournament/entrants.h"
#include "tournament/job_list.h"
#include "tournament/library_probe.h"
#include "tournament/out_dir.h"
#include "tournament/play_match.h"
#include "tournament/run_matches.h"

namespace {

namespace fs = std::filesystem;
namespace t = vfoot::tournament;
using vfoot::TournamentOptions;

void Say(const std::string& text) { std::fprintf(stderr, "vfoot-tournament: %s\n", text.c_str()); }

// Every entrant is looked at before the first match: a library that does not
// load or plays neither side ends the tournament here, naming it.
std::vector<t::Entrant> CheckEntrants(const TournamentOptions& o) {
  std::vector<t::Entrant> entrants;
  for (const std::string& argument : o.Entrants) entrants.push_back(t::ParseEntrant(argument));
  t::RefuseDuplicateNames(entrants);
  const std::string host = vfoot::options::ProgramBeside("vfoot-agent-host").string();
  for (t::Entrant& e : entrants) {
    if (!fs::is_regular_file(e.Library)) throw t::TournamentError("entrant " + e.Name + ": no file " + e.Library);
    const t::LibraryProbe probe = t::ProbeLibrary(e.Library, host);
    if (!probe.Loadable) {
      throw t::TournamentError("entrant " + e.Name + ": " + e.Library + " is not a loadable library: " + probe.Error);
    }
    if (!probe.Team1 && !probe.Team2) {
      throw t::TournamentError("entrant " + e.Name + ": " + e.Library +
                               " exports neither Team1_Agent nor Team2_Agent");
    }
    e.Team1 = probe.Team1;
    e.Team2 = probe.Team2;
    if (!e.Team1 || !e.Team2) {
      Say("entrant " + e.Name + " exports only " + (e.Team1 ? "Team1_Agent" : "Team2_Agent") +
          ": it plays only as team " + (e.Team1 ? "1" : "2"));
    }
    e.Sha256 = t::Sha256OfFile(e.Library);
  }
  return entrants;
}

t::Plan MakePlan(const TournamentOptions& o) {
  std::error_code error;
  const fs::path dir = fs::absolute(o.MatchDir, error).lexically_normal();
  if (!fs::is_directory(dir)) throw t::TournamentError("no match folder " + o.MatchDir);
  t::Settings settings;
  settings.MatchDir = dir.string();
  settings.SeedsPerPair = o.Seeds;
  settings.MasterSeed = o.MasterSeed;
  settings.Ticks = o.Ticks;
  settings.InProcess = o.InProcess;
  settings.CallLimitMs = o.CallLimitMs;
  t::Plan plan = t::MakePlan(CheckEntrants(o), settings);
  if (plan.Matches.empty()) throw t::TournamentError("no two entrants can play each other (sides missing)");
  return plan;
}

void PrintStandings(const t::Plan& plan, const t::OutDir& out) {
  // The report links the match pages, so they come first.
  vfoot::cli::WriteTournamentPages(plan, out, static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency())));
  const t::Standings standings = t::WriteStandings(plan, out);
  std::fputs(t::StandingsTable(standings).c_str(), stdout);
  std::fflush(stdout);
  if (standings.Played + standings.Failed < standings.Scheduled) {
    Say(std::to_string(standings.Scheduled - standings.Played - standings.Failed) + " of " +
        std::to_string(standings.Scheduled) + " matches have no result yet");
  }
  if (standings.Failed > 0) {
    Say(std::to_string(standings.Failed) + " matches failed (reasons in " + (out.Root() / "report.html").string() +
        "); they are played again on the next run");
  }
}

std::string FindRunner() {
  const std::string program = vfoot::options::ProgramBeside("vfoot-match").string();
  if (::access(program.c_str(), X_OK) != 0) throw t::TournamentError("no runner " + program + " beside this program");
  return program;
}

void OnStopSignal(int) { t::RequestStop(); }

int Run(const TournamentOptions& o) {
  const t::Plan plan = MakePlan(o);
  const std::vector<int32_t> cpus = t::UsableCpus();
  const auto cores = static_cast<int32_t>(cpus.size());
  const int32_t jobs = o.Jobs > 0 ? o.Jobs : cores;
  const bool crowded = t::ManyMatchesPerCore(jobs, cores);
  const t::RunnerCall runner{FindRunner(), crowded, crowded ? cpus : std::vector<int32_t>{}};
  const t::OutDir out(o.Out);
  out.Start(plan);
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  const t::RunSummary summary = t::PlayMissing(plan, out, runner, jobs, ::isatty(2));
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
  PrintStandings(plan, out);
  if (summary.Interrupted) {
    Say("interrupted: run the same command again to play the rest");
    return 130;
  }
  return summary.Failed > 0 ? 1 : 0;
}

int Plan(const TournamentOptions& o) {
  const t::Plan plan = MakePlan(o);
  const t::OutDir out(o.Out);
  out.Start(plan);
  t::WriteFileAtomically(out.Root() / "jobs.txt", t::JobsText(plan, out, vfoot::options::ProgramBeside("vfoot-tournament").string()));
  t::WriteFileAtomically(out.Root() / "jobs.sbatch", t::SbatchScript(plan, out));
  Say(std::to_string(plan.Matches.size()) + " matches in " + (out.Root() / "jobs.txt").string() +
      "; afterwards: vfoot-tournament collect " + out.Root().string());
  return 0;
}

int Collect(const TournamentOptions& o) {
  const t::OutDir out(o.Out);
  PrintStandings(out.LoadPlan(), out);
  return 0;
}

int Play(const TournamentOptions& o) {
  const t::OutDir out(o.Out);
  const t::Plan plan = out.LoadPlan();
  for (const t::MatchJob& job : plan.Matches) {
    if (job.Id != o.MatchId) continue;
    // Running jobs.txt again plays only what is missing.
    if (const auto done = out.LoadResult(plan, job); done && !done->Failed) return 0;
    // A job engine runs lines of jobs.txt side by side, usually a core's worth each.
    const t::MatchResult result = t::PlayMatch(plan, job, out, {FindRunner(), true, {}});
    out.WriteResult(result);
    if (result.Failed) Say("match " + job.Id + " failed: " + result.Reason);
    return result.Failed ? 1 : 0;
  }
  throw t::TournamentError("the plan in " + out.Root().string() + " has no match " + o.MatchId);
}

}  // namespace

int main(int argc, char** argv) {
  TournamentOptions options;
  const auto app = vfoot::MakeTournamentApp(options);
  if (const auto status = vfoot::options::Parse(*app, argc, argv)) return *status;
  if (const std::string missing = vfoot::Missing(options); !missing.empty()) {
    std::fprintf(stderr, "vfoot-tournament: %s\n%s", missing.c_str(), app->help().c_str());
    return vfoot::options::UsageStatus;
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
