// Every field of a match state, visited in one fixed order: the one list
// that hashing, saving and loading a state all walk, so that none of them
// can leave a field out.
#pragma once

#include <cstdint>

#include "sim/records.h"

namespace vfoot {

// The fields of the full-state layout that the state itself does not hold:
// the index of each team's first robot (always 1 and 1 + Team1Count) and a
// flag once kept there, always 0 now. A reader gets the values it read.
struct StateLayoutExtras {
  int32_t Team1 = 0;
  int32_t Team2 = 0;
  int32_t Paused = 0;
};

// The extras as a match has them.
inline StateLayoutExtras ExtrasOf(const MatchParameters& parameters) {
  return {1, 1 + parameters.Team1Count, 0};
}

// Calls visit(field) for each field of the full-state layout, in this
// order: the parameters, every body of `world` field by field (its Label as
// six chars), extras.Team1 and Team2, the MatchState fields up to GoalsLeft,
// extras.Paused, StallCounter, the random generator's state and Tick.
// P, W and E are const or not alike (writing or reading). Fields are
// int16_t, int32_t, int64_t, uint32_t, double or char. The bodies visited
// are the ones world.Bodies holds: a reader sizes it before visiting.
template <typename P, typename W, typename E, typename Visitor>
void VisitStateFields(P& g, W& world, E& extras, Visitor&& visit) {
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
  for (auto& body : world.Bodies) {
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
  visit(extras.Team1);
  visit(extras.Team2);
  auto& s = world.State;
  visit(s.Clock);
  visit(s.Minutes);
  visit(s.Seconds);
  visit(s.Half);
  visit(s.GoalsRight);
  visit(s.GoalsLeft);
  visit(extras.Paused);
  visit(s.StallCounter);
  visit(world.Random.State);
  visit(world.Tick);
}

}  // namespace vfoot
