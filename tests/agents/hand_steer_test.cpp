#include <gtest/gtest.h>

#include <cmath>

#include "agents/agents.h"
#include "block_bytes.h"
#include "small_world.h"

namespace vfoot {
namespace {

using testing::RecordAt;
using testing::SmallWorld;
using testing::WriteDouble;

constexpr double FullPi = 3.141592653589793;

// Robot 1 stands at (10, 20) unless told otherwise, with heading h; MaxTurn is 0.1 rad per step,
// MaxAccel and MaxBrake 3 * 0.0025000000000000005.
class HandSteerTest : public ::testing::Test {
 protected:
  void Place(double h, double x = 10, double y = 20) {
    WriteDouble(world.Block, RecordAt(1) + 0, x);
    WriteDouble(world.Block, RecordAt(1) + 8, y);
    WriteDouble(world.Block, RecordAt(1) + 24, h);
  }
  SmallWorld world{3};
  const double maxTurn = 2 * 0.05;
  const double maxAccel = 3 * (0.05 * 0.05);
};

struct SteerCase {
  const char* name;
  double heading, x, tx, ty;
  double turn, accel;  // accel as a multiple of the limit
};

TEST_F(HandSteerTest, TurnsTowardTheTargetAndDrivesWhileItIsAhead) {
  const double lim = 2 * 0.05;
  const SteerCase cases[] = {
      // Heading 2pi is direction 0 as the block publishes it.
      {"straight ahead", 2 * FullPi, 10, 50, 20, 0.0, 1},
      // ccw = cw = pi: the tie turns clockwise, as far as the limit allows.
      {"straight behind", 2 * FullPi, 10, -30, 20, -lim, -1},
      {"abeam to the left", 2 * FullPi, 10, 10, 60, lim, -1},
      {"behind to the right", FullPi / 2, 10, 30, 0, -lim, -1},
      {"ahead to the right", FullPi / 2, 10, 30, 40, -lim, 1},
      // cos(pi/2) * (tx - X) underflows to 0: the target lies exactly abeam.
      {"exactly abeam", FullPi / 2, 0, 5e-324, 20, -lim, -1},
  };
  for (const SteerCase& c : cases) {
    SCOPED_TRACE(c.name);
    Place(c.heading, c.x);
    double turn = 7, accel = 7;
    HandSteer(world.Block, c.tx, c.ty, 1, turn, accel);
    EXPECT_NEAR(turn, c.turn, 1e-12);
    EXPECT_EQ(accel, c.accel * maxAccel);
  }
}

TEST_F(HandSteerTest, TurnWithinTheLimitIsTheWholeAngle) {
  Place(1.0);
  double turn = 0, accel = 0;
  const double bearing = 1.05;
  HandSteer(world.Block, 10 + 100 * std::cos(bearing), 20 + 100 * std::sin(bearing), 1, turn, accel);
  EXPECT_NEAR(turn, 0.05, 1e-12);
  EXPECT_LT(turn, maxTurn);
  EXPECT_EQ(accel, maxAccel);
}

TEST_F(HandSteerTest, OnTheTargetLeavesBothCommands) {
  Place(2.0);
  double turn = 0.3, accel = -0.2;
  HandSteer(world.Block, 10, 20, 1, turn, accel);
  EXPECT_EQ(turn, 0.3);
  EXPECT_EQ(accel, -0.2);
}

TEST_F(HandSteerTest, NumberOutsideTheBlockSteersFromTheOrigin) {
  // Reads as a robot at (0, 0) with heading 0, for which the target (5, 0)
  // lies straight ahead; 65537 must not wrap around to robot 1.
  for (int32_t number : {-1, 3, 65537}) {
    SCOPED_TRACE(number);
    double turn = 9, accel = 9;
    HandSteer(world.Block, 5, 0, number, turn, accel);
    EXPECT_EQ(turn, 0.0);
    EXPECT_EQ(accel, maxAccel);
  }
}

}  // namespace
}  // namespace vfoot
