// StepWorld on a legal world from the input bytes, with arbitrary finite
// commands every step (see fuzz_world.h for the invariants it checks).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_world.h"
#include "tests/support/model_world.h"

using vfoot::GameObject;
using vfoot::PGameData;
using namespace vfoot::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const int32_t perTeam = in.ConsumeIntegralInRange<int32_t>(1, 5);
  // The ball plus two equal teams: a perTeam of 5 gives 11 bodies, with the ball at index 0.
  vfoot::testing::ModelWorld world(2 * perTeam + 1);
  vfoot::Face& face = world.Face;
  PGameData& g = world.Game;
  g.Team1Count = perTeam;
  ReadParameters(in, g);
  ReadBodies(in, world, face);

  vfoot::StepWorkspace workspace;
  workspace.Reserve(g.Count, g.MaxDepth);
  // Decided once, because it depends on the field's sizes and the radii, which are set before the
  // first step, and not on where the bodies are.
  const bool checkBounds = CheckBounds(g);
  const int32_t steps = in.ConsumeIntegralInRange<int32_t>(1, 64);
  for (int32_t step = 0; step < steps; ++step) {
    // Starts at 1 to leave the ball without commands. Once the input is used up no new commands
    // are written, but the remaining steps still run and are checked.
    for (int32_t i = 1; i < g.Count && in.remaining_bytes() > 0; ++i) {
      g.Objects[i].Accel = in.ConsumeFloatingPoint<double>();
      g.Objects[i].Omega = in.ConsumeFloatingPoint<double>();
    }
    const int result = vfoot::StepWorld(face, world, workspace, 0.05, 0);
    if (result < 0 || result > 2) std::abort();
    for (const GameObject& body : g.Objects) {
      if (!Finite(body)) std::abort();
      if (checkBounds && !Inside(g, body)) std::abort();
    }
  }
  return 0;
}
