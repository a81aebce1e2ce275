// Phase 3 of the motion step: separation, impact times, split steps and the
// two ways of resolving contacts.
#include <gtest/gtest.h>

#include <cmath>

#include "sim/geometry.h"
#include "sim/motion.h"
#include "tests/sim/step_world_fixture.h"

namespace vfoot {
namespace {

using testing::DistanceBetween;
using testing::StepWorldFixture;

GameObject Disc(double x, double y, double vx, double vy, double radius, double mass = 1) {
  GameObject body;
  body.X = x;
  body.Y = y;
  body.Vx = vx;
  body.Vy = vy;
  body.Radius = radius;
  body.Mass = mass;
  body.Kind = 'r';
  return body;
}

struct OverlapCase {
  const char* what;
  double px, py, qx, qy, pMass, qMass;
};

// Radii 4 and 8: the pair ends 12 apart, each moved by its mass share.
TEST(SeparateOverlaps, OverlappingPairEndsExactlyTouchingHeavierMovingLess) {
  const OverlapCase cases[] = {
      {"along x", 0, 150, 6, 150, 1, 3},
      {"diagonal", 10, 10, 14, 13, 2, 2},
      {"deep", 50, 50, 49, 51.5, 5, 1},
  };
  for (const OverlapCase& c : cases) {
    World w(2);
    w.Bodies = {Disc(c.px, c.py, 3, -2, 4, c.pMass), Disc(c.qx, c.qy, 1, 1, 8, c.qMass)};
    SeparateOverlaps(w.Bodies);
    const GameObject& p = w.Bodies[0];
    const GameObject& q = w.Bodies[1];
    EXPECT_NEAR(DistanceBetween(p.X, p.Y, q.X, q.Y), 12, 1e-12) << c.what;
    const double moveP = DistanceBetween(p.X, p.Y, c.px, c.py);
    const double moveQ = DistanceBetween(q.X, q.Y, c.qx, c.qy);
    EXPECT_NEAR(moveP * c.pMass, moveQ * c.qMass, 1e-12) << c.what;
    EXPECT_GT(DistanceBetween(p.X, p.Y, c.qx, c.qy), DistanceBetween(c.px, c.py, c.qx, c.qy));
    EXPECT_EQ(p.Vx, 3);
    EXPECT_EQ(q.Vy, 1);
  }
}

TEST(SeparateOverlaps, TouchingOrSeparatePairsStayPut) {
  for (double gap : {12.0, 12.5}) {
    World w(2);
    w.Bodies = {Disc(0, 0, 0, 0, 4), Disc(gap, 0, 0, 0, 8)};
    SeparateOverlaps(w.Bodies);
    EXPECT_EQ(w.Bodies[0].X, 0);
    EXPECT_EQ(w.Bodies[1].X, gap);
    EXPECT_EQ(w.Bodies[1].Y, 0);
  }
}

TEST(SeparateOverlaps, CoincidentCentresSeparateAlongPlusY) {
  World w(2);
  w.Bodies = {Disc(0, 150, 0, 0, 5, 1), Disc(0.0005, 149.9995, 0, 0, 5, 3)};
  const double overlap = 10 - std::hypot(0.0005, 0.0005);
  SeparateOverlaps(w.Bodies);
  const GameObject& p = w.Bodies[0];
  const GameObject& q = w.Bodies[1];
  EXPECT_NEAR(p.Y, 150 + overlap * 3 / 4, 1e-12);  // lower index goes up
  EXPECT_NEAR(q.Y, 149.9995 - overlap / 4, 1e-12);
  EXPECT_NEAR(p.X, 0, 1e-9);
  EXPECT_NEAR(q.X, 0.0005, 1e-9);
}

TEST(SeparateOverlaps, LaterPairsSeeEarlierMoves) {
  // Body 1 is pushed into body 2 by the first pair; the pair (1, 2) only
  // overlaps because of that move.
  World w(3);
  w.Bodies = {Disc(0, 0, 0, 0, 5), Disc(8, 0, 0, 0, 5), Disc(18.5, 0, 0, 0, 5)};
  SeparateOverlaps(w.Bodies);
  EXPECT_NEAR(w.Bodies[0].X, -1, 1e-12);
  EXPECT_NEAR(w.Bodies[1].X, 8.75, 1e-12);
  EXPECT_NEAR(w.Bodies[2].X, 18.75, 1e-12);
}

struct ImpactCase {
  const char* what;
  GameObject p, q;
  double dt;
  bool hit;
  double t;
};

TEST(TimeOfImpact, FindsTheFirstTouchWithinTheStep) {
  const ImpactCase cases[] = {
      {"head-on, touching exactly at dt", Disc(0, 0, 10, 0, 5), Disc(30, 0, -10, 0, 5), 1, true, 1},
      {"head-on, touching just after dt", Disc(0, 0, 10, 0, 5), Disc(30, 0, -10, 0, 5), 0.999, false, 0},
      {"one at rest", Disc(0, 0, 0, 0, 4), Disc(20, 0, -40, 0, 8), 0.25, true, 0.2},
      {"touching and approaching: t = 0", Disc(0, 0, 1, 0, 5), Disc(10, 0, -1, 0, 5), 1, true, 0},
      {"touching and separating", Disc(0, 0, -1, 0, 5), Disc(10, 0, 1, 0, 5), 1, false, 0},
      {"overlapping at the start", Disc(0, 0, 1, 0, 5), Disc(8, 0, -1, 0, 5), 1, false, 0},
      {"relative speed squared below 0.001", Disc(0, 0, 0.01, 0, 5), Disc(10, 0, -0.01, 0, 5), 1, false, 0},
      {"passing by", Disc(0, 0, 10, 0, 5), Disc(30, 20, -10, 0, 5), 10, false, 0},
  };
  for (const ImpactCase& c : cases) {
    double t = -1;
    EXPECT_EQ(TimeOfImpact(c.p, c.q, c.dt, t), c.hit) << c.what;
    if (c.hit) {
      EXPECT_EQ(t, c.t) << c.what;
    }
    double swapped = -1;
    EXPECT_EQ(TimeOfImpact(c.q, c.p, c.dt, swapped), c.hit) << c.what;
    if (c.hit) {
      EXPECT_EQ(swapped, t) << c.what;
    }
  }
}

struct HeadOnCase {
  const char* what;
  int32_t p, q;  // body indices
  int32_t maxDepth;
  double ballElasticity, robotElasticity;
  double wantVp, wantVq;
};

// Equal masses, speeds 40 and -40, 2 units apart: contact at t = dt / 2.
TEST(PairImpacts, HeadOnContactsExchangeMomentumWithThePairRestitution) {
  const HeadOnCase cases[] = {
      {"robots, sequential", 1, 2, 2, 0.3, 1, -40, 40},
      {"robots, simultaneous", 1, 2, 0, 0.3, 1, -40, 40},
      {"robots use RobotElasticity", 1, 2, 2, 1, 0.5, -20, 20},
      {"ball uses BallElasticity", 0, 1, 2, 0.5, 1, -20, 20},
      {"ball, simultaneous", 0, 1, 0, 0.5, 1, -20, 20},
  };
  for (const HeadOnCase& c : cases) {
    StepWorldFixture f(3);
    MatchParameters& g = f.model.Parameters;
    g.MaxDepth = c.maxDepth;
    g.BallElasticity = c.ballElasticity;
    g.RobotElasticity = c.robotElasticity;
    g.BallFriction = 1;
    f.Body(0).Y = 50;  // out of the way unless it takes part
    GameObject& p = f.Body(c.p);
    GameObject& q = f.Body(c.q);
    const double start = (p.Radius + q.Radius) / 2 + 1;
    p = Disc(-start, 150, 40, 0, p.Radius);
    q = Disc(start, 150, -40, 0, q.Radius);
    p.Kind = c.p == 0 ? 'b' : 'r';

    f.Step();
    EXPECT_NEAR(p.Vx, c.wantVp, 1e-9) << c.what;
    EXPECT_NEAR(q.Vx, c.wantVq, 1e-9) << c.what;
    // Sequential: moved to the contact, then on with the new velocity, and
    // not again by the motion phase. Simultaneous: the new velocity from the
    // start of the step.
    const bool sequential = c.maxDepth > 0;
    const double wantPx = sequential ? -start + 0.025 * 40 + 0.025 * c.wantVp : -start + 0.05 * c.wantVp;
    const double wantQx = sequential ? start - 0.025 * 40 + 0.025 * c.wantVq : start + 0.05 * c.wantVq;
    EXPECT_NEAR(p.X, wantPx, 1e-9) << c.what;
    EXPECT_NEAR(q.X, wantQx, 1e-9) << c.what;
  }
}

struct SplitCase {
  const char* what;
  int32_t count, maxDepth;
  double pairY, thirdX, thirdY;
  bool split;
};

// The ball at rest is hit by robot 1 (equal masses, restitution 1) at t =
// dt / 2; robot 2, at rest facing 1.0, may be the third body. A split step
// runs the contact at depth 1 (simultaneous) and applies the ball friction
// of 0.5 twice.
TEST(SplitStep, ContactsNearAThirdBodyOrAWallSplitTheStep) {
  const SplitCase cases[] = {
      {"pair near the bottom wall, third body far", 3, 1, 10, -60, 250, true},
      {"third body within the margin", 3, 1, 150, 0, 165, true},
      {"third body beyond the margin", 3, 1, 150, 0, 170, false},
      {"fewer than three bodies", 2, 1, 10, 0, 0, false},
      {"MaxDepth 0 never splits", 3, 0, 10, -60, 250, false},
  };
  for (const SplitCase& c : cases) {
    StepWorldFixture f(c.count);
    MatchParameters& g = f.model.Parameters;
    g.MaxDepth = c.maxDepth;
    g.BallElasticity = 1;
    g.BallFriction = 0.5;
    GameObject& ball = f.Body(0);
    GameObject& robot = f.Body(1);
    ball.X = 0;
    ball.Y = c.pairY;
    robot = Disc(-13, c.pairY, 40, 0, 8, 1);
    if (c.count > 2) {
      f.Body(2).X = c.thirdX;
      f.Body(2).Y = c.thirdY;
      f.Body(2).Vx = 1.0;
    }

    EXPECT_EQ(f.Step(), 0) << c.what;
    double wantRobotX = -12, wantBallX = 1, wantBallSpeed = 20;  // sequential
    if (c.split) {
      wantRobotX = -13;
      wantBallX = 1.5;
      wantBallSpeed = 10;
    } else if (c.maxDepth == 0) {
      wantRobotX = -13;
      wantBallX = 2;
    }
    EXPECT_NEAR(robot.X, wantRobotX, 1e-9) << c.what;
    EXPECT_EQ(robot.Vy, RestMarker) << c.what;
    EXPECT_NEAR(ball.X, wantBallX, 1e-9) << c.what;
    EXPECT_NEAR(Speed(ball.Vx, ball.Vy), wantBallSpeed, 1e-9) << c.what;
    if (c.count > 2) {
      EXPECT_EQ(f.Body(2).Vx, 1.0) << c.what;  // heading kept through the halves
      EXPECT_EQ(f.Body(2).Vy, RestMarker) << c.what;
    }
  }
}

// Robots 1 and 2 collide near the bottom wall, which splits the step; the ball
// scores in the first half step, so the second never runs.
TEST(SplitStep, GoalInTheFirstHalfEndsTheStep) {
  StepWorldFixture f(5);
  f.model.Parameters.MaxDepth = 1;
  f.model.Formation.StartVx[1] = 10;
  f.model.Formation.StartVy[1] = 0;
  f.model.Formation.StartVy[3] = 0;
  f.Body(0).X = 195;
  f.Body(0).Vx = 100;
  f.Body(1) = Disc(-9, 10, 40, 0, 8);
  f.Body(2) = Disc(9, 10, -40, 0, 8);
  GameObject& turning = f.Body(3);  // at rest facing 1.0, turning at 2 rad/s
  turning.Vx = 1.0;
  turning.Omega = 2;

  EXPECT_EQ(f.Step(), 1);
  EXPECT_EQ(f.world.State.GoalsRight, 1);
  EXPECT_EQ(f.world.State.GoalsLeft, 0);
  // Kickoff formation untouched by a second half step.
  EXPECT_EQ(f.Body(1).X, -120);
  EXPECT_EQ(f.Body(1).Vx, 10);
  // Placed at rest: the heading of the half step that scored (dt / 2 of turning).
  EXPECT_NEAR(turning.Vx, 1.05, 1e-12);
  EXPECT_EQ(turning.Vy, RestMarker);
}

struct PredictiveCase {
  const char* what;
  int32_t body;
  double x, y, vx, vy;
  bool alongX;
  int wantResult;
  double wantPosition, wantVelocity;
};

constexpr double PostVx = 40 - (-18 * 40 * 1.5 / 17 / 17) * -18;  // normal from 18 away

// At the depth limit velocities are turned back before the bodies move.
TEST(PredictiveBounces, TurnBodiesBackBeforeTheyCross) {
  const PredictiveCase cases[] = {
      {"robot about to cross the right wall", 1, 191, 250, 40, 0, true, 0, 190, -20},
      {"robot about to cross the bottom wall", 1, 0, 9, 0, -40, false, 0, 10, 20},
      {"ball about to cross the top wall", 0, 0, 295, 0, 40, false, 0, 293.4, -0.9 * 32},
      {"robot predicted into the right upper post", 1, 182, 209, 40, 0, true, 0, 182 + 0.05 * PostVx,
       PostVx},
      {"ball heading into the goal is not turned", 0, 195, 150, 40, 0, true, 1, 0, 0},
  };
  for (const PredictiveCase& c : cases) {
    StepWorldFixture f(3);
    GameObject& body = f.Body(c.body);
    body.X = c.x;
    body.Y = c.y;
    body.Vx = c.vx;
    body.Vy = c.vy;
    EXPECT_EQ(f.Step(), c.wantResult) << c.what;
    if (c.wantResult != 0) continue;
    EXPECT_NEAR(c.alongX ? body.X : body.Y, c.wantPosition, 1e-9) << c.what;
    EXPECT_NEAR(c.alongX ? body.Vx : body.Vy, c.wantVelocity, 1e-9) << c.what;
  }
}

}  // namespace
}  // namespace vfoot
