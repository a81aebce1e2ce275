// A small world published in a snapshot block, whose bytes the input then
// overwrites as an agent may: header and records alike. Every accessor, hand
// steering and the hand steering of the agent phase are called with indices
// from the input over the whole 16-bit range. AddressSanitizer reports any
// read outside the block; a label address outside the block aborts.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "agents/agents.h"
#include "protocol/snapshot.h"
#include "sim/model.h"
#include "sim/records.h"

namespace {

using vfoot::WorldSnapshot;

void FillWorld(vfoot::MatchParameters& game, vfoot::World& world, FuzzedDataProvider& input) {
  game.HalfLength = 350;
  game.Width = 400;
  game.GoalWidth = 100;
  game.MaxRobotSpeed = 4;
  game.MaxAccel = 4;
  game.MaxOmega = 2;
  for (vfoot::GameObject& body : world.Bodies) {
    body.X = input.ConsumeFloatingPointInRange(-350.0, 350.0);
    body.Y = input.ConsumeFloatingPointInRange(0.0, 400.0);
    body.Vx = input.ConsumeFloatingPointInRange(-10.0, 10.0);
    body.Vy = input.ConsumeBool() ? vfoot::RestMarker : input.ConsumeFloatingPointInRange(-10.0, 10.0);
    body.Mass = 10;
    body.Radius = 7;
  }
}

void ReadEverything(WorldSnapshot& block, int16_t i, double tx, double ty) {
  volatile double sink = 0;
  sink = sink + vfoot::SnapshotVersion(block) + vfoot::SnapshotRobotCount(block);
  sink = sink + vfoot::SnapshotMaxAccel(block) + vfoot::SnapshotMaxBrake(block) + vfoot::SnapshotMaxTurn(block);
  sink = sink + vfoot::SnapshotHalfLength(block) + vfoot::SnapshotWidth(block) + vfoot::SnapshotGoalMaxY(block);
  sink = sink + vfoot::SnapshotX(block, i) + vfoot::SnapshotY(block, i);
  sink = sink + vfoot::SnapshotHeading(block, i) + vfoot::SnapshotRadius(block, i);
  if (const char* label = vfoot::SnapshotLabel(block, i)) {
    const auto* start = reinterpret_cast<const unsigned char*>(label);
    if (start < block.Data() || start + 5 > block.Data() + block.Size()) std::abort();
    sink = sink + label[0] + label[4];
  }

  double turn = 0, accel = 0;
  vfoot::HandSteer(block, tx, ty, i, turn, accel);

  // Hand control as the agent phase applies it after an agent has scribbled.
  vfoot::HandControl hand;
  hand.HandNumber = i;
  hand.MouseX = tx;
  hand.MouseY = ty;
  turn = accel = 0;
  vfoot::ApplyHandSteering(hand, block, i, turn, accel);
  if (!std::isfinite(turn) || !std::isfinite(accel)) std::abort();  // never leaves the phase
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const int32_t count = input.ConsumeIntegralInRange<int32_t>(1, 11);
  vfoot::MatchModel model;
  model.Parameters.Count = count;
  vfoot::World world(count);
  FillWorld(model.Parameters, world, input);
  WorldSnapshot block(count);
  vfoot::FillSnapshot(block, model, world);

  // The agent's writes: an offset into the block and the bytes to put there.
  const auto offset = input.ConsumeIntegralInRange<std::size_t>(0, block.Size() - 1);
  const std::vector<uint8_t> written = input.ConsumeBytes<uint8_t>(input.ConsumeIntegralInRange<std::size_t>(0, 120));
  for (std::size_t k = 0; k < written.size() && offset + k < block.Size(); ++k) block.Data()[offset + k] = written[k];

  while (input.remaining_bytes() > 0) {
    const auto i = input.ConsumeIntegral<int16_t>();
    const double tx = input.ConsumeFloatingPoint<double>();
    const double ty = input.ConsumeFloatingPoint<double>();
    ReadEverything(block, i, tx, ty);
  }
  return 0;
}
