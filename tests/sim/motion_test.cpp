// Phases 2 and 4 to 7 of the motion step, on scenes without body contacts.
#include "sim/motion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "sim/field.h"
#include "sim/geometry.h"
#include "tests/sim/step_world_fixture.h"

namespace vfoot {
namespace {

using testing::DistanceBetween;
using testing::StepWorldFixture;

constexpr double Dt = 0.05;

struct LaunchCase {
  double accel, omega, maxRobotSpeed;
  double wantAccel, wantOmega, wantSpeed;
};

// From rest: the clamped commands are written back, the robot leaves with
// speed dt * Accel (capped) along its heading turned by dt * Omega, and its
// position first changes in the next step.
TEST(MotionStep, RobotFromRestUsesClampedCommandsAndMovesNextStep) {
  const LaunchCase cases[] = {
      {20, 1, 100, 20, 1, 1.0},
      {100, -5, 100, 50, -2, 2.5},  // both commands beyond their caps
      {-100, 5, 100, -50, 2, 0.0},  // braking from rest: stays at rest
      {20, 1, 0.5, 20, 1, 0.5},     // speed cap
  };
  for (const LaunchCase& c : cases) {
    StepWorldFixture f(3);
    f.model.Parameters.MaxRobotSpeed = c.maxRobotSpeed;
    GameObject& robot = f.Body(1);
    robot.Vx = 0.3;  // at rest facing 0.3
    robot.Accel = c.accel;
    robot.Omega = c.omega;
    const double x0 = robot.X, y0 = robot.Y;

    EXPECT_EQ(f.Step(), 0);
    EXPECT_EQ(robot.X, x0);
    EXPECT_EQ(robot.Y, y0);
    EXPECT_EQ(robot.Accel, c.wantAccel);
    EXPECT_EQ(robot.Omega, c.wantOmega);
    EXPECT_NEAR(Speed(robot.Vx, robot.Vy), c.wantSpeed, 1e-12) << c.accel;
    EXPECT_NEAR(NormalizeAngle(Heading(robot.Vx, robot.Vy)), 0.3 + Dt * c.wantOmega, 1e-12);

    const double vx1 = robot.Vx, vy1 = robot.Vy;
    robot.Accel = 0;
    robot.Omega = 0;
    f.Step();
    if (c.wantSpeed > 0) {
      EXPECT_EQ(robot.X, x0 + Dt * vx1);
      EXPECT_EQ(robot.Y, y0 + Dt * vy1);
      EXPECT_NEAR(Speed(robot.Vx, robot.Vy), c.wantSpeed, 1e-12);
    } else {
      EXPECT_EQ(robot.X, x0);
      EXPECT_EQ(robot.Vy, RestMarker);
    }
  }
}

TEST(MotionStep, BrakingRobotStopsAtZeroKeepsItsHeadingAndTurnsInPlace) {
  StepWorldFixture f(3);
  GameObject& robot = f.Body(1);
  robot.Vx = std::cos(0.5);
  robot.Vy = std::sin(0.5);
  robot.Accel = -50;  // dt * Accel = -2.5 would reverse a speed of 1
  robot.Omega = 1;
  const double x1 = robot.X + Dt * robot.Vx;

  f.Step();
  EXPECT_EQ(robot.Vy, RestMarker);
  EXPECT_NEAR(robot.Vx, 0.5 + Dt, 1e-12);
  EXPECT_EQ(robot.X, x1);

  const double stopped = robot.Vx;
  f.Step();  // at rest, still braking and turning
  EXPECT_EQ(robot.Vy, RestMarker);
  EXPECT_EQ(robot.Vx, stopped + Dt * 1);
  EXPECT_EQ(robot.X, x1);

  robot.Accel = 0;
  robot.Omega = 0;
  const double turned = robot.Vx;
  f.Step();
  EXPECT_EQ(robot.Vx, turned);
  EXPECT_EQ(robot.Vy, RestMarker);
}

// Undisturbed bodies at rest keep their stored heading, folded into (0, 2pi];
// the ball's true zero velocity becomes a marker facing pi/2.
TEST(MotionStep, BodiesAtRestKeepTheirHeadingFolded) {
  StepWorldFixture f(3);
  f.Body(1).Vx = 8.0;
  f.Body(2).Vx = -1.0;
  f.Step();
  EXPECT_EQ(f.Body(1).Vx, 8.0 - TwoPi);
  EXPECT_EQ(f.Body(2).Vx, TwoPi - 1.0);
  EXPECT_EQ(f.Body(0).Vx, HalfPi);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(f.Body(i).Vy, RestMarker) << i;
  EXPECT_EQ(f.Body(1).X, -120);
}

struct FrictionCase {
  double vx, vy, friction, maxSpeed, wantSpeed;
};

TEST(MotionStep, BallFrictionScalesSpeedOncePerStepThenMaxSpeedLimits) {
  const FrictionCase cases[] = {
      {30, 40, 0.9, 1000, 45},
      {-30, 40, 1.0, 1000, 50},
      {1200, -1600, 0.9, 1000, 1000},
      {30, 40, 0.0, 1000, 0},
  };
  for (const FrictionCase& c : cases) {
    StepWorldFixture f(3);
    f.model.Parameters.BallFriction = c.friction;
    f.model.Parameters.MaxSpeed = c.maxSpeed;
    GameObject& ball = f.Body(0);
    ball.Vx = c.vx;
    ball.Vy = c.vy;
    f.Step();
    EXPECT_EQ(ball.X, 0 + Dt * c.vx);
    EXPECT_EQ(ball.Y, 150 + Dt * c.vy);
    if (c.wantSpeed == 0) {
      EXPECT_EQ(ball.Vy, RestMarker);
      EXPECT_NEAR(ball.Vx, NormalizeAngle(std::atan2(c.vy, c.vx)), 1e-12);
    } else {
      EXPECT_NEAR(Speed(ball.Vx, ball.Vy), c.wantSpeed, 1e-9) << c.vx;
      // Headings carry the rounded pi: 1e-11 off the true direction when vx < 0.
      EXPECT_NEAR(std::atan2(ball.Vy, ball.Vx), std::atan2(c.vy, c.vx), 1e-10);
    }
  }
}

struct GoalCase {
  double x, y;
  int want;
};

// The goal counts once the ball's edge reaches the goal line with its centre
// level with the mouth, end points included; the kickoff is then placed.
TEST(MotionStep, GoalAtTheMouthEdgesPlacesTheKickoff) {
  const GoalCase cases[] = {
      {196, 200, 1},         {196, 100, 1},  {-196, 200, 2}, {-196, 100, 2},
      {196, 200.000001, 0},  {195.999999, 150, 0}, {-196, 99.999999, 0},
  };
  for (const GoalCase& c : cases) {
    StepWorldFixture f(3);
    f.model.Formation.StartVy[1] = 0;  // robot 1 is placed with a zero velocity
    f.Body(1).Vx = 1.0;           // and is at rest facing 1.0 now
    f.Body(0).X = c.x;
    f.Body(0).Y = c.y;

    EXPECT_EQ(f.Step(), c.want) << c.x << " " << c.y;
    EXPECT_EQ(f.world.State.GoalsRight, c.want == 1 ? 1 : 0);
    EXPECT_EQ(f.world.State.GoalsLeft, c.want == 2 ? 1 : 0);
    const GameObject& ball = f.Body(0);
    if (c.want == 0) continue;
    EXPECT_LE(std::abs(ball.X), 26);
    EXPECT_LE(std::abs(ball.Y - 150), 26);
    EXPECT_EQ(ball.Vx, HalfPi);
    EXPECT_EQ(ball.Vy, RestMarker);
    // Placed at rest: the marker carries the heading of the goal step.
    EXPECT_EQ(f.Body(1).Vx, 1.0);
    EXPECT_EQ(f.Body(1).Vy, RestMarker);
  }
}

TEST(MotionStep, LeftGoalIsTestedBeforeTheRightOnTheBallTheKickoffPlaced) {
  // The left kickoff spot lies in the right goal: both goals count, right last.
  StepWorldFixture f(3);
  f.model.Formation.StartX[0] = 230;  // plus an offset of -25..+26
  f.Body(0).X = -196;
  EXPECT_EQ(f.Step(), 1);
  EXPECT_EQ(f.world.State.GoalsLeft, 1);
  EXPECT_EQ(f.world.State.GoalsRight, 1);
}

struct WallCase {
  const char* what;
  int32_t body;
  double x, y, vx, vy;
  bool alongX;
  double wantPosition, wantVelocity;
};

TEST(MotionStep, WallsPutBodiesOneUnitInsideAndReflectWithOwnElasticity) {
  const WallCase cases[] = {
      {"ball right, outside the mouth", 0, 197, 250, 40, 0, true, 195, -0.8 * 0.9 * 40},
      {"robot left", 1, -190, 250, -60, 0, true, -191, 30},
      {"robot top", 1, 0, 291, 0, 60, false, 291, -30},
      {"ball bottom", 0, 50, 5, 0, -40, false, 5, 0.8 * 0.9 * 40},
  };
  for (const WallCase& c : cases) {
    StepWorldFixture f(3);
    f.model.Parameters.MaxDepth = 1;  // no predictive bounces
    GameObject& body = f.Body(c.body);
    body.X = c.x;
    body.Y = c.y;
    body.Vx = c.vx;
    body.Vy = c.vy;
    EXPECT_EQ(f.Step(), 0) << c.what;
    EXPECT_EQ(c.alongX ? body.X : body.Y, c.wantPosition) << c.what;
    EXPECT_NEAR(c.alongX ? body.Vx : body.Vy, c.wantVelocity, 1e-9) << c.what;
  }
}

// Right upper post at (200, 209): an overlapping robot ends exactly touching
// it, its normal velocity reversed and halved, its tangential one kept.
TEST(MotionStep, PostContactLeavesTheBodyExactlyTouching) {
  StepWorldFixture f(3);
  f.model.Parameters.MaxDepth = 1;  // no predictive bounce
  GameObject& robot = f.Body(1);
  const double px = 200, py = 209, angle = 2.8;
  const double nx = std::cos(angle), ny = std::sin(angle);
  const double vx = 20, vy = -5;
  robot.X = px + 15 * nx - Dt * vx;  // 15 from the centre after moving
  robot.Y = py + 15 * ny - Dt * vy;
  robot.Vx = vx;
  robot.Vy = vy;

  f.Step();
  EXPECT_NEAR(DistanceBetween(robot.X, robot.Y, px, py), 8 + PostRadius, 1e-12);
  const double normal = vx * nx + vy * ny;
  const double tangent = -vx * ny + vy * nx;
  EXPECT_NEAR(robot.Vx * nx + robot.Vy * ny, -0.5 * normal, 1e-9);
  EXPECT_NEAR(-robot.Vx * ny + robot.Vy * nx, tangent, 1e-9);
}

TEST(MotionStep, RightUpperPostIsResolvedBeforeTheRightLower) {
  StepWorldFixture f(3);
  f.model.Parameters.GoalWidth = 0;  // posts at (200, 159) and (200, 141)
  GameObject& robot = f.Body(1);
  robot.X = 190;
  robot.Y = 150.5;  // overlaps both
  f.Step();
  EXPECT_NEAR(DistanceBetween(robot.X, robot.Y, 200, 141), 17, 1e-12);
  EXPECT_GT(DistanceBetween(robot.X, robot.Y, 200, 159), 17.5);
}

// The posts come after the walls, so a post standing close to a touch line
// (a mouth nearly as wide as the field) pushes a body squeezed between them
// past the line.
TEST(MotionStep, APostNearATouchLinePushesABodyPastIt) {
  StepWorldFixture f(3);
  f.model.Parameters.MaxDepth = 1;
  f.model.Parameters.GoalWidth = 272;  // left lower post at (-200, 5)
  GameObject& robot = f.Body(1);
  robot.Radius = 1;
  robot.X = -199;  // touching the left and the bottom wall
  robot.Y = 1;
  f.Step();
  EXPECT_NEAR(DistanceBetween(robot.X, robot.Y, -200, 5), 1 + PostRadius, 1e-12);
  EXPECT_LT(robot.Y, 0);
}

TEST(StepWorkspace, ReservedLevelsServeEveryDepthAndGrowBeyond) {
  StepWorkspace workspace;
  workspace.Reserve(5, 2);
  StepTables* top = &workspace.Level(0);
  EXPECT_EQ(top->Heading.size(), 5u);
  EXPECT_EQ(workspace.Level(2).Collided.size(), 5u);
  // A level beyond the reserve is added without moving the ones in use.
  EXPECT_EQ(workspace.Level(200).ImpulseX.size(), 5u);
  EXPECT_EQ(&workspace.Level(0), top);
  EXPECT_EQ(workspace.Level(-1).Heading.size(), 5u);
}

TEST(StepWorkspace, StepWorldCopesWithAnUnreservedWorkspaceAndNoBodies) {
  StepWorldFixture f(5);
  StepWorkspace fresh;  // tables sized on first use
  f.Body(0).Vx = 10;
  EXPECT_EQ(StepWorld(f.Model(), f.world, fresh, Dt, 0), 0);
  EXPECT_EQ(f.Body(0).X, Dt * 10);

  testing::ModelWorld empty(0);
  EXPECT_EQ(StepWorld(empty.Model, empty.World, fresh, Dt, 0), 0);
}

// Headings are kept across steps and levels by their velocity's bits: a
// workspace that last stepped another world steps this one as a fresh one does.
TEST(StepWorkspace, RememberedHeadingsNeverLeakIntoAnotherWorld) {
  auto driving = [](double turn) {
    StepWorldFixture f(5);
    f.model.Parameters.MaxDepth = 3;  // contacts split the step
    for (int32_t i = 1; i <= 4; ++i) {
      f.Body(i).Y = 150 + 9 * (i % 2);
      f.Body(i).X = -30 + 15 * i;
      f.Body(i).Vx = i % 2 ? 40 : -40;
      f.Body(i).Vy = turn * i;
      f.Body(i).Omega = turn;
    }
    f.Body(0).Vx = 25;
    return f;
  };
  StepWorldFixture mine = driving(0.5);
  StepWorldFixture same = driving(0.5);
  StepWorldFixture other = driving(-3);
  StepWorkspace fresh;
  StepWorkspace used;
  for (int step = 0; step < 20; ++step) StepWorld(other.Model(), other.world, used, Dt, 0);
  for (int step = 0; step < 40; ++step) {
    SCOPED_TRACE(step);
    StepWorld(mine.Model(), mine.world, fresh, Dt, 0);
    StepWorld(same.Model(), same.world, used, Dt, 0);
    ASSERT_TRUE(mine.world == same.world);
  }
}

}  // namespace
}  // namespace vfoot
