// --hand/--target: the robot heads for the target given in field coordinates
// (a sign slip in either axis would send it the other way).
#include "cli/hand_target.h"

#include <gtest/gtest.h>

#include <cmath>

#include "match/match.h"

namespace vfoot {
namespace {

TEST(AimHand, TheSteeredRobotClosesOnTargetsOnEverySide) {
  const double offsets[][2] = {{120, 0}, {-120, 0}, {0, 90}, {0, -90}, {80, 70}};
  for (const auto& offset : offsets) {
    LoadOptions options;
    options.Seed = 3;
    auto match = LoadMatch(VFOOT_MATCH_DIR, options);
    const GameObject& robot = match->World.Bodies[2];
    const double tx = robot.X + offset[0];
    const double ty = robot.Y + offset[1];
    cli::AimHand(*match, 2, tx, ty);
    for (int tick = 0; tick < 200; ++tick) MatchTick(*match);
    const double start = std::hypot(offset[0], offset[1]);
    EXPECT_LT(std::hypot(robot.X - tx, robot.Y - ty), 0.75 * start) << offset[0] << "," << offset[1];
  }
}

}  // namespace
}  // namespace vfoot
