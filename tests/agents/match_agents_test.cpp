// Agents inside whole matches: what the tick makes of their commands, labels
// and failures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "agent_folders.h"
#include "agents/library_agent.h"
#include "match/match.h"
#include "faulty_modes.h"
#include "fixed_commands.h"

namespace vfoot {
namespace {

using testing::AgentFolder;
using testing::DefaultMatchFolder;

// The default match (5 v 5) with the agents of one test folder.
class AgentMatch : public ::testing::Test {
 protected:
  // Call this before using match, which is null until then. The agents are loaded first because
  // the seats are made from them, and the seats are in place before the first tick.
  void Start(const char* folder) {
    agents = LoadAgents(AgentFolder(folder));
    ASSERT_NE(agents.Teams[0].Entry, nullptr) << agents.Teams[0].Problem;
    ASSERT_NE(agents.Teams[1].Entry, nullptr) << agents.Teams[1].Problem;
    LoadOptions options;
    options.Seed = 7;
    match = LoadMatch(DefaultMatchFolder, options);
    teams = std::make_unique<InProcessTeams>(agents);
    match->Agents = teams->Seats();
  }
  // The explicit length keeps a zero byte inside the label, where a plain C string would end.
  std::string LabelOf(int32_t i) const { return std::string(match->World.Bodies[i].Label, 5); }
  const GameObject& Body(int32_t i) const { return match->World.Bodies[i]; }

  // Keep this order: members are destroyed in reverse, so the match goes before the teams that
  // gave it its seats, and the table of agents goes last.
  AgentTable agents;
  std::unique_ptr<InProcessTeams> teams;
  std::unique_ptr<Match> match;
};

TEST_F(AgentMatch, CommandsBecomePerSecondAccelAndOmega) {
  Start("fixed");
  MatchTick(*match);
  for (int32_t i = 1; i <= 10; ++i) {
    SCOPED_TRACE(i);
    // Commands are per step of 0.05 s. Robot 1's turn of about 0.0012346 becomes an Omega of about
    // 0.024691. The comparison is exact, so the acceleration is divided twice, as dividing once by
    // 0.0025 could round differently.
    EXPECT_EQ(Body(i).Accel, FIXED_ACCEL(i) / 0.05 / 0.05);
    EXPECT_EQ(Body(i).Omega, FIXED_TURN(i) / 0.05);
  }
}

TEST_F(AgentMatch, LabelsCopyBackAndResetAtKickoff) {
  Start("fixed");
  MatchTick(*match);
  for (int32_t i = 1; i <= 10; ++i) {
    // Two digits and a space fill the five characters: "Fx03 " for robot 3, "Fx10 " for robot 10.
    const std::string expected = std::string("Fx") + char('0' + i / 10) + char('0' + i % 10) + " ";
    EXPECT_EQ(LabelOf(i), expected);
    EXPECT_EQ(Body(i).Label[5], '\0');
    EXPECT_EQ(std::string(SnapshotLabel(match->Snapshot, static_cast<int16_t>(i)), 5), expected);
  }
  KickoffReset(*match);
  for (int32_t i = 1; i <= 10; ++i) EXPECT_EQ(LabelOf(i), "Robot");
  EXPECT_EQ(LabelOf(0), "Ball ");
}

TEST_F(AgentMatch, WritesOutsideTheOwnLabelDoNotLast) {
  Start("scribbler");  // team 1 writes team 2's labels, the ball's and the header
  // The scribbler reads the robot count from the very header it overwrites. If the damage lasted,
  // its next call would find 32639 robots and aim its labels far outside the block.
  for (int tick = 0; tick < 3; ++tick) MatchTick(*match);
  EXPECT_EQ(LabelOf(0), "Ball ");
  for (int32_t i = 6; i <= 10; ++i) EXPECT_EQ(LabelOf(i), "Robot");
  for (int32_t i = 1; i <= 5; ++i) EXPECT_EQ(LabelOf(i), std::string("M\0ne!", 5));  // zero byte kept
  EXPECT_EQ(SnapshotVersion(match->Snapshot), 256);
  EXPECT_EQ(SnapshotRobotCount(match->Snapshot), 10);
  EXPECT_EQ(SnapshotHalfLength(match->Snapshot), 350.0);
  // The scribbler commands an acceleration of 0.002, so a zero here shows that none of it reached
  // team 2.
  for (int32_t i = 6; i <= 10; ++i) EXPECT_EQ(Body(i).Accel, 0.0);
}

TEST_F(AgentMatch, FailingAgentCostsOnlyItsOwnRobots) {
  Start("faulty");  // team 1's robots 1..5: exception, null write, NaN, infinity, division by zero
  // Repeated ticks show that a failure neither ends the match nor spoils the calls that come after
  // it.
  for (int tick = 0; tick < 3; ++tick) {
    MatchTick(*match);
    for (int32_t i = 1; i <= 5; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(Body(i).Accel, 0.0);
      EXPECT_EQ(Body(i).Omega, 0.0);
      EXPECT_EQ(LabelOf(i), "Robot");
    }
    // Team 2 must get its exact commands although it plays in the same process as the failing
    // agent.
    for (int32_t i = 6; i <= 10; ++i) {
      EXPECT_EQ(Body(i).Accel, FIXED_ACCEL(i) / 0.05 / 0.05);
      EXPECT_EQ(Body(i).Omega, FIXED_TURN(i) / 0.05);
    }
  }
}

}  // namespace
}  // namespace vfoot
