// A short C++ agent: every robot of the team runs to the point just behind
// the ball on the line from the opponent goal, and so pushes the ball toward
// that goal. One library plays either side.
#include <algorithm>
#include <cmath>

#include "vfoot_agent.h"

namespace {

struct Point {
  double x, y;
};

Point Position(const void* block, int32_t body) { return {vfoot_x(block, body), vfoot_y(block, body)}; }

// The angle from robot `me`'s heading to the direction of `target`, in [-pi, pi].
double HeadingError(const void* block, int32_t me, Point target) {
  const Point at = Position(block, me);
  const double wanted = std::atan2(target.y - at.y, target.x - at.x);
  return std::remainder(wanted - vfoot_heading(block, me), 2 * std::acos(-1.0));
}

}  // namespace

VFOOT_AGENT_BOTH(chase) {
  // Team 1 attacks the right goal, team 2 the left one.
  const bool right = vfoot_team_of(block, number) == 1;
  const Point goal{right ? vfoot_field_max_x(block) : vfoot_field_min_x(block), vfoot_field_max_y(block) / 2};
  const Point ball = Position(block, 0);
  const double dx = ball.x - goal.x, dy = ball.y - goal.y, d = std::hypot(dx, dy) + 1e-9;
  const double reach = vfoot_radius(block, 0) + vfoot_radius(block, number);
  const Point behind{ball.x + dx / d * reach, ball.y + dy / d * reach};

  const double error = HeadingError(block, number, behind);
  *turn = std::clamp(error, -vfoot_max_turn(block), vfoot_max_turn(block));
  // Full speed when roughly facing the point, braking while turning round.
  *accel = std::abs(error) < 0.6 ? vfoot_max_accel(block) : -vfoot_max_brake(block);
  vfoot_set_label(block, number, "Chase");
}
