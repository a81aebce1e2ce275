// The full state as recordings of format version 1 hold it: the match
// parameters first, then the bodies, the team starts, the match state with
// a flag once kept there (the window's pause, always read and dropped), the
// random generator and the tick. Only for reading those recordings; they
// are checked with the hashes of that version (FNV-1a), which this layout
// feeds.
#pragma once

#include <cstdint>

#include "sim/model.h"
#include "sim/records.h"
#include "sim/state_fields.h"

namespace vfoot::record {

// The fields of the layout that a state does not hold: the index of each
// team's first robot (always 1 and 1 + Team1Count) and the old flag.
struct StateLayoutExtras {
  int32_t Team1 = 0;
  int32_t Team2 = 0;
  int32_t Paused = 0;
};

// The extras as a match has them.
inline StateLayoutExtras ExtrasOf(const MatchParameters& parameters) {
  return {1, 1 + parameters.Team1Count, 0};
}

// Calls visit(field) for each field of the layout, in its order. P, W and E
// are const or not alike (writing or reading).
template <typename P, typename W, typename E, typename Visitor>
void VisitStateFieldsV1(P& g, W& world, E& extras, Visitor&& visit) {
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
  for (auto& body : world.Bodies) VisitBodyFields(body, visit);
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

}  // namespace vfoot::record
