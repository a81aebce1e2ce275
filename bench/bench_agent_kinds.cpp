// What an agent's form costs: the whole two-half default match against the
// example library, with a team that does nothing as a library, as a Python
// agent and as a program speaking the agent protocol, in the same run.
// Goals, sandboxed (the default): the Python team adds at most 1 s to the
// match, the program at most 2 s. The per-call overhead is the added time
// over the calls (a Python act per robot; a program's request per step).
// In-process the same, for what the sandbox adds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "match/match.h"
#include "options/program_path.h"
#include "pyagent/python_agent.h"
#include "sandbox/host_program.h"
#include "sandbox/seat_teams.h"

namespace vfoot {
namespace {

struct Played {
  double Seconds = 0;
  int64_t Ticks = 0;
  int64_t Faults = 0;
};

Played Play(const std::string& team1, bool sandboxed) {
  LoadOptions options;
  options.Seed = 17;
  auto match = LoadMatch(VFOOT_MATCH_DIR, options);
  sandbox::SeatOptions seat;
  seat.Sandboxed = sandboxed;
  seat.Given[0] = team1;
  seat.Sandbox.HostProgram = options::ProgramBeside(sandbox::HostProgramName);
  const auto start = std::chrono::steady_clock::now();
  // Seating counts: starting a host, an interpreter or a program is part of
  // what a match with that agent costs.
  sandbox::SeatedTeams teams(VFOOT_MATCH_DIR, match->Model.Parameters.Count, seat);
  match->Agents = teams.Seats();
  while (match->World.State.Half < 3) MatchTick(*match);
  teams.Finish(match->Faults, match->World.Tick);
  Played played;
  played.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  played.Ticks = match->World.Tick;
  played.Faults = match->Faults[0].Total();
  return played;
}

std::string DoNothingPython() {
  static const std::filesystem::path file = [] {
    const auto path = std::filesystem::temp_directory_path() / ("vfoot-bench-" + std::to_string(getpid()) + ".py");
    std::ofstream(path) << "def act(view, robot):\n    return 0.0, 0.0\n";
    return path;
  }();
  return file.string();
}

void Measure(benchmark::State& state, bool sandboxed) {
  double library = 0, python = 0, program = 0;
  int64_t ticks = 0, faults = 0;
  for (auto _ : state) {
    const Played a = Play(VFOOT_DO_NOTHING_LIBRARY, sandboxed);
    const Played b = Play(DoNothingPython(), sandboxed);
    const Played c = Play(VFOOT_DO_NOTHING_PROGRAM, sandboxed);
    library += a.Seconds, python += b.Seconds, program += c.Seconds;
    ticks = a.Ticks;
    faults += a.Faults + b.Faults + c.Faults;
  }
  const auto n = static_cast<double>(state.iterations());
  const double calls = static_cast<double>(ticks) * 5;  // a team's robots in the default match
  state.counters["library_s"] = library / n;
  state.counters["python_s"] = python / n;
  state.counters["program_s"] = program / n;
  state.counters["python_added_s"] = (python - library) / n;
  state.counters["program_added_s"] = (program - library) / n;
  state.counters["python_per_call_us"] = (python - library) / n / calls * 1e6;
  state.counters["program_per_request_us"] = (program - library) / n / static_cast<double>(ticks) * 1e6;
  state.counters["goal_python_added_max_s"] = 1;
  state.counters["goal_program_added_max_s"] = 2;
  state.counters["faults"] = static_cast<double>(faults);  // 0: every call answered
}

void DoNothingTeamsSandboxed(benchmark::State& state) { Measure(state, true); }
BENCHMARK(DoNothingTeamsSandboxed)->Unit(benchmark::kMillisecond)->Iterations(3);

void DoNothingTeamsInProcess(benchmark::State& state) {
  const AgentCallScope agentCalls;
  Measure(state, false);
}
BENCHMARK(DoNothingTeamsInProcess)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vfoot

int main(int argc, char** argv) {
  vfoot::sandbox::SetInProcessPython(&vfoot::pyagent::LoadPythonAgent);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::filesystem::remove(vfoot::DoNothingPython());
  return 0;
}
