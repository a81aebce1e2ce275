// Legal worlds from fuzz input: team size 1-5, positive radii and masses, a
// field large enough for the bodies, restitutions and friction in [0, 1],
// MaxDepth 0-4, bounded limits and start speeds; and the invariants every
// step must keep: every body field finite, and every body's centre inside
// [-HalfLength, HalfLength] x [0, Width] while the posts leave the touch lines
// clear (post centres at least 9 + 2 x the largest radius from them). A post
// centre closer to a touch line than that can push a body squeezed between
// them past the line, as the post bounce is defined; VFOOT_FUZZ_BOUNDS=1 in
// the environment checks every world, to probe that.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "sim/field.h"
#include "sim/model.h"
#include "sim/motion.h"
#include "sim/records.h"

namespace vfoot::fuzz {

inline bool CheckBounds(const MatchParameters& g, const World& world) {
  static const bool always = [] {
    const char* value = std::getenv("VFOOT_FUZZ_BOUNDS");
    return value != nullptr && value[0] == '1';
  }();
  double largest = 0;
  for (const GameObject& body : world.Bodies) largest = body.Radius > largest ? body.Radius : largest;
  const double postToTouchLine = g.Width / 2 - g.GoalWidth / 2 - vfoot::PostRadius;
  return always || postToTouchLine >= vfoot::PostRadius + 2 * largest;
}

inline double Between(FuzzedDataProvider& in, double lo, double hi) {
  return in.ConsumeFloatingPointInRange<double>(lo, hi);
}

inline void ReadParameters(FuzzedDataProvider& in, MatchParameters& g) {
  g.MaxDepth = in.ConsumeIntegralInRange<int32_t>(0, 4);
  g.HalfLength = Between(in, 60, 600);
  g.Width = Between(in, 60, 500);
  g.GoalWidth = Between(in, 0, g.Width);
  g.BallElasticity = Between(in, 0, 1);
  g.RobotElasticity = Between(in, 0, 1);
  g.BallFriction = Between(in, 0, 1);
  g.MaxSpeed = Between(in, 0, 400);
  g.MaxRobotSpeed = Between(in, 0, 200);
  g.MaxOmega = Between(in, 0, 10);
  g.MaxAccel = Between(in, 0, 400);
}

// The bodies of `world` and the model's formation; the model's geometry
// derived from its parameters.
inline void ReadBodies(FuzzedDataProvider& in, MatchModel& model, World& world) {
  const MatchParameters& g = model.Parameters;
  Face& f = model.Formation;
  model.Field = GeometryOf(g);
  for (int32_t i = 0; i < g.Count; ++i) {
    GameObject& body = world.Bodies[i];
    body.Kind = i == 0 ? 'b' : 'r';
    body.Radius = Between(in, 1, 20);
    body.Mass = Between(in, 0.1, 100);
    body.X = Between(in, body.Radius - g.HalfLength, g.HalfLength - body.Radius);
    body.Y = Between(in, body.Radius, g.Width - body.Radius);
    if (in.ConsumeBool()) {
      body.Vx = Between(in, -10, 10);  // at rest with this heading
      body.Vy = vfoot::RestMarker;
    } else {
      body.Vx = Between(in, -g.MaxSpeed, g.MaxSpeed);
      body.Vy = Between(in, -g.MaxSpeed, g.MaxSpeed);
    }
    f.Mass[i] = body.Mass;
    f.Radius[i] = body.Radius;
    f.StartX[i] = i == 0 ? 0 : body.X;  // the ball kicks off from the centre spot
    f.StartY[i] = i == 0 ? g.Width / 2 : body.Y;
    f.StartVx[i] = i == 0 ? 0 : body.Vx;
    f.StartVy[i] = i == 0 ? 0 : body.Vy;
  }
  vfoot::RandomSeed(world.Random, in.ConsumeIntegral<uint32_t>());
}

inline bool Finite(const GameObject& b) {
  return std::isfinite(b.X) && std::isfinite(b.Y) && std::isfinite(b.Vx) && std::isfinite(b.Vy) &&
         std::isfinite(b.Accel) && std::isfinite(b.Omega);
}

inline bool Inside(const MatchParameters& g, const GameObject& b) {
  return b.X >= -g.HalfLength && b.X <= g.HalfLength && b.Y >= 0 && b.Y <= g.Width;
}

}  // namespace vfoot::fuzz
