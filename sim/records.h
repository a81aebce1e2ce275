// The match records: bodies, start formation, parameters and match state,
// plus the match random generator. Nothing here points into anything else,
// so a World copies, compares and hashes as a plain value.
#pragma once

#include <cstdint>
#include <vector>

namespace vfoot {

// A body whose velocity is exactly zero keeps its heading in Vx and this
// value in Vy; every reader of a velocity goes through Speed/Heading.
inline constexpr double RestMarker = 2000.0;

struct GameObject {
  double X = 0;
  double Y = 0;
  double Accel = 0;
  double Vx = 0;
  double Vy = 0;
  double Omega = 0;
  double Mass = 0;
  double Radius = 0;
  int32_t Tag = 0;
  char Kind = 0;      // 'b' ball, 'r' robot
  char Label[6] = {};  // five characters and a zero byte

  bool operator==(const GameObject&) const = default;
};

// Start formation: one row per body, index equal to the body's index.
struct Face {
  Face() = default;
  explicit Face(int32_t count);
  bool operator==(const Face&) const = default;
  std::vector<int32_t> Side;  // -1 team 1, +1 team 2; unset for the ball
  std::vector<double> Mass;
  std::vector<double> Radius;
  std::vector<int32_t> Tag;
  std::vector<double> StartX;
  std::vector<double> StartY;
  std::vector<double> StartVx;
  std::vector<double> StartVy;
};

// The match parameters, as the rules file gives them (FieldRight and
// FieldBottom derived from it). Count is the number of bodies: index 0 the
// ball, 1..n team 1, n+1..2n team 2 (n = Team1Count).
struct MatchParameters {
  bool operator==(const MatchParameters&) const = default;

  int32_t Count = 0;
  int32_t StallLimit = 0;
  int32_t Seed = 0;
  int32_t FieldLeft = 0;
  int32_t FieldTop = 0;
  int32_t FieldRight = 0;
  int32_t FieldBottom = 0;
  int32_t Team1Count = 0;
  int32_t HalfDuration = 0;
  int32_t MaxDepth = 0;
  double HalfLength = 0;
  double Width = 0;
  double GoalWidth = 0;
  double BallElasticity = 0;
  double RobotElasticity = 0;
  double MaxSpeed = 0;
  double MaxRobotSpeed = 0;
  double MaxOmega = 0;
  double MaxAccel = 0;
  double BallFriction = 0;
};

struct MatchState {
  double Clock = 0;
  int16_t Minutes = 0;
  int16_t Seconds = 0;
  int16_t Half = 0;  // 1, 2; 3 = over
  int32_t GoalsRight = 0;
  int32_t GoalsLeft = 0;
  int32_t StallCounter = 0;  // the stalled-ball rule's count

  bool operator==(const MatchState&) const = default;
};

// 32-bit linear congruential generator with 15-bit draws.
struct MatchRandom {
  uint32_t State = 0;

  bool operator==(const MatchRandom&) const = default;
};

void RandomSeed(MatchRandom& random, uint32_t seed);
int32_t RandomNext(MatchRandom& random);

// The whole state of a match between two ticks: the bodies, the match state,
// the random generator and the number of ticks played. What the files define
// (parameters, start formation) is the match's model (MatchModel) and stays
// outside: it never changes after loading. Saving and restoring a match is
// a plain copy.
struct World {
  World() = default;
  explicit World(int32_t count);
  bool operator==(const World&) const = default;

  std::vector<GameObject> Bodies;  // one per body of the model, never resized
  MatchState State;
  MatchRandom Random;
  int64_t Tick = 0;
};

}  // namespace vfoot
