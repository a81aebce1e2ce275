// A small world for motion-step tests: a 400 x 300 field (goal mouths y 100
// to 200, posts at y 91 and 209), the ball at rest on the centre spot and the
// robots (up to four) at rest in a row along y = 250, far from each other
// and the walls.
#pragma once

#include <cmath>
#include <cstdint>

#include "sim/motion.h"
#include "sim/records.h"
#include "tests/support/model_world.h"

namespace vfoot::testing {

struct StepWorldFixture {
  explicit StepWorldFixture(int32_t count) : model(ModelWorld(count).Model), world(count) {
    MatchParameters& g = model.Parameters;
    g.Team1Count = (count - 1) / 2;
    g.MaxDepth = 0;
    g.HalfLength = 200;
    g.Width = 300;
    g.GoalWidth = 100;
    g.BallElasticity = 0.8;
    g.RobotElasticity = 0.5;
    g.MaxSpeed = 1000;
    g.MaxRobotSpeed = 100;
    g.MaxOmega = 2;
    g.MaxAccel = 50;
    g.BallFriction = 0.9;
    for (int32_t i = 0; i < count; ++i) {
      GameObject& body = world.Bodies[i];
      const bool ball = i == 0;
      body.Kind = ball ? 'b' : 'r';
      body.Radius = ball ? 4 : 8;
      body.Mass = ball ? 1 : 10;
      body.X = ball ? 0 : -120 + 60 * (i - 1);
      body.Y = ball ? 150 : 250;
      body.Vx = 0;
      body.Vy = ball ? 0 : RestMarker;
    }
    StartFromBodies(model, world);
    RandomSeed(world.Random, 1);
    workspace.Reserve(count, 4);
  }

  GameObject& Body(int32_t i) { return world.Bodies[i]; }
  // The model with the parameters as a test left them.
  const MatchModel& Model() { return Rederived(model); }
  int Step(double dt = 0.05) { return StepWorld(Model(), world, workspace, dt, 0); }

  MatchModel model;
  World world;
  StepWorkspace workspace;
};

inline double DistanceBetween(double x1, double y1, double x2, double y2) {
  return std::hypot(x1 - x2, y1 - y2);
}

}  // namespace vfoot::testing
