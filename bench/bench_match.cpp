// MatchTick with agents that return fixed commands, for 1 v 1, 3 v 3 and
// 5 v 5 in the busy and the quiet scene; and a whole two-half default match
// (the default match folder, our example team on both sides).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "agents/agents.h"
#include "agents/library_agent.h"
#include "match/match.h"
#include "scenes.h"

namespace vfoot {
namespace {

void FixedCommands(void*, int32_t, double* turn, double* accel) {
  *turn = 0.05;
  *accel = 0.01;
}

template <void (*Build)(MatchModel&, World&)>
void TickScene(benchmark::State& state) {
  const int32_t perTeam = static_cast<int32_t>(state.range(0));
  testing::ModelWorld scene(2 * perTeam + 1);
  bench::SetDefaultParameters(scene.Model.Parameters, perTeam);
  Build(scene.Model, scene.World);
  scene.World.State.Half = 1;
  Match match(scene.Model, scene.World);
  AgentTable agents;
  agents.Teams[0].Entry = &FixedCommands;
  agents.Teams[1].Entry = &FixedCommands;
  InProcessTeams teams(agents);
  match.Agents = teams.Seats();
  const World start = match.World;
  const AgentCallScope agentCalls;  // kept open for a whole run, as the programs do

  int32_t sinceReset = 0;
  for (auto _ : state) {
    if (++sinceReset == 40) {  // keep the scene what it is meant to be
      Restore(match, start);
      sinceReset = 0;
    }
    benchmark::DoNotOptimize(MatchTick(match, bench::Dt));
  }
  state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
  // A tick is 0.05 s of match time.
  state.counters["x real time"] = benchmark::Counter(static_cast<double>(state.iterations()) * bench::Dt,
                                                     benchmark::Counter::kIsRate);
}

BENCHMARK(TickScene<bench::BuildBusy>)->Name("MatchTick/busy")->Arg(1)->Arg(3)->Arg(5);
BENCHMARK(TickScene<bench::BuildQuiet>)->Name("MatchTick/quiet")->Arg(1)->Arg(3)->Arg(5);

void WholeDefaultMatch(benchmark::State& state) {
  const AgentTable agents = LoadAgents(VFOOT_MATCH_DIR);
  const AgentCallScope agentCalls;
  int64_t ticks = 0;
  for (auto _ : state) {
    LoadOptions options;
    options.Seed = 17;
    auto match = LoadMatch(VFOOT_MATCH_DIR, options);
    InProcessTeams teams(agents);
    match->Agents = teams.Seats();
    while (match->World.State.Half < 3) {
      MatchTick(*match);
      ++ticks;
    }
  }
  state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
  state.counters["x real time"] =
      benchmark::Counter(static_cast<double>(ticks) * StepSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(WholeDefaultMatch)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vfoot

BENCHMARK_MAIN();
