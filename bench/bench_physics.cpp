// StepWorld alone, for 1 v 1, 3 v 3 and 5 v 5, in the busy and the quiet
// scene.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "sim/motion.h"
#include "tests/support/model_world.h"
#include "scenes.h"

namespace vfoot {
namespace {

using bench::BuildBusy;
using bench::BuildQuiet;
using bench::Dt;
using bench::SetDefaultParameters;

template <void (*Build)(MatchModel&, World&)>
void StepScene(benchmark::State& state) {
  const int32_t perTeam = static_cast<int32_t>(state.range(0));
  testing::ModelWorld scene(2 * perTeam + 1);
  MatchModel& model = scene.Model;
  World& world = scene.World;
  SetDefaultParameters(model.Parameters, perTeam);
  Build(model, world);
  StepWorkspace workspace;
  workspace.Reserve(model.Parameters.Count, model.Parameters.MaxDepth);
  const std::vector<GameObject> start = world.Bodies;

  // The scene is put back every 40 steps (2 s of play) so that it stays what
  // it is meant to be; the copy allocates nothing.
  int32_t sinceReset = 0;
  for (auto _ : state) {
    if (++sinceReset == 40) {
      std::copy(start.begin(), start.end(), world.Bodies.begin());
      sinceReset = 0;
    }
    benchmark::DoNotOptimize(StepWorld(model, world, workspace, Dt, 0));
  }
  state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}

BENCHMARK(StepScene<BuildBusy>)->Name("StepWorld/busy")->Arg(1)->Arg(3)->Arg(5);
BENCHMARK(StepScene<BuildQuiet>)->Name("StepWorld/quiet")->Arg(1)->Arg(3)->Arg(5);

}  // namespace
}  // namespace vfoot

BENCHMARK_MAIN();
