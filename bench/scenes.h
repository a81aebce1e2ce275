// Benchmark scenes with the default match parameters: a busy one (robots
// packed around the ball and driving at it, so that contacts split the step
// down to MaxDepth 3) and a quiet one (robots spread over the field, circling
// slowly, no contacts).
#pragma once

#include <algorithm>
#include <cmath>

#include "sim/geometry.h"
#include "sim/records.h"
#include "tests/support/model_world.h"

namespace vfoot::bench {

inline constexpr double Dt = 0.05;

inline void SetDefaultParameters(MatchParameters& g, int32_t perTeam) {
  g.Team1Count = perTeam;
  g.MaxDepth = 3;
  g.HalfLength = 350;
  g.Width = 400;
  g.GoalWidth = 100;
  g.BallElasticity = 0.8;
  g.RobotElasticity = 0.5;
  g.MaxRobotSpeed = 4;
  g.MaxSpeed = 10;
  g.BallFriction = 0.998;
  g.MaxOmega = 2;
  g.MaxAccel = 4;
}

inline GameObject Body(char kind, double x, double y, double vx, double vy) {
  GameObject body;
  body.Kind = kind;
  body.X = x;
  body.Y = y;
  body.Vx = vx;
  body.Vy = vy;
  body.Radius = kind == 'b' ? 4 : 7;
  body.Mass = kind == 'b' ? 1 : 10;
  return body;
}

inline void FillFace(MatchModel& model, World& world) {
  testing::StartFromBodies(model, world);
  testing::Rederived(model);
  RandomSeed(world.Random, 7);
}

// Robots in rings around the ball at the centre spot, every one touching its
// neighbours, driving at the ball at full speed and full acceleration.
inline void BuildBusy(MatchModel& model, World& world) {
  const MatchParameters& g = model.Parameters;
  world.Bodies[0] = Body('b', 0, 200, 0, 0);
  const int32_t robots = g.Count - 1;
  int32_t placed = 0;
  for (double ring = 11.5; placed < robots; ring += 14.5) {
    const int32_t fits = std::max(1, static_cast<int32_t>(TwoPi * ring / 14.5));
    for (int32_t k = 0; k < fits && placed < robots; ++k, ++placed) {
      const double a = TwoPi * k / fits + 0.3 * ring;
      const double toBall = a + Pi;
      GameObject robot = Body('r', ring * std::cos(a), 200 + ring * std::sin(a),
                              g.MaxRobotSpeed * std::cos(toBall), g.MaxRobotSpeed * std::sin(toBall));
      robot.Accel = g.MaxAccel;
      world.Bodies[1 + placed] = robot;
    }
  }
  FillFace(model, world);
}

// The kickoff line-up of the default team files (a subset for smaller
// teams), mirrored for team 2; robots circle slowly in place.
inline void BuildQuiet(MatchModel& model, World& world) {
  const MatchParameters& g = model.Parameters;
  const double line[5][2] = {{-330, 200}, {-220, 290}, {-220, 110}, {-90, 270}, {-40, 200}};
  world.Bodies[0] = Body('b', 0, 200, 3, 1);
  const int32_t n = g.Team1Count;
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t side = 0; side < 2; ++side) {
      const double sign = side == 0 ? 1 : -1;
      GameObject robot = Body('r', sign * line[i][0], line[i][1], 0, RestMarker);
      robot.Accel = 1;
      robot.Omega = 0.5;
      world.Bodies[1 + i + side * n] = robot;
    }
  }
  FillFace(model, world);
}

}  // namespace vfoot::bench
