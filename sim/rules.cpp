/*
 * Plays one tick: the commands go into the robots' records, StepWorld moves everything, then the
 * stalled-ball count, the clock and the halves follow from the result. The order matters, because
 * the stall grading reads the positions after the motion and the displayed time is taken after a
 * half may have reset the clock. A kickoff can come from StepWorld after a goal, or from here
 * after a stall or at the end of a half.
 */
#include "sim/rules.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "sim/field.h"
#include "sim/geometry.h"

namespace vfoot {

int32_t WholeSeconds(double clock) {
  // The negated comparison is also true for NaN, which therefore gives the maximum instead of an
  // undefined conversion.
  if (!(clock < 2147483648.0)) return std::numeric_limits<int32_t>::max();
  if (!(clock > -2147483649.0)) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(clock);
}

void KickoffReset(const MatchModel& model, World& state) {
  PlaceKickoff(model, state);
  state.State.StallCounter = 0;
}

int32_t BallStallLevel(const MatchModel& model, const World& state) {
  const GameObject& ball = state.Bodies[0];
  const double x = ball.X, y = ball.Y, r = ball.Radius;
  const double hl = model.Parameters.HalfLength, w = model.Parameters.Width;
  const FieldGeometry& field = model.Field;

  const double corners[4][2] = {{-hl, w}, {-hl, 0}, {hl, w}, {hl, 0}};
  for (const auto& c : corners) {
    const double dx = x - c[0], dy = y - c[1];
    if (SurelyBeyond(dx * dx + dy * dy, 5 * r)) continue;
    if (std::sqrt(dx * dx + dy * dy) < 5 * r) return 2;
  }

  // Beside a mouth: more than 12 units beyond either of its posts' ends.
  const bool besideMouth = y < field.MouthLow - 12 || y > field.MouthHigh + 12;
  const bool atWall = y < r + 2 || y > w - r - 2 || (x < -hl + r + 2 && besideMouth) ||
                      (x > hl - r - 2 && besideMouth);
  if (!atWall) return 0;
  return Speed(ball.Vx, ball.Vy) < model.Parameters.MaxRobotSpeed / 3 ? 1 : 0;
}

int32_t Step(const MatchModel& model, World& state, const RobotCommand* commands, StepWorkspace& workspace,
             double dt) {
  const MatchParameters& game = model.Parameters;
  MatchState& match = state.State;
  RequireModelBodies(model, state);
  if (game.Count < 1) throw std::invalid_argument("a model without a ball cannot be stepped");

  // The commands are per-step quantities of the fixed 0.05 s step, whatever
  // dt is. Only the robots of two equal teams have agents.
  const int32_t robots = 2 * ((game.Count - 1) / 2);
  // Count 11 commands bodies 1 to 10; Count 4 commands 1 and 2 and leaves body 3 as it was.
  for (int32_t i = 1; i <= robots; ++i) {
    GameObject& robot = state.Bodies[static_cast<std::size_t>(i)];
    const RobotCommand& command = commands[i];
    std::memcpy(robot.Label, command.Label, sizeof command.Label);
    // With 0.05 s steps, a command of 1 becomes 400 units per second squared, and a turn of 0.1
    // becomes 2 radians per second.
    robot.Accel = command.Accel / StepSeconds / StepSeconds;
    robot.Omega = command.Turn / StepSeconds;
  }

  const int32_t result = StepWorld(model, state, workspace, dt, 0);

  if (result == 0) {
    const int32_t level = BallStallLevel(model, state);
    if (level != 0) {
      // Saturates instead of overflowing when the limit is out of reach.
      if (match.StallCounter <= std::numeric_limits<int32_t>::max() - level) {
        match.StallCounter += level;
      }
    } else {
      match.StallCounter = 0;
    }
    // 64-bit product: a stall limit near the 32-bit range must not overflow.
    if (static_cast<int64_t>(match.StallCounter) >= static_cast<int64_t>(game.StallLimit) * 40) {
      KickoffReset(model, state);
    }
  }

  match.Clock += dt;
  // A HalfDuration of 0 plays without halves. Once Half is 3 the clock runs on without another
  // reset.
  if (game.HalfDuration != 0 && match.Clock > game.HalfDuration && match.Half < 3) {
    match.Clock = 0;
    match.Half += 1;
    KickoffReset(model, state);
  }

  const int32_t c = WholeSeconds(match.Clock);
  match.Seconds = static_cast<int16_t>(c % 60);
  match.Minutes = static_cast<int16_t>(c / 60);
  state.Tick += 1;
  return result;
}

}  // namespace vfoot
