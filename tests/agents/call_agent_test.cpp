/*
 * Drives CallAgent through the Call wrapper with agent libraries and checks what the caller is
 * left with: the commands, the label bytes in the block, the signal setup and the floating-point
 * control bits. Loaded keeps one table per folder for all tests, while each test builds its own
 * SmallWorld, since an agent's label lands in its block. With the faulty library the robot number
 * selects the behaviour. The last tests add hand steering on top of the agent's result.
 */
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cfenv>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "agent_folders.h"
#include "agents/agents.h"
#include "faulty_modes.h"
#include "fixed_commands.h"
#include "small_world.h"

namespace vfoot {
namespace {

using testing::AgentFolder;
using testing::SmallWorld;

struct Commands {
  double turn = 0, accel = 0;
};

Commands Call(const AgentTable& agents, WorldSnapshot& block, int16_t team, int32_t number,
              const HandControl& hand = {}) {
  Commands c;
  CallAgent(agents, hand, block, team, number, c.turn, c.accel);
  return c;
}

const AgentTable& Loaded(const char* folder) {
  // Loaded once per folder, as the simulator does; never unloaded.
  static std::map<std::string, AgentTable> tables;
  auto it = tables.find(folder);
  // A std::map never moves its nodes, so a reference handed out earlier stays valid when a later
  // call adds another folder.
  if (it == tables.end()) it = tables.emplace(folder, LoadAgents(AgentFolder(folder))).first;
  return it->second;
}

TEST(CallAgent, CommandsAndLabelReachTheCallerUnchanged) {
  SmallWorld world(5);
  for (int16_t team : {1, 2}) {
    for (int32_t number = 1; number <= 4; ++number) {
      SCOPED_TRACE(number);
      const Commands c = Call(Loaded("fixed"), world.Block, team, number);
      EXPECT_EQ(c.turn, FIXED_TURN(number));
      EXPECT_EQ(c.accel, FIXED_ACCEL(number));
      const char label[5] = {'F', 'x', '0', static_cast<char>('0' + number), ' '};
      EXPECT_EQ(std::memcmp(SnapshotLabel(world.Block, static_cast<int16_t>(number)), label, 5), 0);
    }
  }
}

TEST(CallAgent, TeamWithoutAgentGetsZeroCommands) {
  SmallWorld world(5);
  const AgentTable none;
  for (int16_t team : {0, 1, 2, 3}) {
    SCOPED_TRACE(team);
    // Teams 1 and 2 get the empty table, so their zeros come from the absent entry; 0 and 3 get a
    // working library, so theirs come from the team number alone.
    const Commands c = Call(team == 1 || team == 2 ? none : Loaded("fixed"), world.Block, team, 1);
    EXPECT_EQ(c.turn, 0.0);
    EXPECT_EQ(c.accel, 0.0);
  }
}

struct FailureCase {
  const char* name;
  int32_t mode;
};

// Each way an agent can fail costs both commands of that call only.
TEST(CallAgent, FailureGivesZeroCommandsForThatCallOnly) {
  const FailureCase cases[] = {
      {"exception", ThrowsException},     {"null write", WritesThroughNull},
      {"NaN turn", ReturnsNanTurn},       {"infinite accel", ReturnsInfiniteAccel},
      {"integer division", DividesByZero}, {"illegal instruction", ExecutesTrap},
      {"stack overflow", OverflowsStack}, {"bus error", RaisesBusError},
      {"float trap", TrapsFloatDivision},
  };
  SmallWorld world(23);
  const AgentTable& faulty = Loaded("faulty");
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The second round repeats the same failure, so it also shows that the first left nothing
    // behind, such as a still blocked signal, that would stop the next one from being contained.
    for (int round = 0; round < 2; ++round) {
      const Commands failed = Call(faulty, world.Block, 1, c.mode);
      EXPECT_EQ(failed.turn, 0.0);
      EXPECT_EQ(failed.accel, 0.0);
      // 20 lies past the last FaultyMode, 19, so the library takes its default case and gives the
      // good commands.
      const Commands next = Call(faulty, world.Block, 1, 20);
      EXPECT_EQ(next.turn, FaultyGoodTurn);
      EXPECT_EQ(next.accel, FaultyGoodAccel);
    }
  }
}

void Sentinel(int) {}

// Our handlers and stack live only for the call: whatever was installed
// before (here a sentinel handler and stack) is back afterwards.
TEST(CallAgent, PreviousSignalHandlersAndStackAreRestored) {
  struct sigaction mine {};
  mine.sa_handler = Sentinel;
  sigemptyset(&mine.sa_mask);
  const int signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
  struct sigaction saved[4];
  for (int k = 0; k < 4; ++k) sigaction(signals[k], &mine, &saved[k]);
  static unsigned char stack[64 * 1024];
  stack_t myStack{};
  myStack.ss_sp = stack;
  myStack.ss_size = sizeof stack;
  stack_t savedStack{};
  sigaltstack(&myStack, &savedStack);

  SmallWorld world(23);
  // One call ends in a fault and one normally, so the checks below cover the state after both ways
  // out.
  Call(Loaded("faulty"), world.Block, 1, WritesThroughNull);
  Call(Loaded("faulty"), world.Block, 1, 20);

  for (int k = 0; k < 4; ++k) {
    struct sigaction now {};
    sigaction(signals[k], nullptr, &now);
    EXPECT_EQ(now.sa_handler, &Sentinel) << signals[k];
    sigaction(signals[k], &saved[k], nullptr);
  }
  stack_t nowStack{};
  sigaltstack(nullptr, &nowStack);
  EXPECT_EQ(nowStack.ss_sp, stack);
  sigaltstack(&savedStack, nullptr);
}

volatile sig_atomic_t sentinelCalls = 0;
void CountingSentinel(int) { sentinelCalls = sentinelCalls + 1; }

// A scope keeps the handlers across calls; a signal of our own between the
// calls still reaches the handler that was there before.
TEST(CallAgent, ScopeKeepsContainmentAcrossCallsAndHandsOnOtherSignals) {
  struct sigaction mine {};
  mine.sa_handler = CountingSentinel;
  sigemptyset(&mine.sa_mask);
  struct sigaction saved {};
  sigaction(SIGBUS, &mine, &saved);
  sentinelCalls = 0;
  SmallWorld world(23);
  {
    const AgentCallScope scope;
    for (int round = 0; round < 2; ++round) {
      EXPECT_EQ(Call(Loaded("faulty"), world.Block, 1, RaisesBusError).turn, 0.0);
      EXPECT_EQ(Call(Loaded("faulty"), world.Block, 1, WritesThroughNull).turn, 0.0);
      std::raise(SIGBUS);
      // The count grows by exactly one per round: the raise between the calls reaches the
      // sentinel, while the agent's own SIGBUS in the same round does not.
      EXPECT_EQ(sentinelCalls, round + 1);
    }
  }
  struct sigaction now {};
  sigaction(SIGBUS, &saved, &now);
  EXPECT_EQ(now.sa_handler, &CountingSentinel);
}

// Denormals survive only without flush-to-zero and denormals-are-zero.
bool DenormalsWork() {
  // 1e-310 is below the smallest normal double, about 2.2e-308, so denormals-are-zero would read
  // it as 0 and flush-to-zero would drop the product. volatile makes the multiplication happen at
  // run time, under the current control bits.
  volatile double tiny = 1e-310;
  return tiny * 0.5 != 0.0;
}

TEST(CallAgent, AgentCannotChangeOurFloatingPointEnvironment) {
  SmallWorld world(23);
  for (int32_t mode : {ChangesFloatEnvironment, TrapsFloatDivision}) {
    SCOPED_TRACE(mode);
    // The first mode returns normally with its changes in place, the second is cut off by SIGFPE;
    // our environment must come back either way.
    Call(Loaded("faulty"), world.Block, 1, mode);
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    EXPECT_EQ(fegetexcept(), 0);
    EXPECT_TRUE(DenormalsWork());
    volatile double zero = 0.0;
    EXPECT_TRUE(std::isinf(1.0 / zero));  // still no trap
  }
}

struct ControlWords {
  unsigned sse;
  uint16_t x87;
  bool operator==(const ControlWords&) const = default;
};

// The control bits only: MXCSR without its six flags, the x87 control word.
ControlWords ReadControlWords() {
  // The mask 0xffc0 clears bits 0 to 5, the sticky exception flags, and keeps bit 6,
  // denormals-are-zero; without it a mere inexact result could make two readings differ.
  ControlWords c{_mm_getcsr() & 0xffc0u, 0};
  asm volatile("fnstcw %0" : "=m"(c.x87));
  return c;
}

// Each control bit on its own is seen and put back, in either unit.
TEST(CallAgent, EveryFloatControlBitIsRestored) {
  const FailureCase cases[] = {
      {"sse rounding", SseRoundsTowardZero},   {"flush to zero", SseFlushesToZero},
      {"denormals are zero", SseDenormalsAreZero}, {"sse underflow trap", SseUnmasksUnderflow},
      {"x87 rounding", X87RoundsUpward},       {"x87 precision", X87SinglePrecision},
      {"x87 underflow trap", X87UnmasksUnderflow},
  };
  SmallWorld world(23);
  const ControlWords ours = ReadControlWords();
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Commands done = Call(Loaded("faulty"), world.Block, 1, c.mode);
    EXPECT_EQ(done.turn, FaultyGoodTurn);
    EXPECT_TRUE(ReadControlWords() == ours);
  }
}

// Exception flags alone do not cost a restore: they stay as the agent left
// them. With a control bit changed too, the whole environment comes back,
// flags included.
TEST(CallAgent, RaisedFlagsAloneAreLeftAndRestoreOnlyFollowsControlBits) {
  SmallWorld world(23);
  std::feclearexcept(FE_ALL_EXCEPT);
  const AgentCallScope scope;  // our environment, flags clear, taken here
  Call(Loaded("faulty"), world.Block, 1, RaisesFlagsOnly);
  EXPECT_NE(std::fetestexcept(FE_DIVBYZERO), 0);

  Call(Loaded("faulty"), world.Block, 1, RaisesFlagsAndRounds);
  // The flag was already set before this second call, so finding it clear shows that the
  // environment put back is the one taken with the scope, not one read just before the call.
  EXPECT_EQ(std::fetestexcept(FE_DIVBYZERO), 0);
  EXPECT_EQ(std::fegetround(), FE_TONEAREST);
}

// Mouse position that puts the target 100 units straight "up" from robot n.
HandControl HandAbove(const WorldSnapshot& block, int32_t number) {
  const auto i = static_cast<int16_t>(number);
  HandControl hand;
  hand.HandNumber = number;
  // Mouse x counts from the left end, where X is minus the half length, and mouse y runs downward
  // from Y = Width. On a field 200 wide, a robot at Y = 20 gets mouse y 200 - 120 = 80, which
  // stands for Y = 120.
  hand.MouseX = SnapshotX(block, i) + SnapshotHalfLength(block);
  hand.MouseY = SnapshotWidth(block) - (SnapshotY(block, i) + 100);
  return hand;
}

TEST(CallAgent, HandSteersOneRobotOfEitherTeamAfterItsAgent) {
  SmallWorld world(5);  // robots 1, 2 in team 1 and 3, 4 in team 2, heading pi/2
  for (int32_t number : {1, 4}) {
    SCOPED_TRACE(number);
    const auto team = static_cast<int16_t>(number <= 2 ? 1 : 2);
    const Commands c = Call(Loaded("fixed"), world.Block, team, number, HandAbove(world.Block, number));
    // The robot already heads along pi/2, straight at the target, so steering asks for no turn and
    // full acceleration; the tolerance takes up rounding in the bearing.
    EXPECT_NEAR(c.turn, 0.0, 1e-9);
    EXPECT_EQ(c.accel, SnapshotMaxAccel(world.Block));
    EXPECT_EQ(SnapshotLabel(world.Block, static_cast<int16_t>(number))[0], 'F');  // the agent ran
    // The other robots keep their agent's commands.
    const int32_t other = number == 1 ? 2 : 3;
    const Commands o = Call(Loaded("fixed"), world.Block, team, other, HandAbove(world.Block, number));
    EXPECT_EQ(o.turn, FIXED_TURN(other));
  }
}

TEST(CallAgent, HandNumberOfNoRobotSteersNone) {
  SmallWorld world(5);
  // Robots are 1 to 4 here: 0 is the ball's record and 5 the first number past the last record.
  for (int32_t handNumber : {0, -1, 5, 1000}) {
    SCOPED_TRACE(handNumber);
    HandControl hand;
    hand.HandNumber = handNumber;
    for (int32_t number = 1; number <= 4; ++number) {
      const Commands c = Call(Loaded("fixed"), world.Block, number <= 2 ? 1 : 2, number, hand);
      EXPECT_EQ(c.turn, FIXED_TURN(number));
      EXPECT_EQ(c.accel, FIXED_ACCEL(number));
    }
  }
}

TEST(CallAgent, HandSteersARobotWithoutAgent) {
  SmallWorld world(5);
  // An empty table yields zero commands without counting as a failure, so the hand may still
  // replace them; FailedAgentIsNotRescuedByHandSteering shows the opposite case.
  const Commands c = Call(AgentTable{}, world.Block, 1, 2, HandAbove(world.Block, 2));
  EXPECT_EQ(c.accel, SnapshotMaxAccel(world.Block));
}

TEST(CallAgent, HandOnTheRobotKeepsTheAgentsCommands) {
  SmallWorld world(5);
  HandControl hand;
  hand.HandNumber = 2;
  hand.MouseX = SnapshotX(world.Block, 2) + SnapshotHalfLength(world.Block);
  // The mouse maps back onto the robot's own position, which gives no direction to steer in, so
  // the agent's values stand.
  hand.MouseY = SnapshotWidth(world.Block) - SnapshotY(world.Block, 2);
  const Commands c = Call(Loaded("fixed"), world.Block, 1, 2, hand);
  EXPECT_EQ(c.turn, FIXED_TURN(2));
  EXPECT_EQ(c.accel, FIXED_ACCEL(2));
}

TEST(CallAgent, FailedAgentIsNotRescuedByHandSteering) {
  SmallWorld world(23);
  // ThrowsException is 1, so it names both the failure and robot 1 as the one under the hand; the
  // zeros must outlast steering that would otherwise give full acceleration.
  const Commands c = Call(Loaded("faulty"), world.Block, 1, ThrowsException,
                          HandAbove(world.Block, ThrowsException));
  EXPECT_EQ(c.turn, 0.0);
  EXPECT_EQ(c.accel, 0.0);
}

TEST(CallAgent, HandSteeringReadsTheHeaderTheAgentScribbled) {
  SmallWorld world(5);
  HandControl hand;
  hand.HandNumber = 1;
  const Commands c = Call(Loaded("scribbler"), world.Block, 1, 1, hand);
  EXPECT_TRUE(std::isfinite(c.turn));
  EXPECT_TRUE(std::isfinite(c.accel));
  EXPECT_EQ(SnapshotX(world.Block, 1), -90.0);  // records stay where they are
}

}  // namespace
}  // namespace vfoot
