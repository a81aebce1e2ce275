/*
 * Gathers a match into MatchFrames: StartFrames fixes the geometry and the body count and adds
 * frame 0, then each AddFrame call appends one tick's bodies and clock. A frame's number is its
 * position in the vectors, so calls must follow tick order.
 */
#include "web/match_frames.h"

#include <algorithm>
#include <cmath>

#include "sim/geometry.h"

namespace vfoot::web {

MatchFrames StartFrames(const MatchModel& model, const World& world) {
  const MatchParameters& game = model.Parameters;
  MatchFrames frames;
  frames.HalfLength = game.HalfLength;
  frames.Width = game.Width;
  // The same sums as the published block's upper post and the view's goal
  // width, so that the posts land on the window's pixels.
  const double upper = game.GoalWidth * 0.5 + game.Width * 0.5;
  frames.ViewGoalWidth = 2 * upper - game.Width;
  frames.HalfSpan = static_cast<int32_t>((int64_t{game.FieldRight} - game.FieldLeft) / 2);
  frames.Height = static_cast<int32_t>(int64_t{game.FieldBottom} - game.FieldTop);
  // A negative Count gives no bodies, and one above the world's size is cut to it. The radii
  // pushed below define BodyCount(), so they must precede AddFrame.
  const auto count = std::min<std::size_t>(static_cast<std::size_t>(std::max(game.Count, 0)), world.Bodies.size());
  for (std::size_t i = 0; i < count; ++i) {
    frames.PixelRadius.push_back(static_cast<int32_t>(std::trunc(world.Bodies[i].Radius)));
  }
  AddFrame(frames, world, 0);
  return frames;
}

void AddFrame(MatchFrames& frames, const World& world, int32_t goal) {
  const MatchState& state = world.State;
  for (int32_t i = 0; i < frames.BodyCount(); ++i) {
    const GameObject& o = world.Bodies[static_cast<std::size_t>(i)];
    BodyFrame body{o.X, o.Y, NormalizeAngle(Heading(o.Vx, o.Vy)), {}};
    std::copy_n(o.Label, body.Label.size(), body.Label.begin());
    frames.Bodies.push_back(body);
  }
  frames.Clock.push_back({state.Minutes, state.Seconds, state.Half, state.GoalsRight, state.GoalsLeft});
  // The clock entry is already in, so Frames() - 1 is this frame: with 41 entries the goal is
  // marked at 40.
  if (goal != 0) frames.Goals.push_back({frames.Frames() - 1, goal});
}

}  // namespace vfoot::web
