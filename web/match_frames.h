// What a match page shows, tick by tick: the field's geometry, every body's
// position, heading and label, and the captions below the view. Plain data,
// filled from the world after each tick (live or rebuilt from a recording).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/model.h"
#include "sim/records.h"

namespace vfoot::web {

struct BodyFrame {
  double X = 0;
  double Y = 0;
  double Heading = 0;  // radians in (0, 2pi], as the published block gives it
  std::array<char, 5> Label{};
};

// The captions under the view: the clock (or the end of the match) and the score.
struct ClockFrame {
  int16_t Minutes = 0;
  int16_t Seconds = 0;
  int16_t Half = 0;  // 3: the match is over
  int32_t GoalsRight = 0;
  int32_t GoalsLeft = 0;

  bool operator==(const ClockFrame&) const = default;
};

struct GoalMark {
  int64_t Tick = 0;  // the frame that follows the scoring tick
  int32_t Goal = 0;  // 1 right goal, 2 left goal, as the tick reports it
};

struct MatchFrames {
  // The view's geometry, computed as the window computes it.
  double HalfLength = 0;
  double Width = 0;
  double ViewGoalWidth = 0;  // 2 x the upper goal post's y - Width
  int32_t HalfSpan = 0;      // (FieldRight - FieldLeft) / 2
  int32_t Height = 0;        // FieldBottom - FieldTop
  std::vector<int32_t> PixelRadius;  // by body, taken from the first frame
  std::array<std::string, 2> TeamNames{"Team 1", "Team 2"};

  // Frame t is the state after t ticks; frame 0 the kickoff formation.
  std::vector<BodyFrame> Bodies;  // Frames() x BodyCount(), frame by frame
  std::vector<ClockFrame> Clock;  // one per frame
  std::vector<GoalMark> Goals;
  // When the recording could be shown only up to a tick short of the match
  // it holds (cut short, damaged, or not re-simulating as recorded): that
  // tick, which the page names; -1 when it shows all of it.
  int64_t ShownTo = -1;

  int32_t BodyCount() const { return static_cast<int32_t>(PixelRadius.size()); }
  int64_t Frames() const { return static_cast<int64_t>(Clock.size()); }
  const BodyFrame& Body(int64_t frame, int32_t body) const {
    return Bodies[static_cast<std::size_t>(frame * BodyCount() + body)];
  }
};

// Geometry and radii from the match as loaded, and its first frame.
MatchFrames StartFrames(const MatchModel& model, const World& world);

// The frame after one more tick; `goal` is what the tick returned.
void AddFrame(MatchFrames& frames, const World& world, int32_t goal);

}  // namespace vfoot::web
