/* A team that thinks before it moves, as contestants' agents do: each call
 * tries Candidates turn rates, rolls each out over Horizon steps of a point
 * model and takes the one that ends nearest the ball. A few microseconds a
 * call, where the sample teams answer in a fraction of one; the tournament
 * benchmark plays it to show how the cost of an agent call weighs against
 * the fixed cost of calling into a sandboxed host. */
#include <math.h>

#include "vfoot_agent.h"

enum { Candidates = 64, Horizon = 16 };

VFOOT_AGENT_BOTH(plan) {
  const double bx = vfoot_x(block, 0), by = vfoot_y(block, 0);
  const double x0 = vfoot_x(block, number), y0 = vfoot_y(block, number);
  const double heading = vfoot_heading(block, number);
  const double limit = vfoot_max_turn(block);
  const double step = vfoot_max_speed(block);
  double best = INFINITY, bestTurn = 0;
  for (int c = 0; c < Candidates; ++c) {
    const double w = -limit + 2 * limit * c / (Candidates - 1);
    /* Heading as a unit vector, turned by w every step. */
    double hx = cos(heading), hy = sin(heading);
    const double rx = cos(w), ry = sin(w);
    double x = x0, y = y0, nearest = INFINITY;
    for (int s = 0; s < Horizon; ++s) {
      const double nx = hx * rx - hy * ry;
      hy = hx * ry + hy * rx;
      hx = nx;
      x += hx * step;
      y += hy * step;
      const double d = (x - bx) * (x - bx) + (y - by) * (y - by);
      if (d < nearest) nearest = d;
    }
    if (nearest < best) {
      best = nearest;
      bestTurn = w;
    }
  }
  *turn = bestTurn;
  *accel = vfoot_max_accel(block);
}
