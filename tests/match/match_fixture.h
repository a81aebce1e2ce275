// A small match built in code, for tests of the tick.
#pragma once

#include <functional>
#include <memory>

#include "match/match.h"

namespace vfoot::testing {

// n robots per team on a 600 x 300 field, robots at rest spread over their
// halves, the ball at the centre; parameters generous enough that commands
// are not clamped unless `adjust` lowers the limits (it may change any
// parameter before the model is made).
inline std::unique_ptr<Match> MakeMatch(int32_t perTeam, int32_t seed = 1,
                                        const std::function<void(MatchParameters&)>& adjust = {}) {
  const int32_t count = 2 * perTeam + 1;
  MatchParameters g;
  g.Count = count;
  g.Team1Count = perTeam;
  g.StallLimit = 5;
  g.Seed = seed;
  g.FieldLeft = 0;
  g.FieldTop = 0;
  g.HalfLength = 300;
  g.Width = 300;
  g.FieldRight = 600;
  g.FieldBottom = 300;
  g.MaxDepth = 2;
  g.GoalWidth = 80;
  g.BallElasticity = 0.8;
  g.RobotElasticity = 0.5;
  g.MaxRobotSpeed = 50;
  g.MaxSpeed = 100;
  g.BallFriction = 0.99;
  g.MaxOmega = 1000;
  g.MaxAccel = 100000;
  g.HalfDuration = 45;
  if (adjust) adjust(g);
  Face f(count);
  f.Radius[0] = 4;
  f.Mass[0] = 1;
  f.StartX[0] = 0;
  f.StartY[0] = 150;
  for (int32_t i = 1; i < count; ++i) {
    const bool team1 = i <= perTeam;
    const int32_t k = team1 ? i : i - perTeam;
    f.Side[i] = team1 ? -1 : 1;
    f.Radius[i] = 6;
    f.Mass[i] = 10;
    f.StartX[i] = (team1 ? -1 : 1) * (60.0 + 40 * k);
    f.StartY[i] = 40.0 + 40 * k;
    f.StartVx[i] = team1 ? 0 : 3.14159265358;
    f.StartVy[i] = RestMarker;
    f.Tag[i] = i;
  }
  MatchModel model(g, std::move(f));
  World kickoff = Kickoff(model, static_cast<uint32_t>(seed));
  return std::make_unique<Match>(std::move(model), std::move(kickoff), seed);
}

// Changes the state of `match` by `edit` and publishes it, as a restore does.
inline void EditState(Match& match, const std::function<void(World&)>& edit) {
  World world = match.World;
  edit(world);
  Restore(match, world);
}

}  // namespace vfoot::testing
