// The agent phase of a tick as the match runs it: each team's answers
// become the robots' commands, a faulted call costs its robot both commands
// (hand steering does not rescue it) and is noted, and the hand-steered
// robot is steered from the block as its own call left it.
#include "agents/collect_commands.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "agent_folders.h"
#include "agents/library_agent.h"
#include "fixed_commands.h"
#include "small_world.h"

namespace vfoot {
namespace {

using testing::AgentFolder;
using testing::SmallWorld;

constexpr double FakeTurn = 0.03125;
constexpr double FakeAccel = 0.0078125;

// A team that answers from a table: robot i gets Answers[i], or the fake
// commands when it has no row; each call writes the label "Fk<i>" into the
// view, and the copy kept for the hand-steered robot says a field longer
// by KeptStretch than the view does, as an agent that wrote into the
// header of its block would leave it.
class FakeTeam : public TeamAgent {
 public:
  std::map<int32_t, AgentAnswer> Answers;
  double KeptStretch = 200;

  void PlayTeam(WorldSnapshot& view, int32_t first, int32_t last, int32_t keep, WorldSnapshot& kept,
                AgentAnswer* answers) override {
    for (int32_t i = first; i <= last; ++i) {
      const auto row = Answers.find(i);
      answers[i - first] = row != Answers.end() ? row->second : AgentAnswer{FakeTurn, FakeAccel, {}};
      const std::string label = "Fk" + std::to_string(i) + "  ";
      std::memcpy(view.Label(i), label.data(), LabelBytes);
      if (i == keep) {
        std::memcpy(kept.Data(), view.Data(), view.Size());
        const double stretched = SnapshotHalfLength(view) + KeptStretch;
        std::memcpy(kept.Data() + offsetof(SnapshotHeader, FieldMaxX), &stretched, sizeof stretched);
      }
    }
  }
};

// One tick's agent phase on a small world: robots 1, 2 of team 1 and 3, 4
// of team 2, at rest facing pi/2.
struct Phase {
  explicit Phase(int32_t count = 5) : world(count), commands(static_cast<std::size_t>(count)) {}
  void Run(const std::array<TeamAgent*, 2>& agents, const HandControl& hand = NoHand(), int64_t tick = 1) {
    CollectCommands(world.Block, agents, hand, tick, work, commands.data(), faults);
  }
  static HandControl NoHand() {
    HandControl hand;
    hand.HandNumber = -1;
    return hand;
  }
  // The pointer 100 units straight ahead of robot `number`.
  HandControl HandAbove(int32_t number) const {
    const auto i = static_cast<int16_t>(number);
    HandControl hand;
    hand.HandNumber = number;
    hand.MouseX = SnapshotX(world.Block, i) + SnapshotHalfLength(world.Block);
    hand.MouseY = SnapshotWidth(world.Block) - (SnapshotY(world.Block, i) + 100);
    return hand;
  }

  SmallWorld world;
  CommandCollector work;
  std::vector<RobotCommand> commands;
  std::array<TeamFaults, 2> faults;
};

// What hand steering gives robot `number` toward `hand`'s pointer read with
// the header of `block`.
RobotCommand Steered(const WorldSnapshot& block, const HandControl& hand, int32_t number) {
  RobotCommand c;
  ApplyHandSteering(hand, block, number, c.Turn, c.Accel);
  return c;
}

TEST(CollectCommands, EachRobotGetsItsTeamsAnswerAndTheLabelItsCallLeft) {
  Phase phase;
  FakeTeam one, two;
  two.Answers[4] = {-0.5, 0.25, {}};
  phase.Run({&one, &two});
  for (int32_t i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(phase.commands[i].Turn, i == 4 ? -0.5 : FakeTurn);
    EXPECT_EQ(phase.commands[i].Accel, i == 4 ? 0.25 : FakeAccel);
    EXPECT_EQ(std::string(phase.commands[i].Label, 5), "Fk" + std::to_string(i) + "  ");
  }
  EXPECT_EQ(phase.faults[0].Total() + phase.faults[1].Total(), 0);
}

TEST(CollectCommands, ATeamWithoutAgentGetsZeroCommandsAndKeepsItsLabels) {
  Phase phase;
  FakeTeam one;
  phase.Run({&one, nullptr});
  for (int32_t i = 3; i <= 4; ++i) {
    EXPECT_EQ(phase.commands[i].Turn, 0.0);
    EXPECT_EQ(phase.commands[i].Accel, 0.0);
    EXPECT_EQ(std::string(phase.commands[i].Label, 5), "Robot");
  }
}

// A faulted call costs its robot both commands, is noted with its tick and
// robot, and is not rescued by hand steering; the rest of the team plays.
TEST(CollectCommands, AFaultedRobotGetsZeroCommandsEvenWhenHandSteered) {
  FakeTeam one, two;
  one.Answers[2] = {0.0, 0.0, FaultKind::Exception};
  two.Answers[3] = {0.0, 0.0, FaultKind::TimeLimit};
  for (const int32_t hand : {-1, 2, 3}) {
    SCOPED_TRACE(hand);
    Phase phase;
    phase.Run({&one, &two}, hand < 0 ? Phase::NoHand() : phase.HandAbove(hand), 7);
    for (const int32_t i : {2, 3}) {
      EXPECT_EQ(phase.commands[i].Turn, 0.0) << i;
      EXPECT_EQ(phase.commands[i].Accel, 0.0) << i;
    }
    EXPECT_EQ(phase.commands[1].Turn, FakeTurn);
    EXPECT_EQ(phase.commands[4].Turn, FakeTurn);
    const auto exception = static_cast<std::size_t>(FaultKind::Exception);
    const auto timeLimit = static_cast<std::size_t>(FaultKind::TimeLimit);
    EXPECT_EQ(phase.faults[0].Count[exception], 1);
    EXPECT_EQ(phase.faults[0].First[exception].Tick, 7);
    EXPECT_EQ(phase.faults[0].First[exception].Robot, 2);
    EXPECT_EQ(phase.faults[1].Count[timeLimit], 1);
    EXPECT_EQ(phase.faults[1].First[timeLimit].Robot, 3);
  }
}

// The hand-steered robot of either team is steered from the block its own
// call left, header included; every other robot keeps its answer.
TEST(CollectCommands, HandSteeringReadsTheBlockTheRobotsCallLeft) {
  for (const int32_t number : {1, 4}) {
    SCOPED_TRACE(number);
    Phase phase;
    FakeTeam one, two;
    const HandControl hand = phase.HandAbove(number);
    phase.Run({&one, &two}, hand);
    WorldSnapshot kept(5);
    std::memcpy(kept.Data(), phase.world.Block.Data(), kept.Size());
    const double stretched = SnapshotHalfLength(kept) + one.KeptStretch;
    std::memcpy(kept.Data() + offsetof(SnapshotHeader, FieldMaxX), &stretched, sizeof stretched);
    const RobotCommand fromKept = Steered(kept, hand, number);
    const RobotCommand fromView = Steered(phase.world.Block, hand, number);
    ASSERT_NE(fromKept.Turn, fromView.Turn);  // the two blocks lead apart
    EXPECT_EQ(phase.commands[number].Turn, fromKept.Turn);
    EXPECT_EQ(phase.commands[number].Accel, fromKept.Accel);
    for (int32_t i = 1; i <= 4; ++i) {
      if (i == number) continue;
      EXPECT_EQ(phase.commands[i].Turn, FakeTurn) << i;
    }
  }
}

TEST(CollectCommands, AHandOnNoRobotSteersNone) {
  for (const int32_t handNumber : {0, -1, 5, 1000}) {
    SCOPED_TRACE(handNumber);
    Phase phase;
    FakeTeam one, two;
    HandControl hand;
    hand.HandNumber = handNumber;
    phase.Run({&one, &two}, hand);
    for (int32_t i = 1; i <= 4; ++i) {
      EXPECT_EQ(phase.commands[i].Turn, FakeTurn);
      EXPECT_EQ(phase.commands[i].Accel, FakeAccel);
    }
  }
}

// Without an agent the robot is steered from the published block.
TEST(CollectCommands, HandSteersARobotWithoutAgent) {
  Phase phase;
  const HandControl hand = phase.HandAbove(2);
  phase.Run({nullptr, nullptr}, hand);
  const RobotCommand expected = Steered(phase.world.Block, hand, 2);
  EXPECT_NEAR(phase.commands[2].Turn, 0.0, 1e-9);
  EXPECT_EQ(phase.commands[2].Turn, expected.Turn);
  EXPECT_EQ(phase.commands[2].Accel, SnapshotMaxAccel(phase.world.Block));
}

// The pointer on the robot itself: no steering, the agent's commands stay.
TEST(CollectCommands, AHandOnTheRobotItselfKeepsTheAnswer) {
  Phase phase;
  FakeTeam one, two;
  one.KeptStretch = 0;
  HandControl hand;
  hand.HandNumber = 2;
  hand.MouseX = SnapshotX(phase.world.Block, 2) + SnapshotHalfLength(phase.world.Block);
  hand.MouseY = SnapshotWidth(phase.world.Block) - SnapshotY(phase.world.Block, 2);
  phase.Run({&one, &two}, hand);
  EXPECT_EQ(phase.commands[2].Turn, FakeTurn);
  EXPECT_EQ(phase.commands[2].Accel, FakeAccel);
}

// Real libraries on the same path: the commands and labels they give, and a
// block whose header an agent scribbled over still steers to finite commands.
TEST(CollectCommands, LibraryAgentsPlayThroughTheSamePhase) {
  {
    Phase phase;
    const AgentTable fixed = LoadAgents(AgentFolder("fixed"));
    InProcessTeams teams(fixed);
    phase.Run(teams.Seats());
    for (int32_t i = 1; i <= 4; ++i) {
      EXPECT_EQ(phase.commands[i].Turn, FIXED_TURN(i));
      EXPECT_EQ(phase.commands[i].Accel, FIXED_ACCEL(i));
      const char label[5] = {'F', 'x', '0', static_cast<char>('0' + i), ' '};
      EXPECT_EQ(std::memcmp(phase.commands[i].Label, label, 5), 0);
    }
  }
  Phase phase;
  const AgentTable scribbler = LoadAgents(AgentFolder("scribbler"));
  InProcessTeams teams(scribbler);
  HandControl hand;
  hand.HandNumber = 1;
  phase.Run(teams.Seats(), hand);
  EXPECT_TRUE(std::isfinite(phase.commands[1].Turn));
  EXPECT_TRUE(std::isfinite(phase.commands[1].Accel));
  EXPECT_EQ(SnapshotX(phase.world.Block, 1), -90.0);  // the published block is the agents' to read only
}

}  // namespace
}  // namespace vfoot
