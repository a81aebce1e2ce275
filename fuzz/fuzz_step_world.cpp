// StepWorld on a legal world from the input bytes, with arbitrary finite
// commands every step (see fuzz_world.h for the invariants it checks).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_world.h"
#include "tests/support/model_world.h"

using vfoot::GameObject;
using vfoot::MatchParameters;
using namespace vfoot::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const int32_t perTeam = in.ConsumeIntegralInRange<int32_t>(1, 5);
  // Between 3 and 11 bodies: body 0 and two teams of 1 to 5.
  vfoot::testing::ModelWorld scene(2 * perTeam + 1);
  vfoot::MatchModel& model = scene.Model;
  vfoot::World& world = scene.World;
  MatchParameters& g = model.Parameters;
  g.Team1Count = perTeam;
  ReadParameters(in, g);
  ReadBodies(in, model, world);

  vfoot::StepWorkspace workspace;
  workspace.Reserve(g.Count, g.MaxDepth);
  // Decided once on the starting world, before a step has moved anything; finiteness is checked
  // either way.
  const bool checkBounds = CheckBounds(g, world);
  const int32_t steps = in.ConsumeIntegralInRange<int32_t>(1, 64);
  for (int32_t step = 0; step < steps; ++step) {
    // Starts at 1 because body 0 gets no commands. When the input runs out nothing more is
    // written, but the remaining steps still run on what the bodies hold.
    for (int32_t i = 1; i < g.Count && in.remaining_bytes() > 0; ++i) {
      world.Bodies[i].Accel = in.ConsumeFloatingPoint<double>();
      world.Bodies[i].Omega = in.ConsumeFloatingPoint<double>();
    }
    const int result = vfoot::StepWorld(model, world, workspace, 0.05, 0);
    // 0 is no goal, 1 and 2 a goal for the right and the left, as fuzz_match_tick.cpp counts them.
    if (result < 0 || result > 2) std::abort();
    for (const GameObject& body : world.Bodies) {
      if (!Finite(body)) std::abort();
      if (checkBounds && !Inside(g, body)) std::abort();
    }
  }
  return 0;
}
