// Every field of a match state, visited in one fixed order: the one list
// that hashing, saving and loading a state all walk, so that none of them
// can leave a field out.
#pragma once

#include <cstdint>

#include "sim/records.h"

namespace vfoot {

// Calls visit(field) for each field of `world` (World or const World), in
// this order: the parameters of Game, then every body of Game.Objects field
// by field (its Label as six chars), then Team1 and Team2, MatchState,
// the random generator's state and Tick. Fields are int16_t, int32_t,
// int64_t, uint32_t, double or char. The bodies visited are the ones
// Objects holds: a reader sizes Objects before visiting.
template <typename W, typename Visitor>
void VisitStateFields(W& world, Visitor&& visit) {
  auto& g = world.Game;
  visit(g.Count);
  visit(g.StallLimit);
  visit(g.Seed);
  visit(g.FieldLeft);
  visit(g.FieldTop);
  visit(g.FieldRight);
  visit(g.FieldBottom);
  visit(g.Team1Count);
  visit(g.HalfDuration);
  visit(g.MaxDepth);
  visit(g.HalfLength);
  visit(g.Width);
  visit(g.GoalWidth);
  visit(g.BallElasticity);
  visit(g.RobotElasticity);
  visit(g.MaxSpeed);
  visit(g.MaxRobotSpeed);
  visit(g.MaxOmega);
  visit(g.MaxAccel);
  visit(g.BallFriction);
  for (auto& body : g.Objects) {
    visit(body.X);
    visit(body.Y);
    visit(body.Accel);
    visit(body.Vx);
    visit(body.Vy);
    visit(body.Omega);
    visit(body.Mass);
    visit(body.Radius);
    visit(body.Tag);
    visit(body.Kind);
    for (auto& c : body.Label) visit(c);
  }
  visit(g.Team1);
  visit(g.Team2);
  auto& s = world.State;
  visit(s.Clock);
  visit(s.Minutes);
  visit(s.Seconds);
  visit(s.Half);
  visit(s.GoalsRight);
  visit(s.GoalsLeft);
  visit(s.Paused);
  visit(s.StallCounter);
  visit(world.Random.State);
  visit(world.Tick);
}

}  // namespace vfoot
