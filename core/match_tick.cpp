#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#include "core/geometry.h"
#include "core/match.h"

namespace vfoot {

namespace {

constexpr std::size_t LabelOffset = offsetof(SnapshotRecord, Label);
constexpr std::size_t LabelBytes = sizeof(SnapshotRecord::Label);

const AgentTable NoAgents{};

// Whole seconds of the clock; a clock beyond the 32-bit range saturates.
int32_t WholeSeconds(double clock) {
  if (!(clock < 2147483648.0)) return std::numeric_limits<int32_t>::max();
  if (!(clock > -2147483649.0)) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(clock);
}

// One agent call for robot `number` of `team`, on a fresh copy of the block.
void RunAgent(Match& match, int16_t team, int32_t number) {
  double accel = 0.0;
  double turn = 0.0;
  std::memcpy(match.Snapshot.Data(), match.AgentView.Data(), match.Snapshot.Size());
  CallAgent(match.Agents ? *match.Agents : NoAgents, match.Hand, match.Snapshot, team, number, turn,
            accel);

  // The label the agent left in its record becomes the robot's own, and is
  // what every later agent of this tick sees.
  GameObject& robot = match.Game.Objects[number];
  std::memcpy(robot.Label, match.Snapshot.Record(number) + LabelOffset, LabelBytes);
  std::memcpy(match.AgentView.Record(number) + LabelOffset, robot.Label, LabelBytes);

  robot.Accel = accel / 0.05 / 0.05;
  robot.Omega = turn / 0.05;
}

}  // namespace

Match::Match(int32_t count) : World(count) {}

void KickoffReset(Match& match) {
  PlaceKickoff(match.Face, match.Game, match.Random);
  match.State.StallCounter = 0;
}

int32_t BallStallLevel(const PGameData& game) {
  const GameObject& ball = game.Objects[0];
  const double x = ball.X, y = ball.Y, r = ball.Radius;
  const double hl = game.HalfLength, w = game.Width, g = game.GoalWidth;

  const double corners[4][2] = {{-hl, w}, {-hl, 0}, {hl, w}, {hl, 0}};
  for (const auto& c : corners) {
    const double dx = x - c[0], dy = y - c[1];
    if (std::sqrt(dx * dx + dy * dy) < 5 * r) return 2;
  }

  const bool besideMouth = y < w / 2 - g / 2 - 12 || y > w / 2 + g / 2 + 12;
  const bool atWall = y < r + 2 || y > w - r - 2 || (x < -hl + r + 2 && besideMouth) ||
                      (x > hl - r - 2 && besideMouth);
  if (!atWall) return 0;
  return Speed(ball.Vx, ball.Vy) < game.MaxRobotSpeed / 3 ? 1 : 0;
}

int32_t MatchTick(Match& match, double dt) {
  PGameData& game = match.Game;
  MatchState& state = match.State;
  const int32_t k = (game.Count - 1) / 2;

  FillSnapshot(match.AgentView, game);
  const AgentCallScope agentPhase;  // fault containment set up once per tick
  for (int32_t i = 1; i <= k; ++i) RunAgent(match, 1, i);
  for (int32_t i = k + 1; i <= 2 * k; ++i) RunAgent(match, 2, i);

  const int32_t result = StepWorld(match, match.Workspace, dt, 0);

  if (result == 0) {
    const int32_t level = BallStallLevel(game);
    if (level != 0) {
      // Saturates instead of overflowing when the limit is out of reach.
      if (state.StallCounter <= std::numeric_limits<int32_t>::max() - level) {
        state.StallCounter += level;
      }
    } else {
      state.StallCounter = 0;
    }
    // 64-bit product: a stall limit near the 32-bit range must not overflow.
    if (static_cast<int64_t>(state.StallCounter) >= static_cast<int64_t>(game.StallLimit) * 40) {
      KickoffReset(match);
    }
  }

  state.Clock += dt;
  if (game.HalfDuration != 0 && state.Clock > game.HalfDuration && state.Half < 3) {
    state.Clock = 0;
    state.Half += 1;
    KickoffReset(match);
  }

  const int32_t c = WholeSeconds(state.Clock);
  state.Seconds = static_cast<int16_t>(c % 60);
  state.Minutes = static_cast<int16_t>(c / 60);

  FillSnapshot(match.Snapshot, game);
  return result;
}

}  // namespace vfoot
