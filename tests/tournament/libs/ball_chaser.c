/* Every robot turns toward the ball and drives at it; built with
 * CHASER_TEAM1_ONLY it exports only Team1_Agent. */
#include <math.h>

#include "vfoot_agent.h"

static void chase(void* block, int32_t number, double* turn, double* accel) {
  const double dx = vfoot_x(block, 0) - vfoot_x(block, number);
  const double dy = vfoot_y(block, 0) - vfoot_y(block, number);
  const double limit = vfoot_max_turn(block);
  double error = atan2(dy, dx) - vfoot_heading(block, number);
  while (error > 3.141592653589793) error -= 2 * 3.141592653589793;
  while (error < -3.141592653589793) error += 2 * 3.141592653589793;
  *turn = error > limit ? limit : error < -limit ? -limit : error;
  *accel = fabs(error) < 1.0 ? vfoot_max_accel(block) : 0.0;
}

VFOOT_AGENT(Team1_Agent) { chase(block, number, turn, accel); }
#ifndef CHASER_TEAM1_ONLY
VFOOT_AGENT(Team2_Agent) { chase(block, number, turn, accel); }
#endif
