// The one call of an in-process agent: its commands, or the kind of fault
// that cost them, with everything the agent did to our signal handlers,
// stack and floating-point environment undone.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cfenv>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <latch>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "agent_folders.h"
#include "agents/agents.h"
#include "faulty_modes.h"
#include "fixed_commands.h"
#include "small_world.h"

namespace vfoot {
namespace {

using testing::AgentFolder;
using testing::SmallWorld;

// Team 1's entry point of the agents of `folder`, loaded once per folder as
// the simulator does; never unloaded.
AgentEntry Entry(const char* folder) {
  static std::map<std::string, AgentTable> tables;
  auto it = tables.find(folder);
  if (it == tables.end()) it = tables.emplace(folder, LoadAgents(AgentFolder(folder))).first;
  return it->second.Teams[0].Entry;
}

AgentAnswer Call(WorldSnapshot& block, int32_t number, const char* folder = "faulty") {
  return CallRobot(Entry(folder), block, number);
}

TEST(CallRobot, CommandsAndLabelReachTheCallerUnchanged) {
  SmallWorld world(5);
  for (int32_t number = 1; number <= 4; ++number) {
    SCOPED_TRACE(number);
    const AgentAnswer a = Call(world.Block, number, "fixed");
    EXPECT_FALSE(a.Fault);
    EXPECT_EQ(a.Turn, FIXED_TURN(number));
    EXPECT_EQ(a.Accel, FIXED_ACCEL(number));
    const char label[5] = {'F', 'x', '0', static_cast<char>('0' + number), ' '};
    EXPECT_EQ(std::memcmp(SnapshotLabel(world.Block, static_cast<int16_t>(number)), label, 5), 0);
  }
}

// Each way an agent can fail costs both commands of that call only, and is
// told by its kind.
TEST(CallRobot, FailureGivesZeroCommandsAndItsKindForThatCallOnly) {
  const struct {
    const char* name;
    int32_t mode;
    FaultKind kind;
  } cases[] = {
      {"exception", ThrowsException, FaultKind::Exception},
      {"null write", WritesThroughNull, FaultKind::ProcessorFault},
      {"NaN turn", ReturnsNanTurn, FaultKind::NonFinite},
      {"infinite accel", ReturnsInfiniteAccel, FaultKind::NonFinite},
      {"integer division", DividesByZero, FaultKind::ProcessorFault},
      {"illegal instruction", ExecutesTrap, FaultKind::ProcessorFault},
      {"stack overflow", OverflowsStack, FaultKind::ProcessorFault},
      {"bus error", RaisesBusError, FaultKind::ProcessorFault},
      {"float trap", TrapsFloatDivision, FaultKind::ProcessorFault},
  };
  SmallWorld world(23);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int round = 0; round < 2; ++round) {
      const AgentAnswer failed = Call(world.Block, c.mode);
      EXPECT_EQ(failed.Fault, std::optional<FaultKind>(c.kind));
      EXPECT_EQ(failed.Turn, 0.0);
      EXPECT_EQ(failed.Accel, 0.0);
      const AgentAnswer next = Call(world.Block, 20);
      EXPECT_FALSE(next.Fault);
      EXPECT_EQ(next.Turn, FaultyGoodTurn);
      EXPECT_EQ(next.Accel, FaultyGoodAccel);
    }
  }
}

void Sentinel(int) {}

// Our handlers and stack live only for the call: whatever was installed
// before (here a sentinel handler and stack) is back afterwards.
TEST(CallRobot, PreviousSignalHandlersAndStackAreRestored) {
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
  Call(world.Block, WritesThroughNull);
  Call(world.Block, 20);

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
TEST(CallRobot, ScopeKeepsContainmentAcrossCallsAndHandsOnOtherSignals) {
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
      EXPECT_EQ(Call(world.Block, RaisesBusError).Fault, std::optional(FaultKind::ProcessorFault));
      EXPECT_EQ(Call(world.Block, WritesThroughNull).Fault, std::optional(FaultKind::ProcessorFault));
      std::raise(SIGBUS);
      EXPECT_EQ(sentinelCalls, round + 1);
    }
  }
  struct sigaction now {};
  sigaction(SIGBUS, &saved, &now);
  EXPECT_EQ(now.sa_handler, &CountingSentinel);
}

// Denormals survive only without flush-to-zero and denormals-are-zero.
bool DenormalsWork() {
  volatile double tiny = 1e-310;
  return tiny * 0.5 != 0.0;
}

TEST(CallRobot, AgentCannotChangeOurFloatingPointEnvironment) {
  SmallWorld world(23);
  for (int32_t mode : {ChangesFloatEnvironment, TrapsFloatDivision}) {
    SCOPED_TRACE(mode);
    Call(world.Block, mode);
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
  ControlWords c{_mm_getcsr() & 0xffc0u, 0};
  asm volatile("fnstcw %0" : "=m"(c.x87));
  return c;
}

// Each control bit on its own is seen and put back, in either unit.
TEST(CallRobot, EveryFloatControlBitIsRestored) {
  const struct {
    const char* name;
    int32_t mode;
  } cases[] = {
      {"sse rounding", SseRoundsTowardZero},       {"flush to zero", SseFlushesToZero},
      {"denormals are zero", SseDenormalsAreZero}, {"sse underflow trap", SseUnmasksUnderflow},
      {"x87 rounding", X87RoundsUpward},           {"x87 precision", X87SinglePrecision},
      {"x87 underflow trap", X87UnmasksUnderflow},
  };
  SmallWorld world(23);
  const ControlWords ours = ReadControlWords();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Call(world.Block, c.mode).Turn, FaultyGoodTurn);
    EXPECT_TRUE(ReadControlWords() == ours);
  }
}

// Exception flags alone do not cost a restore: they stay as the agent left
// them. With a control bit changed too, the whole environment comes back,
// flags included.
TEST(CallRobot, RaisedFlagsAloneAreLeftAndRestoreOnlyFollowsControlBits) {
  SmallWorld world(23);
  std::feclearexcept(FE_ALL_EXCEPT);
  const AgentCallScope scope;  // our environment, flags clear, taken here
  Call(world.Block, RaisesFlagsOnly);
  EXPECT_NE(std::fetestexcept(FE_DIVBYZERO), 0);

  Call(world.Block, RaisesFlagsAndRounds);
  EXPECT_EQ(std::fetestexcept(FE_DIVBYZERO), 0);
  EXPECT_EQ(std::fegetround(), FE_TONEAREST);
}

// Many threads call agents at once, each failing in its own way over and
// over: every fault ends the call of the thread that raised it only, and
// every thread gets its own floating-point environment back (here each has
// a rounding mode of its own). Half of them keep a scope open throughout,
// the others open containment call by call, so that it is set up and taken
// down around calls that other threads are in the middle of.
TEST(CallRobot, ThreadsCallingAtOnceEachContainTheirOwnFaults) {
  const struct {
    const char* name;
    int32_t mode;
    std::optional<FaultKind> kind;
  } cases[] = {
      {"exception", ThrowsException, FaultKind::Exception},
      {"null write", WritesThroughNull, FaultKind::ProcessorFault},
      {"stack overflow", OverflowsStack, FaultKind::ProcessorFault},
      {"bus error", RaisesBusError, FaultKind::ProcessorFault},
      {"integer division", DividesByZero, FaultKind::ProcessorFault},
      {"illegal instruction", ExecutesTrap, FaultKind::ProcessorFault},
      {"float trap", TrapsFloatDivision, FaultKind::ProcessorFault},
      {"float environment", ChangesFloatEnvironment, std::nullopt},
      {"good", 20, std::nullopt},
  };
  constexpr int Rounds = 150;
  constexpr int Roundings[] = {FE_TONEAREST, FE_TOWARDZERO, FE_UPWARD, FE_DOWNWARD};
  constexpr int ThreadCount = 2 * static_cast<int>(std::size(cases));
  Entry("faulty");  // loaded before the threads start
  struct Seen {
    int wrongAnswers = 0;
    int wrongEnvironments = 0;
  };
  std::vector<Seen> seen(ThreadCount);
  std::latch start(ThreadCount);
  std::vector<std::thread> threads;
  for (int t = 0; t < ThreadCount; ++t) {
    threads.emplace_back([&, t] {
      const auto& c = cases[static_cast<std::size_t>(t) / 2];
      const bool scoped = t % 2 == 1;
      const int rounding = Roundings[t % std::size(Roundings)];
      std::fesetround(rounding);
      SmallWorld world(23);
      std::optional<AgentCallScope> scope;
      if (scoped) scope.emplace();
      start.arrive_and_wait();
      for (int round = 0; round < Rounds; ++round) {
        const AgentAnswer failed = Call(world.Block, c.mode);
        const AgentAnswer next = Call(world.Block, 20);
        const bool good = failed.Fault == c.kind && failed.Turn == (c.kind ? 0.0 : FaultyGoodTurn) &&
                          !next.Fault && next.Turn == FaultyGoodTurn && next.Accel == FaultyGoodAccel;
        seen[static_cast<std::size_t>(t)].wrongAnswers += good ? 0 : 1;
        const bool ours = std::fegetround() == rounding && fegetexcept() == 0 && DenormalsWork();
        seen[static_cast<std::size_t>(t)].wrongEnvironments += ours ? 0 : 1;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < ThreadCount; ++t) {
    SCOPED_TRACE(std::string(cases[static_cast<std::size_t>(t) / 2].name) + (t % 2 ? ", scoped" : ", call by call"));
    EXPECT_EQ(seen[static_cast<std::size_t>(t)].wrongAnswers, 0);
    EXPECT_EQ(seen[static_cast<std::size_t>(t)].wrongEnvironments, 0);
  }
}

}  // namespace
}  // namespace vfoot
