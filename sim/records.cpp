/*
 * Sizes the match records, runs the random generator and resets the bodies for a kickoff.
 * PlaceKickoff takes two draws from the generator it is given, so the same seed and sequence of
 * calls repeat the same ball offsets. It needs at least one body, and a Face with a row for each
 * body.
 */
#include "sim/records.h"

#include <cstring>

namespace vfoot {

Face::Face(int32_t count)
    : Side(count), Mass(count), Radius(count), Tag(count),
      StartX(count), StartY(count), StartVx(count), StartVy(count) {}

PGameData::PGameData(int32_t count) : Count(count), Objects(count) {}

World::World(int32_t count) : Game(count) {}

void RandomSeed(MatchRandom& random, uint32_t seed) {
  random.State = seed;
  RandomNext(random);
}

int32_t RandomNext(MatchRandom& random) {
  random.State = random.State * 22695477u + 1u;
  // Bits 16 to 30 of the state, so a draw lies in 0..32767.
  return static_cast<int32_t>((random.State >> 16) & 0x7FFFu);
}

namespace {

// Integer offset of -25..+26 from one draw: floor(r * 51 / 32767) - 25.
int32_t KickoffOffset(int32_t draw) { return draw * 51 / 32767 - 25; }

void SetLabel(GameObject& body, const char (&text)[6]) { std::memcpy(body.Label, text, 6); }

}  // namespace

void PlaceKickoff(const Face& face, PGameData& game, MatchRandom& random) {
  GameObject& ball = game.Objects[0];
  ball.Radius = face.Radius[0];
  ball.Mass = face.Mass[0];
  // Draw 0 gives -25; only 32767 gives +26.
  ball.X = KickoffOffset(RandomNext(random)) + face.StartX[0];
  ball.Y = KickoffOffset(RandomNext(random)) + face.StartY[0];
  ball.Tag = face.Tag[0];
  // Plain zero, not the rest marker: after a goal, MarkRestAndLimit sets the marker later in the
  // same step.
  ball.Vx = 0;
  ball.Vy = 0;
  ball.Accel = 0;
  ball.Omega = 0;
  ball.Kind = 'b';
  SetLabel(ball, "Ball ");

  for (int32_t i = 1; i < game.Count; ++i) {
    GameObject& robot = game.Objects[i];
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
