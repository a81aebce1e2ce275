/*
 * Builds the match model and places bodies at their start values. Kickoff seeds the generator
 * before PlaceKickoff draws from it; PlaceKickoff also runs after a goal. Each placement with a
 * ball advances the generator by two draws, so the order of calls decides later offsets.
 */
#include "sim/model.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

namespace vfoot {

namespace {

// Integer offset of -25..+26 from one draw: floor(r * 51 / 32767) - 25.
int32_t KickoffOffset(int32_t draw) { return draw * 51 / 32767 - 25; }

// The array reference takes exactly five characters plus the terminating zero, hence the padding
// in "Ball ".
void SetLabel(GameObject& body, const char (&text)[6]) { std::memcpy(body.Label, text, 6); }

}  // namespace

MatchModel::MatchModel(const MatchParameters& parameters, Face formation)
    : Parameters(parameters), Formation(std::move(formation)), Field(GeometryOf(parameters)) {}

void RequireModelBodies(const MatchModel& model, const World& world) {
  // Clamping before the cast keeps a negative Count from wrapping to a huge size; Count -1 accepts
  // an empty world.
  if (world.Bodies.size() == static_cast<std::size_t>(std::max(model.Parameters.Count, 0))) return;
  throw std::invalid_argument("a state of " + std::to_string(world.Bodies.size()) + " bodies for a model of " +
                              std::to_string(model.Parameters.Count));
}

World Kickoff(const MatchModel& model, uint32_t seed) {
  World world(model.Parameters.Count);
  RandomSeed(world.Random, seed);
  PlaceKickoff(model, world);
  world.State.Clock = 0;
  world.State.Half = 1;
  return world;
}

// Leaves clock, half and score alone, so DetectGoal can call it mid-match.
void PlaceKickoff(const MatchModel& model, World& world) {
  const Face& face = model.Formation;
  const auto count = static_cast<int32_t>(
      std::min<std::size_t>(static_cast<std::size_t>(std::max(model.Parameters.Count, 0)), world.Bodies.size()));
  if (count == 0) return;
  GameObject& ball = world.Bodies[0];
  ball.Radius = face.Radius[0];
  ball.Mass = face.Mass[0];
  // Separate statements fix the draw order; a draw of 16384 gives 25 - 25 = 0.
  ball.X = KickoffOffset(RandomNext(world.Random)) + face.StartX[0];
  ball.Y = KickoffOffset(RandomNext(world.Random)) + face.StartY[0];
  ball.Tag = face.Tag[0];
  ball.Vx = 0;
  ball.Vy = 0;
  ball.Accel = 0;
  ball.Omega = 0;
  ball.Kind = 'b';
  SetLabel(ball, "Ball ");

  for (int32_t i = 1; i < count; ++i) {
    GameObject& robot = world.Bodies[static_cast<std::size_t>(i)];
    robot.X = face.StartX[i];
    robot.Y = face.StartY[i];
    robot.Tag = face.Tag[i];
    robot.Radius = face.Radius[i];
    robot.Mass = face.Mass[i];
    robot.Vx = face.StartVx[i];
    robot.Vy = face.StartVy[i];
    robot.Accel = 0;
    robot.Omega = 0;
    robot.Kind = 'r';
    SetLabel(robot, "Robot");
  }
}

}  // namespace vfoot
