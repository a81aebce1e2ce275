// What the agent sandbox costs: the whole two-half default match (our
// example team on both sides), played in-process and sandboxed, alternately
// in the same run, in wall time and in processor time (the runner's and
// both hosts'). Goals: sandboxed at most 1.3 times the in-process wall time
// and 1.5 times its processor time.
//
// Two ways to play: a lone match (hosts busy-wait for the runner, each side
// on a processor of its own), and a match as a crowded tournament plays it
// (runner and hosts held to one processor, sleeping waits: --sandbox-spin 0),
// against an in-process match held to one processor too.
//
// And what starting one team's host costs, from reading the library into
// its sealed copy to the host loaded and locked down: its control group,
// bubblewrap's namespaces and root, the host's start and the library's
// loading, and then ending it and removing the group. Goal: under 20 ms.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <time.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "match/match.h"
#include "options/program_path.h"
#include "sandbox/host_program.h"
#include "sandbox/namespaces.h"
#include "sandbox/sandboxed_agent.h"
#include "sandbox/seat_teams.h"

namespace vfoot {
namespace {

struct Cost {
  double Wall = 0, Cpu = 0;
  double SeatWall = 0;  // of it, seating the teams (starting and loading the hosts)
  Cost& operator+=(const Cost& c) {
    Wall += c.Wall, Cpu += c.Cpu, SeatWall += c.SeatWall;
    return *this;
  }
};

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

Cost Play(bool sandboxed, int64_t spinMicroseconds) {
  LoadOptions options;
  options.Seed = 17;
  auto match = LoadMatch(VFOOT_MATCH_DIR, options);
  sandbox::SeatOptions seat;
  seat.Sandboxed = sandboxed;
  seat.Sandbox.HostProgram = options::ProgramBeside(sandbox::HostProgramName);
  seat.Sandbox.SpinMicroseconds = spinMicroseconds;
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = ProcessCpuSeconds();
  // Seating counts: starting the hosts is part of what a sandboxed match costs.
  sandbox::SeatedTeams teams(VFOOT_MATCH_DIR, match->Model.Parameters.Count, seat);
  match->Agents = teams.Seats();
  const double seated = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  while (match->World.State.Half < 3) MatchTick(*match);
  teams.Finish(match->Faults, match->World.Tick);
  Cost cost;
  cost.SeatWall = seated;
  cost.Wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  cost.Cpu = ProcessCpuSeconds() - cpuStart;
  for (int team = 1; team <= 2; ++team) cost.Cpu += teams.Report(team, 0, match->Faults[team - 1]).CpuSeconds;
  return cost;
}

// Holds this process (and the hosts it starts) to its first processor for
// as long as it lives.
class OneProcessor {
 public:
  OneProcessor() {
    sched_getaffinity(0, sizeof all_, &all_);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (CPU_ISSET(cpu, &all_)) {
        CPU_SET(cpu, &one);
        break;
      }
    }
    sched_setaffinity(0, sizeof one, &one);
  }
  ~OneProcessor() { sched_setaffinity(0, sizeof all_, &all_); }

 private:
  cpu_set_t all_{};
};

void Report(benchmark::State& state, const Cost& inProcess, const Cost& sandboxed) {
  const auto n = static_cast<double>(state.iterations());
  state.counters["in_process_ms"] = inProcess.Wall / n * 1000;
  state.counters["sandboxed_ms"] = sandboxed.Wall / n * 1000;
  state.counters["wall_ratio"] = sandboxed.Wall / inProcess.Wall;
  // The ticks alone, without seating the teams: what the channel costs.
  state.counters["seat_ms"] = sandboxed.SeatWall / n * 1000;
  state.counters["play_wall_ratio"] = (sandboxed.Wall - sandboxed.SeatWall) / (inProcess.Wall - inProcess.SeatWall);
  state.counters["cpu_ratio"] = sandboxed.Cpu / inProcess.Cpu;
  state.counters["goal_wall_max"] = 1.3;
  state.counters["goal_cpu_max"] = 1.5;
}

void SandboxedOverInProcess(benchmark::State& state) {
  const AgentCallScope agentCalls;
  Cost inProcess, sandboxed;
  for (auto _ : state) {
    inProcess += Play(false, 200);
    sandboxed += Play(true, 200);
  }
  Report(state, inProcess, sandboxed);
}
BENCHMARK(SandboxedOverInProcess)->Unit(benchmark::kMillisecond)->Iterations(5);

void SandboxedOverInProcessOnOneProcessor(benchmark::State& state) {
  const AgentCallScope agentCalls;
  const OneProcessor held;
  Cost inProcess, sandboxed;
  for (auto _ : state) {
    inProcess += Play(false, 0);
    sandboxed += Play(true, 0);
  }
  Report(state, inProcess, sandboxed);
}
BENCHMARK(SandboxedOverInProcessOnOneProcessor)->Unit(benchmark::kMillisecond)->Iterations(5);

void HostStart(benchmark::State& state) {
  auto match = LoadMatch(VFOOT_MATCH_DIR, LoadOptions{});
  sandbox::SandboxSettings settings;
  settings.HostProgram = options::ProgramBeside(sandbox::HostProgramName);
  settings.Sandbox = sandbox::ChooseSandbox(false);
  const std::filesystem::path library = std::filesystem::path(VFOOT_MATCH_DIR) / "Team1.dll";
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    {
      sandbox::SandboxedAgent agent(settings, library, 1, match->Model.Parameters.Count);
      agent.BeginStart();
      std::string problem;
      if (!agent.FinishStart(problem)) state.SkipWithError(problem.c_str());
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
  }
  state.counters["start_ms"] = seconds / static_cast<double>(state.iterations()) * 1000;
  state.counters["goal_start_ms_max"] = 20;
}
BENCHMARK(HostStart)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
}  // namespace vfoot

BENCHMARK_MAIN();
