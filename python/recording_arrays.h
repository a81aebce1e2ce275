// A whole recorded match as columns of numbers: every tick's bodies, half,
// clock and score, and the goals, rebuilt from the recording by the
// project's own replay (the recorded commands re-simulated from its full
// states), for analysis in numpy.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "python/engine.h"

namespace vfoot::python {

struct RecordingArrays {
  int64_t Ticks = 0;   // rows: ticks 0..Ticks-1
  int32_t Bodies = 0;  // columns
  // Ticks x Bodies, as vfoot-replay --csv gives them, but the heading as
  // agents see it, in (0, 2pi].
  std::vector<double> X, Y, Vx, Vy, Heading;
  std::vector<char> Labels;  // Ticks x Bodies x 5 bytes
  // Per tick.
  std::vector<int16_t> Half;
  std::vector<double> Clock;
  std::vector<int32_t> Score;  // Ticks x 2: team 1's (right goal) and team 2's (left goal)
  // Per body.
  std::vector<int32_t> Team;
  std::vector<double> Radius;
  std::vector<GoalRecord> Goals;
  int32_t Seed = 0;
  std::array<std::string, 2> Libraries;  // as recorded ("" for a team without one)
  bool Complete = false;
  std::string Damage;  // why the recording ends early ("" for a whole one)
};

// Throws record::RecordError or ConfigError.
RecordingArrays ReadRecordingArrays(const std::filesystem::path& file);

}  // namespace vfoot::python
