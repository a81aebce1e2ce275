// Whole ticks on a legal match from the input bytes: agents whose commands,
// label writes, block scribbles and failures all come from the input, hand
// steering of a robot chosen by the input, stall limits and short halves.
// Besides the world invariants of fuzz_world.h, the scores must agree with
// the goals the ticks reported, and the clock with the ticks played.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "agents/library_agent.h"
#include "match/match.h"
#include "fuzz_world.h"
#include "tests/support/model_world.h"

using vfoot::GameObject;
using vfoot::Match;
using namespace vfoot::fuzz;

namespace {

FuzzedDataProvider* input = nullptr;

void InputAgent(void* block, int32_t number, double* turn, double* accel) {
  FuzzedDataProvider& in = *input;
  auto* bytes = static_cast<unsigned char*>(block);
  int16_t robots = 0;
  std::memcpy(&robots, bytes + 8, 2);  // every agent gets a freshly filled header
  const std::size_t size = 90 + 53 * (static_cast<std::size_t>(robots) + 1);
  switch (in.ConsumeIntegralInRange<int>(0, 7)) {
    case 0:
      throw std::runtime_error("agent failure");
    case 1:
      bytes[in.ConsumeIntegralInRange<std::size_t>(0, size - 1)] = in.ConsumeIntegral<uint8_t>();
      break;
    case 2:
      std::memcpy(bytes + 90 + 53 * number + 48, "Fuzz!", 5);
      break;
    default:
      break;
  }
  *turn = in.ConsumeFloatingPoint<double>();
  *accel = in.ConsumeFloatingPoint<double>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  input = &in;
  const int32_t perTeam = in.ConsumeIntegralInRange<int32_t>(1, 5);
  vfoot::testing::ModelWorld scene(2 * perTeam + 1);
  vfoot::MatchParameters& parameters = scene.Model.Parameters;
  parameters.Team1Count = perTeam;
  ReadParameters(in, parameters);
  ReadBodies(in, scene.Model, scene.World);
  parameters.StallLimit = in.ConsumeIntegralInRange<int32_t>(-1, 3);
  parameters.HalfDuration = in.ConsumeIntegralInRange<int32_t>(0, 2);
  vfoot::PlaceKickoff(scene.Model, scene.World);
  scene.World.State.Half = 1;
  Match match(scene.Model, scene.World);
  const vfoot::MatchParameters& g = match.Model.Parameters;

  vfoot::AgentTable agents;
  agents.Teams[0].Entry = &InputAgent;
  agents.Teams[1].Entry = in.ConsumeBool() ? &InputAgent : nullptr;
  vfoot::InProcessTeams teams(agents);
  match.Agents = teams.Seats();
  match.Hand.HandNumber = in.ConsumeIntegralInRange<int32_t>(-1, g.Count);
  match.Hand.MouseX = Between(in, -50, 2 * g.HalfLength + 50);
  match.Hand.MouseY = Between(in, -50, g.Width + 50);

  const bool checkBounds = CheckBounds(g, match.World);
  int32_t right = 0, left = 0;
  double clock = 0;
  const int32_t ticks = in.ConsumeIntegralInRange<int32_t>(1, 80);
  for (int32_t tick = 0; tick < ticks; ++tick) {
    const int16_t half = match.World.State.Half;
    const int32_t result = vfoot::MatchTick(match);
    if (result < 0 || result > 2) std::abort();
    right += result == 1;
    left += result == 2;
    clock += vfoot::StepSeconds;
    if (g.HalfDuration != 0 && clock > g.HalfDuration && half < 3) clock = 0;
    if (match.World.State.Clock != clock) std::abort();
    if (match.World.State.GoalsRight != right || match.World.State.GoalsLeft != left) std::abort();
    for (const GameObject& body : match.World.Bodies) {
      if (!Finite(body)) std::abort();
      if (checkBounds && !Inside(g, body)) std::abort();
      if (body.Label[5] != '\0') std::abort();
    }
  }
  return 0;
}
