// vfoot-match: plays a match without a window, exactly as the window would
// (same loading, same agents, same 0.05 s ticks), as fast as it can.
#include <chrono>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "agents/agent_problems.h"
#include "agents/agents.h"
#include "cli/agent_seating.h"
#include "options/command_line.h"
#include "options/match_folder.h"
#include "output/output_file.h"
#include "cli/runner_options.h"
#include "cli/hand_target.h"
#include "cli/interruption.h"
#include "cli/runner_report.h"
#include "cli/runner_png.h"
#include "cli/runner_recording.h"
#include "options/time_seed.h"
#include "config/config_error.h"
#include "config/find_file.h"
#include "config/match_file_names.h"
#include "match/match.h"
#include "cli/python_module.h"
#include "sandbox/in_process_output.h"
#include "sim/state_hash.h"

namespace {

using vfoot::Match;

struct Goal {
  int64_t Tick;
  int16_t Half;
  double Clock;
  int32_t Result;
  int32_t GoalsRight, GoalsLeft;
};

struct Outcome {
  std::vector<Goal> Goals;
  int64_t Ticks = 0;
  double WallSeconds = 0;
  uint64_t BlockHash = 0;
  uint64_t StateHash = 0;
  bool StoppedAtFinalWhistle = false;  // the match ended before --ticks ran out
  bool Interrupted = false;            // Ctrl-C or SIGTERM stopped it after Ticks
};

std::string Hex(uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

void PrintText(std::FILE* out, const Outcome& outcome, const Match& match, const vfoot::RunnerOptions& options,
               const vfoot::AgentTable& agents) {
  const bool hash = options.Hash;
  std::fprintf(out, "seed %d\n", match.SeedUsed);
  vfoot::cli::PrintTeamAgents(out, agents, vfoot::cli::RecordedSources(options));
  for (const Goal& g : outcome.Goals) {
    const auto whole = static_cast<long long>(g.Clock);
    std::fprintf(out, "goal  half %d  %lld:%02lld  %s goal  %s\n", g.Half, whole / 60, whole % 60,
                 g.Result == 1 ? "right" : "left",
                 vfoot::cli::GoalScorer(g.Result, g.GoalsRight, g.GoalsLeft).c_str());
  }
  if (outcome.StoppedAtFinalWhistle) {
    std::fprintf(out, "%s\n", vfoot::cli::FinalWhistleLine(outcome.Ticks, *options.Ticks).c_str());
  }
  if (outcome.Interrupted) {
    std::fprintf(out, "interrupted at tick %lld, score %d:%d\n", static_cast<long long>(match.World.Tick),
                 match.World.State.GoalsRight, match.World.State.GoalsLeft);
  } else {
    std::fprintf(out, "final score %d:%d\n", match.World.State.GoalsRight, match.World.State.GoalsLeft);
  }
  if (hash) {
    std::fprintf(out, "snapshot hash %s\n", Hex(outcome.BlockHash).c_str());
    std::fprintf(out, "state hash %s\n", Hex(outcome.StateHash).c_str());
  }
}

void PrintJson(std::FILE* out, const Outcome& outcome, const Match& match, bool hash,
               const nlohmann::ordered_json& teams, bool weak) {
  nlohmann::ordered_json j;
  j["score"] = {{"right", match.World.State.GoalsRight},
                {"left", match.World.State.GoalsLeft},
                {"text", std::to_string(match.World.State.GoalsRight) + ":" + std::to_string(match.World.State.GoalsLeft)}};
  j["goals"] = nlohmann::ordered_json::array();
  for (const Goal& g : outcome.Goals) {
    j["goals"].push_back({{"tick", g.Tick},
                          {"half", g.Half},
                          {"clock", g.Clock},
                          {"goal", g.Result == 1 ? "right" : "left"},
                          {"right", g.GoalsRight},
                          {"left", g.GoalsLeft}});
  }
  j["teams"] = teams;
  j["ticks"] = outcome.Ticks;
  j["half"] = match.World.State.Half;
  j["seed"] = match.SeedUsed;
  if (outcome.Interrupted) j["interrupted"] = true;
  if (hash) {
    j["snapshot_hash"] = Hex(outcome.BlockHash);
    j["state_hash"] = Hex(outcome.StateHash);
  }
  j["wall_seconds"] = outcome.WallSeconds;
  if (weak) j["sandbox"] = "weak";
  // Every text from an agent is escaped before it gets here; a file name
  // given that is no UTF-8 must still not end the runner.
  std::fprintf(out, "%s\n", j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
}

Outcome Play(Match& match, const vfoot::RunnerOptions& options, vfoot::record::Recorder* recorder) {
  Outcome outcome;
  uint64_t hash = vfoot::HashBytes(vfoot::HashStart, match.Snapshot.Data(), match.Snapshot.Size());
  const auto start = std::chrono::steady_clock::now();
  // The final whistle ends the match even when --ticks asks for more.
  while (match.World.State.Half < 3 && (!options.Ticks || outcome.Ticks < *options.Ticks)) {
    if (vfoot::cli::Interrupted()) {
      outcome.Interrupted = true;
      break;
    }
    // A goal belongs to the half and clock of the tick that scored it, even
    // when that tick also ends the half.
    const int16_t half = match.World.State.Half;
    const double clock = match.World.State.Clock + vfoot::StepSeconds;
    const int32_t result = vfoot::MatchTick(match);
    ++outcome.Ticks;
    if (recorder) recorder->Tick(match);
    if (options.Hash) hash = vfoot::HashBytes(hash, match.Snapshot.Data(), match.Snapshot.Size());
    // Counted from the match's kickoff, also when it was played on from a recording.
    if (result != 0) {
      outcome.Goals.push_back({match.World.Tick, half, clock, result, match.World.State.GoalsRight, match.World.State.GoalsLeft});
    }
  }
  outcome.WallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  outcome.BlockHash = hash;
  outcome.StateHash = vfoot::StateHash(match.World);
  outcome.StoppedAtFinalWhistle = !outcome.Interrupted && options.Ticks && outcome.Ticks < *options.Ticks;
  return outcome;
}

}  // namespace

int main(int argc, char** argv) {
  // In-process the runner embeds Python for the teams that are Python
  // agents, through a module loaded only then.
  vfoot::sandbox::SetInProcessPython(&vfoot::cli::LoadPythonAgentThroughModule);
  vfoot::RunnerOptions options;
  const auto app = vfoot::MakeRunnerApp(options);
  if (const auto status = vfoot::options::Parse(*app, argc, argv)) return *status;
  if (const auto status = vfoot::options::UseDefaultMatch(options.DefaultMatch, options.Dir, "vfoot-match")) {
    return *status;
  }
  // Every message names the folder and the files by their absolute paths.
  options.Dir = vfoot::options::AbsoluteFolder(options.Dir);
  for (std::string* file : {&options.From, &options.Record, &options.Png}) {
    if (!file->empty()) *file = vfoot::FullPath(*file).string();
  }
  // Before any work: an output that cannot be written costs no match then.
  if (const auto refusal =
          vfoot::output::CannotWriteAny({{"the recording", options.Record}, {"the picture", options.Png}})) {
    std::fprintf(stderr, "vfoot-match: %s\n", refusal->c_str());
    return 1;
  }

  std::unique_ptr<Match> match;
  vfoot::cli::RecordingSide recording;
  try {
    vfoot::LoadOptions load;
    load.Seed = options.Seed;
    // Every run of this program is a fresh process: a seed from the time
    // since it started would be the same every run.
    load.SeedForZero = vfoot::options::TimeDerivedSeed();
    match = options.From.empty() ? vfoot::LoadMatch(options.Dir, load) : vfoot::cli::LoadPlayOn(options, recording);
  } catch (const vfoot::ConfigError& e) {
    vfoot::ReportConfigError(e);
    return 1;
  } catch (const vfoot::record::RecordError& e) {
    std::fprintf(stderr, "vfoot-match: %s\n", e.what());
    return 1;
  }
  if (match->Model.Parameters.HalfDuration == 0 && !options.Ticks) {
    std::fprintf(stderr, "vfoot-match: the half length in %s/%s is 0, so the match never ends: give --ticks N\n",
                 options.Dir.c_str(), vfoot::RulesFileName);
    return vfoot::options::UsageStatus;
  }

  if (options.HandNumber) {
    if (const auto problem = vfoot::cli::HandNumberProblem(*options.HandNumber, *match)) {
      return vfoot::options::ReportUsageError(*app, *problem);
    }
  }

  // Found out after the match, a picture that cannot be drawn would cost its result.
  std::unique_ptr<vfoot::cli::RunnerPicture> picture;
  if (!options.Png.empty()) {
    picture = std::make_unique<vfoot::cli::RunnerPicture>(options, match->Model);
    if (!picture->Ready()) return 1;
  }

  // In-process the agents print to this process's standard output: set
  // apart before their libraries load, for as long as the process lives.
  std::FILE* out = stdout;
  std::unique_ptr<vfoot::sandbox::InProcessOutput> outputAside;
  if (options.InProcess) {
    std::string problem;
    outputAside = std::make_unique<vfoot::sandbox::InProcessOutput>(vfoot::cli::InProcessLog(options), problem);
    if (!problem.empty()) {
      std::fprintf(stderr, "vfoot-match: %s; what the agents print goes to standard error\n", problem.c_str());
    }
    out = outputAside->Stream();
  }

  std::unique_ptr<vfoot::sandbox::SeatedTeams> teams;
  try {
    teams = std::make_unique<vfoot::sandbox::SeatedTeams>(options.Dir, match->Model.Parameters.Count,
                                                          vfoot::cli::SeatOptionsFrom(options));
  } catch (const std::runtime_error& e) {
    std::fprintf(stderr, "vfoot-match: %s\n", e.what());
    return 1;
  }
  const vfoot::AgentTable& agents = teams->Table();
  for (const std::string& problem : teams->LogProblems()) std::fprintf(stderr, "vfoot-match: %s\n", problem.c_str());
  vfoot::ReportAgentProblems(stderr, "vfoot-match", agents);
  match->Agents = teams->Seats();
  // Agent fault containment stays installed for the whole match instead of
  // being set up anew on every tick.
  const vfoot::AgentCallScope agentCalls;
  if (options.HandNumber) {
    vfoot::cli::AimHand(*match, *options.HandNumber, *options.TargetX, *options.TargetY);
  } else {
    match->Hand.HandNumber = -1;
  }

  if (!vfoot::cli::StartRecordingSide(options, agents, {teams->LibrarySha256(1), teams->LibrarySha256(2)}, recording,
                                      *match)) {
    return 1;
  }

  // From the first tick on, Ctrl-C ends the match where it is, with all
  // that was played printed and recorded.
  vfoot::cli::StopOnInterrupt();
  const Outcome outcome = Play(*match, options, recording.Writer.get());
  // The result is printed once no agent runs any more.
  teams->Finish(match->Faults, match->World.Tick);
  const auto reports = vfoot::cli::TeamReports(*teams, *match);
  // A recording or picture that fails costs no result: it is printed first.
  const bool recorded = vfoot::cli::CloseRecording(recording, *match);
  if (options.Json) {
    PrintJson(out, outcome, *match, options.Hash, vfoot::cli::TeamsJson(reports, vfoot::cli::RecordedSources(options)), teams->Weak());
  } else {
    PrintText(out, outcome, *match, options, agents);
    for (const auto& report : reports) {
      if (const std::string line = vfoot::sandbox::FaultLine(report); !line.empty()) {
        std::fprintf(out, "%s\n", line.c_str());
      }
    }
  }
  // In-process the libraries unload as the process ends, and one that
  // crashes then ends it before stdio would flush: the result, and what the
  // agents printed, are out before.
  std::fflush(nullptr);
  const bool drawn = !picture || picture->Write(match->World);
  if (outcome.Interrupted) return vfoot::cli::InterruptedStatus;
  if (!recorded || !drawn) return 1;
  return 0;
}
