// Many short seeded matches with random sizes, random legal parameters and
// agents that send random commands and fail at random: every match must
// finish with finite bodies and a score and clock that agree with its goals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <stdexcept>

#include "agents/library_agent.h"
#include "match/match.h"

namespace vfoot {
namespace {

// Plays thousands of short random matches and keeps its own tally beside them. The test's local
// generator draws the match settings and the hand, while this one sits at file scope because an
// agent's entry point has no parameter for it. RandomMatch builds the model and its kickoff state,
// the test seats the agents, and MatchTick advances the match while goals, clock and half are
// counted again outside it.
std::mt19937_64 agentRandom;

[[gnu::noinline]] void ProcessorFault(int kind) {
  switch (kind) {
    case 0: {  // a load from an unmapped address
      volatile uintptr_t address = 16;
      (void)*reinterpret_cast<volatile int*>(address);
      break;
    }
    case 1:  // an illegal instruction
      __builtin_trap();
    default:  // an integer division by zero in the processor itself
      // ecx is cleared to be the divisor, cltd spreads the sign of eax into edx, and idivl then
      // faults. Division by zero is undefined in C++, so the compiler could drop or change it
      // there.
      asm volatile("xor %%ecx, %%ecx\n\tcltd\n\tidivl %%ecx" ::: "eax", "ecx", "edx", "cc");
  }
}

// Random commands, a tenth of them far outside the limits, and one call in
// fifty failing by exception, non-finite command or processor fault.
void ChaosAgent(void* block, int32_t number, double* turn, double* accel) {
  std::uniform_real_distribution<double> unit(-1, 1);
  // One number from 0 to 999 picks the behaviour: 0 to 4 throw, 5 to 14 send a non-finite command,
  // 15 to 19 fault, 20 to 119 are scaled by 1e6, and 20 to 199 also write into the block.
  const uint64_t dice = agentRandom() % 1000;
  if (dice < 5) throw std::runtime_error("agent gave up");
  if (dice < 10) {
    *turn = std::nan("");
    return;
  }
  if (dice < 15) {
    *accel = dice % 2 ? HUGE_VAL : -HUGE_VAL;
    return;
  }
  if (dice < 20) ProcessorFault(static_cast<int>(dice % 3));
  const double scale = dice < 120 ? 1e6 : 1;
  *turn = unit(agentRandom) * 0.2 * scale;
  *accel = unit(agentRandom) * 0.05 * scale;
  if (dice < 200) {
    auto* bytes = static_cast<unsigned char*>(block);
    // Body records start at byte 90 and are 53 bytes long, with the label in the last five. Robot
    // 1 writes bytes 191 to 195, and the next record starts at 196.
    std::memcpy(bytes + 90 + 53 * number + 48, "Chaos", 5);
    bytes[agentRandom() % 90] = static_cast<unsigned char>(agentRandom());
  }
}

std::unique_ptr<Match> RandomMatch(std::mt19937_64& random) {
  auto real = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
  auto whole = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };

  const int32_t perTeam = whole(1, 5);
  const int32_t count = 2 * perTeam + 1;
  MatchParameters g;
  g.Count = count;
  g.Team1Count = perTeam;
  g.StallLimit = whole(-1, 3);
  g.Seed = whole(1, 1 << 30);
  g.MaxDepth = whole(0, 3);
  g.HalfLength = real(60, 400);
  g.Width = real(60, 400);
  g.GoalWidth = real(10, g.Width - 20);
  g.FieldRight = static_cast<int32_t>(2 * g.HalfLength);
  g.FieldBottom = static_cast<int32_t>(g.Width);
  g.BallElasticity = real(0, 1);
  g.RobotElasticity = real(0, 1);
  g.MaxRobotSpeed = real(1, 150);
  g.MaxSpeed = real(1, 300);
  g.BallFriction = real(0.8, 1);
  g.MaxOmega = real(0.1, 10);
  g.MaxAccel = real(1, 1000);
  g.HalfDuration = whole(1, 4);

  Face f(count);
  for (int32_t i = 0; i < count; ++i) {
    f.Radius[i] = i == 0 ? real(3, 4.9) : real(4, 7.9);
    f.Mass[i] = real(0.5, 20);
    // The body's edge starts inside the walls, but bodies are placed independently of one another
    // and may overlap.
    f.StartX[i] = real(-g.HalfLength + f.Radius[i], g.HalfLength - f.Radius[i]);
    f.StartY[i] = real(f.Radius[i], g.Width - f.Radius[i]);
    const bool rest = whole(0, 1) == 1;
    // With RestMarker in StartVy, StartVx is a heading in radians, not a speed, hence the separate
    // range.
    f.StartVx[i] = i == 0 ? 0 : rest ? real(-10, 10) : real(-50, 50);
    f.StartVy[i] = i == 0 ? 0 : rest ? RestMarker : real(-50, 50);
    f.Side[i] = i <= perTeam ? -1 : 1;
    f.Tag[i] = i;
  }
  MatchModel model(g, std::move(f));
  // Kickoff has to read the model before the next line moves it into the match.
  World kickoff = Kickoff(model, static_cast<uint32_t>(g.Seed));
  return std::make_unique<Match>(std::move(model), std::move(kickoff), g.Seed);
}

bool Finite(const GameObject& b) {
  for (double v : {b.X, b.Y, b.Vx, b.Vy, b.Accel, b.Omega}) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

TEST(Soak, RandomMatchesWithFailingAgentsFinishConsistently) {
  std::mt19937_64 random(20261222);
  agentRandom.seed(42);
  AgentTable agents;
  agents.Teams[0].Entry = &ChaosAgent;
  agents.Teams[1].Entry = &ChaosAgent;
  InProcessTeams teams(agents);

  constexpr int Matches = 3000;
  for (int n = 0; n < Matches; ++n) {
    auto m = RandomMatch(random);
    m->Agents = teams.Seats();
    m->Hand.HandNumber = static_cast<int32_t>(random() % (m->Model.Parameters.Count + 1));
    m->Hand.MouseX = static_cast<double>(random() % 800);
    m->Hand.MouseY = static_cast<double>(random() % 500);
    const std::string where = "match " + std::to_string(n);

    int32_t right = 0, left = 0;
    int64_t ticks = 0;
    double clock = 0;
    int16_t half = 1;
    while (m->World.State.Half < 3) {
      // A half lasts at most 4 and a tick adds 0.05, so a match takes about 162 ticks at most.
      ASSERT_LT(ticks, 1000) << where << ": the match does not end";
      const int32_t result = MatchTick(*m, 0.05);
      ++ticks;
      right += result == 1;
      left += result == 2;
      ASSERT_TRUE(result >= 0 && result <= 2) << where;

      // The clock follows the ticks; a half ends on the first tick past it.
      clock += 0.05;
      if (clock > m->Model.Parameters.HalfDuration) {
        clock = 0;
        ++half;
      }
      ASSERT_EQ(m->World.State.Half, half) << where << " tick " << ticks;
      // Exact equality works because the test adds the same 0.05 in the same order and so rounds
      // alike.
      ASSERT_EQ(m->World.State.Clock, clock) << where << " tick " << ticks;
      for (int32_t i = 0; i < m->Model.Parameters.Count; ++i) {
        ASSERT_TRUE(Finite(m->World.Bodies[i])) << where << " tick " << ticks << " body " << i;
        // ChaosAgent fills all five label bytes, so the sixth must still end the string.
        ASSERT_EQ(m->World.Bodies[i].Label[5], '\0');
      }
    }
    EXPECT_EQ(m->World.State.GoalsRight, right) << where;
    EXPECT_EQ(m->World.State.GoalsLeft, left) << where;
  }
}

}  // namespace
}  // namespace vfoot
