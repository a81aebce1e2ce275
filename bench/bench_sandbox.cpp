// What the agent sandbox costs: the whole two-half default match (our
// example team on both sides), played in-process and sandboxed, alternately
// in the same run. The goal: sandboxed at most 3 times the in-process time.
#include <benchmark/benchmark.h>

#include <chrono>

#include "match/match.h"
#include "options/program_path.h"
#include "sandbox/host_program.h"
#include "sandbox/seat_teams.h"

namespace vfoot {
namespace {

double PlaySeconds(bool sandboxed) {
  LoadOptions options;
  options.Seed = 17;
  auto match = LoadMatch(VFOOT_MATCH_DIR, options);
  sandbox::SeatOptions seat;
  seat.Sandboxed = sandboxed;
  seat.Sandbox.HostProgram = options::ProgramBeside(sandbox::HostProgramName);
  const auto start = std::chrono::steady_clock::now();
  // Seating counts: starting the hosts is part of what a sandboxed match costs.
  sandbox::SeatedTeams teams(VFOOT_MATCH_DIR, match->Model.Parameters.Count, seat);
  match->Agents = teams.Seats();
  while (match->World.State.Half < 3) MatchTick(*match);
  teams.Finish(match->Faults, match->World.Tick);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void SandboxedOverInProcess(benchmark::State& state) {
  const AgentCallScope agentCalls;
  double inProcess = 0, sandboxed = 0;
  for (auto _ : state) {
    inProcess += PlaySeconds(false);
    sandboxed += PlaySeconds(true);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["in_process_ms"] = inProcess / n * 1000;
  state.counters["sandboxed_ms"] = sandboxed / n * 1000;
  state.counters["ratio"] = sandboxed / inProcess;
  state.counters["goal_ratio_max"] = 3;
}
BENCHMARK(SandboxedOverInProcess)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace vfoot

BENCHMARK_MAIN();
