/*
 * Exercises the match tick from outside: a test builds a small match, edits its world directly,
 * calls MatchTick with a step of 0.05 and compares the state left behind. The grading of a ball's
 * place and speed is tested by itself first, because the stall tests then build on it: the tick
 * adds the grade to a counter and restarts play when that is full. The agent tests seat one plain
 * function for both teams and reach it through a global probe, which carries orders in and
 * observations out. The fixture resets that probe before a test sets its orders.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "sim/geometry.h"
#include "agents/library_agent.h"
#include "match/match.h"
#include "match_fixture.h"

namespace vfoot {
namespace {

using vfoot::testing::MakeMatch;

// --- Stalled-ball levels -------------------------------------------------

struct StallCase {
  const char* name;
  double x, y, vx, vy;
  int32_t level;
};

// GoogleTest finds this by argument-dependent lookup and shows a failing case by its name instead
// of as raw bytes.
void PrintTo(const StallCase& c, std::ostream* os) { *os << c.name; }

class BallStallLevelTest : public ::testing::TestWithParam<StallCase> {};

TEST_P(BallStallLevelTest, GradesTheBall) {
  auto m = MakeMatch(1);
  // HalfLength 300, Width 300, GoalWidth 80: mouth band 98..202 with the
  // 12-unit margins; ball radius 4, MaxRobotSpeed 50.
  GameObject& ball = m->World.Bodies[0];
  const StallCase& c = GetParam();
  ball.X = c.x;
  ball.Y = c.y;
  ball.Vx = c.vx;
  ball.Vy = c.vy;
  EXPECT_EQ(BallStallLevel(m->Model, m->World), c.level);
}

// A corner grades 2 even at speed 40, while the same speed along a touch line grades 0. The slow
// limit is strict: with MaxRobotSpeed 50, a ball moving at exactly 50 / 3 no longer counts as
// slow. The band is 150 plus or minus 40 for the mouth and 12 for the margin, so y = 99 lies
// inside it and 97.5 outside. The names become parts of test names, so they must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, BallStallLevelTest,
    ::testing::Values(
        StallCase{"CornerTopLeft", -290, 290, 0, 0, 2},
        StallCase{"CornerBottomRightFast", 285, 5, 40, 0, 2},
        StallCase{"LeftEndLineBelowBandAtRest", -296, 50, 0, RestMarker, 1},
        StallCase{"LeftEndLineAtExactlyAThirdOfRobotSpeed", -296, 50, 0, 50.0 / 3, 0},
        StallCase{"LeftEndLineInsideMouthBand", -296, 100, 0, 0, 0},
        // Within the 12 units beside the mouth, though not within 10.
        StallCase{"LeftEndLineAtTheLowerEdgeOfTheBand", -296, 99, 0, 0, 0},
        StallCase{"RightEndLineAtTheUpperEdgeOfTheBand", 296, 201, 0, 0, 0},
        StallCase{"LeftEndLineJustBelowTheBand", -296, 97.5, 0, 0, 1},
        StallCase{"RightEndLineAboveBandSlow", 296, 250, 0, 1, 1},
        StallCase{"AlongBottomTouchLineSlow", 0, 5, 1, 0, 1},
        StallCase{"AlongTopTouchLineFast", 0, 295, 40, 0, 0},
        StallCase{"MidField", 0, 150, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Clock, halves, stall rule -------------------------------------------

TEST(MatchTick, HalfEndsOnTheFirstTickPastTheDuration) {
  auto m = MakeMatch(1, 1, [](MatchParameters& g) {
    g.HalfDuration = 45;
    // At two levels a tick, the roughly 900 ticks of a half gather at most 1800 levels. By the
    // scale of the corner test, 40 levels to a second, this limit stands for 40000, so the stall
    // rule cannot restart play here.
    g.StallLimit = 1000;
  });
  // The tick on which the accumulated clock first exceeds 45.
  int expectedTicks = 0;
  // Sums the step instead of dividing 45 by 0.05, because rounding errors pile up in the clock too
  // and decide whether tick 900 or 901 is the first one past 45. The count equals the number of
  // additions made.
  for (double clock = 0; clock <= 45; clock += 0.05) ++expectedTicks;

  int ticks = 0;
  while (m->World.State.Half == 1) {
    MatchTick(*m, 0.05);
    ++ticks;
    // The tick that ends the half has already set the clock back to zero, so the display is
    // compared just for ticks that stay in the half.
    if (m->World.State.Half == 1) {
      EXPECT_EQ(m->World.State.Minutes, static_cast<int>(m->World.State.Clock) / 60);
      EXPECT_EQ(m->World.State.Seconds, static_cast<int>(m->World.State.Clock) % 60);
    }
  }
  EXPECT_EQ(ticks, expectedTicks);
  EXPECT_EQ(m->World.State.Clock, 0);
  EXPECT_EQ(m->World.State.Minutes, 0);
  EXPECT_EQ(m->World.State.Seconds, 0);
  EXPECT_EQ(m->World.State.Half, 2);
  // Starts at 1 to leave out the ball, which a kickoff need not put exactly on its spot; the
  // corner test below allows it 26 units.
  for (int32_t i = 1; i < m->Model.Parameters.Count; ++i) {
    EXPECT_EQ(m->World.Bodies[i].X, m->Model.Formation.StartX[i]);
    EXPECT_EQ(m->World.Bodies[i].Y, m->Model.Formation.StartY[i]);
  }

  while (m->World.State.Half == 2) MatchTick(*m, 0.05);
  EXPECT_EQ(m->World.State.Half, 3);
  // 1000 ticks are about 50 seconds, more than a half lasts, yet half 3 neither ends nor has its
  // clock set back.
  for (int k = 0; k < 1000; ++k) MatchTick(*m, 0.05);
  EXPECT_EQ(m->World.State.Half, 3);
  EXPECT_GT(m->World.State.Clock, 45);
}

TEST(MatchTick, ZeroHalfDurationNeverEndsAHalf) {
  auto m = MakeMatch(1, 1, [](MatchParameters& g) { g.HalfDuration = 0; });
  double clock = 0;
  for (int k = 0; k < 2000; ++k) {
    MatchTick(*m, 0.05);
    clock += 0.05;
  }
  EXPECT_EQ(m->World.State.Half, 1);
  // Exact equality holds because both sides add the same step in the same order. 2000 steps make
  // about 100 seconds, enough to carry into the minutes.
  EXPECT_EQ(m->World.State.Clock, clock);
  EXPECT_EQ(m->World.State.Minutes, static_cast<int>(clock) / 60);
  EXPECT_EQ(m->World.State.Seconds, static_cast<int>(clock) % 60);
}

TEST(MatchTick, StallLimitZeroRestartsEveryTick) {
  auto m = MakeMatch(1, 1, [](MatchParameters& g) { g.StallLimit = 0; });
  GameObject& robot = m->World.Bodies[1];
  // Without a restart the robot would move 20 * 0.05 = 1 unit, so finding it exactly on its start
  // place proves that play was restarted. The reference is read after the tick, which relies on
  // the restart rewriting the bodies in place.
  robot.Vx = 20;
  robot.Vy = 0;
  MatchTick(*m, 0.05);
  EXPECT_EQ(robot.X, m->Model.Formation.StartX[1]);
  EXPECT_EQ(m->World.State.StallCounter, 0);
}

TEST(MatchTick, StallCounterAddsLevelsAndResetsOnLevelZero) {
  auto m = MakeMatch(1, 1, [](MatchParameters& g) { g.StallLimit = 10; });
  GameObject& ball = m->World.Bodies[0];
  ball.X = -290;
  ball.Y = 290;
  ball.Vx = 0;
  ball.Vy = 0;
  MatchTick(*m, 0.05);
  MatchTick(*m, 0.05);
  // Two ticks at corner level 2 make 4, far below the limit, so no restart hides the sum. The
  // later zero therefore comes from the level 0 of midfield.
  EXPECT_EQ(m->World.State.StallCounter, 4);
  ball.X = 0;
  ball.Y = 150;
  MatchTick(*m, 0.05);
  EXPECT_EQ(m->World.State.StallCounter, 0);
}

TEST(MatchTick, CornerBallRestartsAfterStallLimitSeconds) {
  auto m = MakeMatch(1, 1, [](MatchParameters& g) { g.StallLimit = 1; });  // 40 levels: 20 ticks in a corner
  GameObject& ball = m->World.Bodies[0];
  int ticks = 0;
  // The counter is also 0 before the first tick, so the condition must be tested after it. The
  // ball is put back on each pass, so that the step cannot carry it out of the corner; the bound
  // of 100 ends the loop if no restart comes.
  do {
    ball.X = -290;
    ball.Y = 290;
    ball.Vx = 0;
    ball.Vy = 0;
    MatchTick(*m, 0.05);
    ++ticks;
  } while (m->World.State.StallCounter != 0 && ticks < 100);
  EXPECT_EQ(ticks, 20);
  EXPECT_NEAR(ball.X, 0, 26);  // back at the kickoff spot
}

TEST(MatchTick, ScoringTickKeepsTheStallCounter) {
  auto m = MakeMatch(1);
  m->World.State.StallCounter = 7;
  GameObject& ball = m->World.Bodies[0];
  // The centre starts at 295.5 and moves about 30 * 0.05 = 1.5 units to 297, past 296, where the
  // ball's edge touches the goal line. A ball in the mouth grades 0 and would clear the counter,
  // so the 7 that stays shows that a scoring tick skips the stall rule.
  ball.X = 300 - 4 - 0.5;
  ball.Y = 150;
  ball.Vx = 30;
  ball.Vy = 0;
  EXPECT_EQ(MatchTick(*m, 0.05), 1);
  EXPECT_EQ(m->World.State.GoalsRight, 1);
  EXPECT_EQ(m->World.State.StallCounter, 7);
}

// --- Agent phase ------------------------------------------------------------

// What the test agents saw and do; a test agent can only be a plain function.
struct AgentProbe {
  Match* match = nullptr;
  std::vector<int32_t> numbers;
  bool everyBlockWasFresh = true;
  double turn = 0, accel = 0;
  // Both labels need at least five characters, since five bytes are copied without looking for an
  // end. Null switches the write off.
  const char* ownLabel = nullptr;      // written into the caller's record
  const char* foreignLabel = nullptr;  // written into record 1 by robot 2
};
AgentProbe probe;

void ProbeAgent(void* block, int32_t number, double* turn, double* accel) {
  // Fresh: the world as it stood before the tick, plus the labels of the
  // robots already called this tick (the bodies take them only in the step).
  WorldSnapshot fresh(probe.match->Model.Parameters.Count);
  FillSnapshot(fresh, probe.match->Model, probe.match->World);
  if (probe.ownLabel) {
    for (int32_t earlier : probe.numbers) std::memcpy(fresh.Label(earlier), probe.ownLabel, 5);
  }
  // Recorded after the loop above, so that the expected block holds the labels of earlier robots
  // but not this robot's own.
  probe.numbers.push_back(number);
  // Must come before the writes below, or the block would be compared with this call's own
  // changes. What an earlier call scribbled over its header shows up here if it leaks into this
  // one.
  if (std::memcmp(block, fresh.Data(), fresh.Size()) != 0) probe.everyBlockWasFresh = false;
  auto* bytes = static_cast<unsigned char*>(block);
  // The layout is spelled out by hand, as an agent sees it: a header of 90 bytes, records of 53,
  // and the label 48 bytes into a record.
  if (probe.ownLabel) std::memcpy(bytes + 90 + 53 * number + 48, probe.ownLabel, 5);
  if (probe.foreignLabel && number == 2) std::memcpy(bytes + 90 + 53 * 1 + 48, probe.foreignLabel, 5);
  std::memset(bytes, 0xAB, 10);  // scribble over the header too
  *turn = probe.turn;
  *accel = probe.accel;
}

class AgentPhaseTest : public ::testing::Test {
 protected:
  // The entries go into the table before the teams are made from it. The probe is replaced last,
  // which clears orders and results left by an earlier test, and then borrows the match that the
  // fixture owns.
  void SetUp() override {
    match = MakeMatch(2);
    table.Teams[0].Entry = &ProbeAgent;
    table.Teams[1].Entry = &ProbeAgent;
    teams = std::make_unique<InProcessTeams>(table);
    match->Agents = teams->Seats();
    match->Hand.HandNumber = -1;
    probe = AgentProbe{};
    probe.match = match.get();
  }
  std::unique_ptr<Match> match;
  std::unique_ptr<InProcessTeams> teams;
  AgentTable table;
};

TEST_F(AgentPhaseTest, CallsEveryRobotInOrderWithAFreshBlock) {
  probe.ownLabel = "Abc12";
  MatchTick(*match, 0.05);
  EXPECT_EQ(probe.numbers, (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_TRUE(probe.everyBlockWasFresh);
}

TEST_F(AgentPhaseTest, CommandsBecomePerSecondByDivision) {
  probe.turn = 0.0123;
  probe.accel = 0.0037;
  MatchTick(*match, 0.05);
  for (int32_t i = 1; i <= 4; ++i) {
    // The results, 0.246 and about 1.48, lie far below the fixture's limits, so no clamp changes
    // them. The order of division matters for exact equality: dividing once by 0.05 * 0.05 may
    // round differently.
    EXPECT_EQ(match->World.Bodies[i].Omega, 0.0123 / 0.05);
    EXPECT_EQ(match->World.Bodies[i].Accel, 0.0037 / 0.05 / 0.05);
  }
}

TEST_F(AgentPhaseTest, OwnLabelsLastAndForeignWritesDoNot) {
  probe.ownLabel = "Ace01";
  // Robot 2 writes this into record 1 after robot 1 has had its turn, so a tick that took over the
  // whole block would show it as robot 1's label.
  probe.foreignLabel = "Fake!";
  MatchTick(*match, 0.05);
  for (int32_t i = 1; i <= 4; ++i) EXPECT_STREQ(match->World.Bodies[i].Label, "Ace01");
  EXPECT_EQ(std::memcmp(SnapshotLabel(match->Snapshot, 1), "Ace01", 5), 0);

  KickoffReset(*match);
  for (int32_t i = 1; i <= 4; ++i) EXPECT_STREQ(match->World.Bodies[i].Label, "Robot");
}

TEST_F(AgentPhaseTest, MissingAgentsGiveZeroCommandsEveryTick) {
  match->Agents = {nullptr, nullptr};
  // Nonzero values left from before show that a missing agent overwrites the commands with zero
  // and does not let the old ones run on.
  match->World.Bodies[1].Accel = 5;
  match->World.Bodies[1].Omega = 5;
  MatchTick(*match, 0.05);
  EXPECT_EQ(match->World.Bodies[1].Accel, 0);
  EXPECT_EQ(match->World.Bodies[1].Omega, 0);
}

TEST_F(AgentPhaseTest, BlockAfterTheTickShowsTheStateAfterTheStep) {
  // This gives 0.01 / 0.05 / 0.05, about 4, so the robots move and a block left from before the
  // step would differ. The agents also scribble over their headers, which must not show in the
  // published block.
  probe.accel = 0.01;
  MatchTick(*match, 0.05);
  WorldSnapshot fresh(match->Model.Parameters.Count);
  FillSnapshot(fresh, match->Model, match->World);
  EXPECT_EQ(std::memcmp(match->Snapshot.Data(), fresh.Data(), fresh.Size()), 0);
}

}  // namespace
}  // namespace vfoot
