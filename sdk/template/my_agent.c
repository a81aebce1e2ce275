/* My agent: every robot runs at the ball. Replace the body with your own.
 * The rules, the units and the block's accessors are in vfoot_agent.h. */
#include <math.h>

#include "vfoot_agent.h"

VFOOT_AGENT_BOTH(my_agent) {
  double dx = vfoot_x(block, 0) - vfoot_x(block, number);
  double dy = vfoot_y(block, 0) - vfoot_y(block, number);
  /* The turn that faces the ball, folded into [-pi, pi]. */
  double error = remainder(atan2(dy, dx) - vfoot_heading(block, number), 2 * 3.141592653589793);
  double limit = vfoot_max_turn(block);
  *turn = error > limit ? limit : error < -limit ? -limit : error;
  *accel = vfoot_max_accel(block);
  vfoot_set_label(block, number, vfoot_team_of(block, number) == 1 ? "Mine " : "Mine2");
}
