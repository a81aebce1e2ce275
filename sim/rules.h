// The rules around the motion step: one whole tick of the match from the
// robots' commands (the pure step), the kickoff reset and the stalled-ball
// grading. No agent, file or window is involved: the commands come in as
// data, so a match can be stepped, saved, restored and replayed anywhere.
#pragma once

#include <cstdint>

#include "sim/model.h"
#include "sim/motion.h"
#include "sim/records.h"

namespace vfoot {

// The fixed step of the match, in seconds: the agents' per-step units, the
// snapshot's per-step values and the clock all use it.
inline constexpr double StepSeconds = 0.05;

// What one robot's agent gave for one tick, after hand steering: the turn
// (radians per step) and acceleration (units per step per step) commands,
// and the five label bytes its record held after the call.
struct RobotCommand {
  double Turn = 0.0;
  double Accel = 0.0;
  char Label[5] = {};

  bool operator==(const RobotCommand&) const = default;
};

// One tick with step dt (StepSeconds in a match): each robot i of the two
// teams (1..2k, k = (Count - 1) / 2) takes commands[i] (entry 0, the ball's,
// is not read), then the motion step, the stalled-ball rule, the clock and
// the halves; Tick grows by one. `state` holds the model's Count bodies
// (std::invalid_argument otherwise) and `commands` Count entries.
// Returns 0, 1 (right goal) or 2 (left goal).
int32_t Step(const MatchModel& model, World& state, const RobotCommand* commands, StepWorkspace& workspace,
             double dt = StepSeconds);

// The kickoff formation and a cleared stall counter.
void KickoffReset(const MatchModel& model, World& state);

// 0, 1 (slow ball along a wall) or 2 (ball in a corner).
int32_t BallStallLevel(const MatchModel& model, const World& state);

// Whole seconds of the clock, truncated toward zero; a clock beyond the
// 32-bit range saturates.
int32_t WholeSeconds(double clock);

}  // namespace vfoot
