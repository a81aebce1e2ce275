#include "sim/records.h"

#include <gtest/gtest.h>

#include <cstring>

#include "sim/geometry.h"
#include "sim/model.h"
#include "tests/support/model_world.h"

namespace vfoot {
namespace {

// Raw generator sequence from state 0: x = x * 22695477 + 1.
uint32_t RawStep(uint32_t state) { return state * 22695477u + 1u; }

TEST(MatchRandom, SeedingDiscardsOneDrawAndRepeats) {
  MatchRandom a, b;
  RandomSeed(a, 12345);
  RandomSeed(b, 12345);
  uint32_t raw = RawStep(12345);  // the discarded draw
  for (int k = 0; k < 5; ++k) {
    raw = RawStep(raw);
    const int32_t expected = static_cast<int32_t>((raw >> 16) & 0x7FFF);
    EXPECT_EQ(RandomNext(a), expected);
    EXPECT_EQ(RandomNext(b), expected);
  }
}

// A one-robot-per-team world with a known start formation.
struct KickoffFixture : ::testing::Test {
  testing::ModelWorld both{3};
  MatchModel& model = both.Model;
  World& world = both.World;
  void SetUp() override {
    Face& f = model.Formation;
    f.Radius = {4, 6, 7};
    f.Mass = {1, 10, 12};
    f.StartX = {0, -100, 100};
    f.StartY = {150, 140, 160};
    f.StartVx = {0, 1.5, 3};
    f.StartVy = {0, RestMarker, 4};
    f.Tag = {0, 7, 8};
    model.Parameters.Team1Count = 1;
  }
  // Seeds the generator so that the next draw is `draw`.
  void ForceNextDraws(uint32_t state) { world.Random.State = state; }
};

TEST_F(KickoffFixture, BallOffsetSpansMinus25ToPlus26) {
  // Find generator states whose next draw is 0 and 32767.
  struct Case { int32_t draw; double offset; };
  for (Case c : {Case{0, -25}, Case{32767, 26}}) {
    uint32_t state = 0;
    for (uint32_t s = 0;; ++s) {
      MatchRandom probe{s};
      if (RandomNext(probe) == c.draw) { state = s; break; }
    }
    ForceNextDraws(state);
    PlaceKickoff(model, world);
    EXPECT_EQ(world.Bodies[0].X, c.offset) << "draw " << c.draw;
  }
}

TEST_F(KickoffFixture, XTakesTheFirstDrawAndYTheSecond) {
  MatchRandom copy = world.Random;
  const int32_t r1 = RandomNext(copy), r2 = RandomNext(copy);
  PlaceKickoff(model, world);
  const GameObject& ball = world.Bodies[0];
  EXPECT_EQ(ball.X, r1 * 51 / 32767 - 25 + 0.0);
  EXPECT_EQ(ball.Y, r2 * 51 / 32767 - 25 + 150.0);
  EXPECT_EQ(world.Random.State, copy.State);
}

TEST_F(KickoffFixture, ResetsLabelsKindsAndVelocities) {
  for (GameObject& body : world.Bodies) std::memcpy(body.Label, "XXXXX", 6);
  world.Bodies[1].Accel = 5;
  world.Bodies[1].Omega = 2;
  PlaceKickoff(model, world);

  const auto& obj = world.Bodies;
  EXPECT_STREQ(obj[0].Label, "Ball ");
  EXPECT_STREQ(obj[1].Label, "Robot");
  EXPECT_STREQ(obj[2].Label, "Robot");
  EXPECT_EQ(obj[0].Kind, 'b');
  EXPECT_EQ(obj[1].Kind, 'r');
  EXPECT_EQ(obj[1].Accel, 0);
  EXPECT_EQ(obj[1].Omega, 0);
  EXPECT_EQ(obj[2].Tag, 8);
  EXPECT_EQ(obj[2].Radius, 7);
  EXPECT_EQ(obj[2].Mass, 12);
  // The ball gets a true zero velocity: heading pi/2, speed 0.
  EXPECT_EQ(obj[0].Vx, 0);
  EXPECT_EQ(obj[0].Vy, 0);
  EXPECT_EQ(Heading(obj[0].Vx, obj[0].Vy), HalfPi);
  // A start velocity (1.5, 2000) is a robot at rest facing 1.5.
  EXPECT_EQ(Speed(obj[1].Vx, obj[1].Vy), 0);
  EXPECT_EQ(Heading(obj[1].Vx, obj[1].Vy), 1.5);
  EXPECT_EQ(Speed(obj[2].Vx, obj[2].Vy), 5);
}

}  // namespace
}  // namespace vfoot
