// Recording a match and replaying it: the replay equals the live match at
// every tick that matters, goals are found, and the check names the first
// tick at which a recording was changed.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "agents/agents.h"
#include "agents/library_agent.h"
#include "fixture_match.h"
#include "match/match.h"
#include "record/recorded_team.h"
#include "record/replay.h"
#include "record/world_bytes.h"
#include "sim/state_hash.h"

namespace vfoot::record {
namespace {

using vfoot::testing::FixtureMatch;

// The fixture's match played live in this process, every tick's state kept.
struct LiveMatch {
  std::vector<World> States;  // index = tick
  // Each tick lands in at most one of these lists. The constructor tests for a goal first, then a
  // change of half, then a jump of the ball.
  std::vector<int64_t> GoalTicks, StallTicks, HalfTicks;

  // The match is played once, on the first call, and the tests that ask for it share the same
  // states.
  static const LiveMatch& Get() {
    static const LiveMatch live;
    return live;
  }

 private:
  LiveMatch() {
    LoadOptions options;
    options.Seed = vfoot::testing::FixtureSeed;
    auto match = LoadMatch(FixtureMatch::Get().Dir(), options);
    const AgentTable agents = LoadAgents(FixtureMatch::Get().Dir());
    InProcessTeams teams(agents);
    match->Agents = teams.Seats();
    match->Hand.HandNumber = -1;
    const AgentCallScope scope;
    // The kickoff state goes in before any tick is played, which is what makes the index equal the
    // tick.
    States.push_back(match->World);
    for (int64_t t = 1; t <= vfoot::testing::FixtureTicks; ++t) {
      // A copy, not a reference: MatchTick changes the world in place, and the jump is measured
      // against where the ball was before it.
      const GameObject before = match->World.Bodies[0];
      const int16_t half = match->World.State.Half;
      const int32_t goal = MatchTick(*match);
      const GameObject& ball = match->World.Bodies[0];
      // The order matters: a ball that jumps on a goal or at a new half must not count as a stall.
      // The jump is the sum of both axes, so a move of 12 and 9 (21) counts while 12 and 8 (20)
      // does not.
      if (goal != 0) {
        GoalTicks.push_back(t);
      } else if (match->World.State.Half != half) {
        HalfTicks.push_back(t);
      } else if (std::abs(ball.X - before.X) + std::abs(ball.Y - before.Y) > 20) {
        StallTicks.push_back(t);  // the ball put back to the kickoff spot
      }
      States.push_back(match->World);
    }
  }
};

TEST(Replay, EqualsTheLiveMatchAroundEveryGoalStallAndHalf) {
  const LiveMatch& live = LiveMatch::Get();
  // With an empty list the loops below would pass without checking that kind of event, and
  // GoalTicks[0] would not exist.
  ASSERT_FALSE(live.GoalTicks.empty());
  ASSERT_FALSE(live.StallTicks.empty());
  ASSERT_FALSE(live.HalfTicks.empty());

  // The set drops ticks named twice and keeps them sorted, which the backward and forward passes
  // rely on. 99 to 101 straddle a keyframe.
  std::set<int64_t> ticks = {0, 1, 99, 100, 101, vfoot::testing::FixtureTicks};
  for (const auto* events : {&live.GoalTicks, &live.StallTicks, &live.HalfTicks}) {
    for (int64_t t : *events) ticks.insert({t - 1, t, t + 1});
  }
  Replay replay(FixtureMatch::Get().Recording());
  ASSERT_EQ(replay.LastTick(), vfoot::testing::FixtureTicks);
  // Backwards first (each seek from a keyframe), then forwards (straight on).
  for (auto t = ticks.rbegin(); t != ticks.rend(); ++t) {
    EXPECT_TRUE(replay.Seek(*t) == live.States[static_cast<std::size_t>(*t)]) << "tick " << *t;
  }
  for (int64_t t : ticks) EXPECT_TRUE(replay.Seek(t) == live.States[static_cast<std::size_t>(t)]) << "tick " << t;

  // Stops one tick short, so that Next has to play the goal tick itself.
  replay.Seek(live.GoalTicks[0] - 1);
  EXPECT_TRUE(replay.Next() == live.States[static_cast<std::size_t>(live.GoalTicks[0])]);

  std::vector<int64_t> goals;
  for (const GoalMark& g : replay.Goals()) goals.push_back(g.Tick);
  EXPECT_EQ(goals, live.GoalTicks);
}

TEST(Replay, HoldsTheMatchConfigurationSeedAndAgents) {
  Replay replay(FixtureMatch::Get().Recording());
  const Recording& r = replay.Data();
  EXPECT_TRUE(r.Complete);
  EXPECT_EQ(r.Damage, "");
  EXPECT_EQ(r.Seed, vfoot::testing::FixtureSeed);
  EXPECT_EQ(r.ArgCfg, vfoot::testing::Slurp(FixtureMatch::Get().Dir() / "arg.cfg"));
  EXPECT_EQ(r.Team2Cfg, vfoot::testing::Slurp(FixtureMatch::Get().Dir() / "TEAM2.cfg"));
  EXPECT_EQ(r.Libraries[0].Name, "Team1.dll");
  // A SHA-256 of 32 bytes, written as two hex digits each.
  EXPECT_EQ(r.Libraries[0].Sha256.size(), 64u);
  EXPECT_EQ(r.Libraries[1].Name, "Team2.dll");
  // The default folder's two libraries are copies of the one example team.
  EXPECT_EQ(r.Libraries[0].Sha256, r.Libraries[1].Sha256);
}

struct Tampering {
  const char* Name;
  int64_t Tick;  // the tick changed, and the one the check must name
  // A plain function pointer, so the lambdas in the table cannot capture anything; the tick comes
  // in as an argument.
  void (*Change)(Recording&, int64_t);
};

// Commands lie tick after tick, Count to a tick, starting with tick 1. With a Count of 11, body 3
// at tick 500 is at 499 * 11 + 3 = 5492.
RobotCommand& Command(Recording& r, int64_t tick, int32_t body) {
  return r.Commands[static_cast<std::size_t>(tick - 1) * static_cast<std::size_t>(r.Count) + body];
}

// The accel change also subtracts 0.001, because negating a recorded zero would change nothing.
// The last two entries ignore the tick they are given: it only says where the check must notice
// them.
const Tampering Tamperings[] = {
    {"turn", 500, [](Recording& r, int64_t t) { Command(r, t, 3).Turn += 0.01; }},
    {"accel", 333, [](Recording& r, int64_t t) { Command(r, t, 8).Accel = -Command(r, t, 8).Accel - 0.001; }},
    {"label", 701, [](Recording& r, int64_t t) { Command(r, t, 2).Label[0] ^= 1; }},
    {"digest", 42, [](Recording& r, int64_t t) { r.Digests[static_cast<std::size_t>(t - 1)] ^= 1; }},
    {"keyframe", 900,
     [](Recording& r, int64_t t) {
       // Keyframe 0 is the kickoff and one follows every 100 ticks, so tick 900 is entry 9.
       Keyframe& key = r.Keyframes[static_cast<std::size_t>(t / 100)];
       key.State.Bodies[0].X += 1e-9;
       // Hashed again so that the keyframe agrees with itself, and only comparing it with the
       // replayed match can show the change.
       key.Hash = StateHash(key.State);
     }},
    {"kickoff", 0, [](Recording& r, int64_t) { r.Keyframes[0].State.Random.State ^= 1; }},
    {"final hash", vfoot::testing::FixtureTicks, [](Recording& r, int64_t) { r.FinalHash ^= 1; }},
};

TEST(Replay, VerifyNamesTheFirstTickThatDiffers) {
  const Recording original = ReadRecording(FixtureMatch::Get().Recording());
  // The untouched recording must pass, or the differences found below would prove nothing about
  // the changes.
  EXPECT_TRUE(Replay(original).Verify().Identical);
  for (const Tampering& change : Tamperings) {
    // A fresh copy for each case, so that changes do not pile up and hide a later tick behind an
    // earlier one.
    Recording r = original;
    change.Change(r, change.Tick);
    Replay replay(std::move(r), "changed.vfr");
    const VerifyResult result = replay.Verify();
    EXPECT_FALSE(result.Identical) << change.Name;
    EXPECT_EQ(result.FirstDifference, change.Tick) << change.Name;
    // This search alone would accept tick 420 for 42; the exact tick is settled by FirstDifference
    // above.
    EXPECT_NE(result.Message.find("changed.vfr: differs at tick " + std::to_string(change.Tick)), std::string::npos)
        << change.Name << ": " << result.Message;
  }
}

TEST(RecordedTeam, PlaysTheRecordedCommandsAndLabelsThenZeros) {
  const Recording r = ReadRecording(FixtureMatch::Get().Recording());
  // Starts at the last recorded tick, so the first PlayTeam has one command left to give and the
  // second has none.
  RecordedTeam team(r, r.Ticks);
  WorldSnapshot view, kept;
  view.Allocate(r.Count);
  kept.Allocate(r.Count);
  std::vector<AgentAnswer> answers(static_cast<std::size_t>(r.Count));
  // Body 0 is the ball, so a Count of 11 gives k = 5, and the second team is bodies 6 to 10.
  const int32_t k = (r.Count - 1) / 2;
  // Answers count from the team's first body, so answers[0] belongs to body k + 1. The label comes
  // back through the view instead.
  team.PlayTeam(view, k + 1, 2 * k, -1, kept, answers.data());
  const RobotCommand& last = r.TickCommands(r.Ticks)[k + 1];
  EXPECT_EQ(answers[0].Turn, last.Turn);
  EXPECT_EQ(answers[0].Accel, last.Accel);
  EXPECT_EQ(std::string(view.Label(k + 1), 5), std::string(last.Label, 5));
  // The same answers are passed again, still holding the first call's commands, so the zeros have
  // to be written over them.
  team.PlayTeam(view, k + 1, 2 * k, -1, kept, answers.data());
  for (int32_t i = 0; i < k; ++i) {
    EXPECT_EQ(answers[static_cast<std::size_t>(i)].Turn, 0.0);
    EXPECT_EQ(answers[static_cast<std::size_t>(i)].Accel, 0.0);
  }
}

}  // namespace
}  // namespace vfoot::record
