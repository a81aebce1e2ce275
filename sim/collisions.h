// Internal to the motion step: the field geometry both halves of the step use
// and the pieces of the collision phase that StepWorld runs in turn.
#pragma once

#include <cmath>
#include <cstdint>

#include "sim/field.h"
#include "sim/model.h"
#include "sim/motion.h"
#include "sim/records.h"

namespace vfoot::detail {

inline bool IsBall(const GameObject& body) { return body.Kind == 'b'; }

// Restitution of a body against a wall or a post.
inline double OwnElasticity(const MatchParameters& game, const GameObject& body) {
  return IsBall(body) ? game.BallElasticity : game.RobotElasticity;
}

// Restitution of a contact between two bodies: the ball's if it takes part.
inline double PairElasticity(const MatchParameters& game, const GameObject& p, const GameObject& q) {
  return IsBall(p) || IsBall(q) ? game.BallElasticity : game.RobotElasticity;
}

// Distance from (x, y) to (px, py).
inline double DistanceTo(double x, double y, double px, double py) {
  const double dx = x - px;
  const double dy = y - py;
  const double squared = dx * dx + dy * dy;
  return std::sqrt(squared);
}

// Phase 3 of the step. Returns true when the step was split into two half
// steps; `result` then holds their outcome and the step ends. Otherwise the
// velocities are resolved and `tables.Collided` marks the bodies already
// moved to the end of the step.
bool RunCollisionPhase(const MatchModel& model, World& world, StepWorkspace& workspace, StepTables& tables,
                       double dt, int32_t depth, int& result);

}  // namespace vfoot::detail
