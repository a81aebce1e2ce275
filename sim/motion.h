// One simulation step of the whole world: turning, acceleration, collisions
// (with recursive half steps near third bodies, walls and posts), motion,
// goals, wall and post bounces.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "sim/geometry.h"
#include "sim/model.h"
#include "sim/records.h"

namespace vfoot {

// Work tables of one StepWorld call.
struct StepTables {
  std::vector<double> Heading;
  std::vector<double> ImpulseX;
  std::vector<double> ImpulseY;
  std::vector<int32_t> Collided;
};

// One set of tables per recursion depth, reserved up front so that a tick
// allocates nothing; grows only the first time a deeper level is reached.
class StepWorkspace {
 public:
  // Reserves levels 0..maxDepth (at most a bounded number up front).
  void Reserve(int32_t count, int32_t maxDepth);
  StepTables& Level(int32_t depth);
  // Each body's last known heading, shared by every level (and by whoever
  // took a heading from the same velocity, such as the published snapshot).
  // Room for `count` bodies (grows only for a workspace reserved for fewer).
  KnownHeading* Headings(int32_t count);

 private:
  std::vector<KnownHeading> headings_;
  int32_t count_ = 0;
  std::deque<StepTables> levels_;  // elements never move while a level is in use
};

// Advances the world by dt seconds. Returns 0 (no goal), 1 (right goal,
// GoalsRight raised) or 2 (left goal, GoalsLeft raised); a goal places the
// kickoff from the model itself. `world` holds the model's Count bodies.
int StepWorld(const MatchModel& model, World& world, StepWorkspace& workspace, double dt, int32_t depth);

// Moves overlapping bodies apart (one pass over all pairs).
void SeparateOverlaps(std::vector<GameObject>& bodies);

// Whether P and Q first touch within [0, dt]; t receives the time.
bool TimeOfImpact(const GameObject& p, const GameObject& q, double dt, double& t);

}  // namespace vfoot
