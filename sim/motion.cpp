// The motion step: headings, collisions, motion under the limits, goals,
// wall and post bounces, rest markers.
#include "sim/motion.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "sim/collisions.h"
#include "sim/field.h"
#include "sim/geometry.h"

namespace vfoot {

using detail::DistanceTo;
using detail::IsBall;
using detail::OwnElasticity;

namespace {

// Levels reserved up front; deeper ones are added when first reached.
constexpr int32_t ReservedDepthCap = 64;

void SizeTables(StepTables& tables, std::size_t count) {
  tables.Heading.resize(count);
  tables.ImpulseX.resize(count);
  tables.ImpulseY.resize(count);
  tables.Collided.resize(count);
}

}  // namespace

void StepWorkspace::Reserve(int32_t count, int32_t maxDepth) {
  count_ = std::max(count, 0);
  const std::size_t levels = static_cast<std::size_t>(std::clamp(maxDepth, 0, ReservedDepthCap)) + 1;
  while (levels_.size() < levels) levels_.emplace_back();
  for (StepTables& tables : levels_) SizeTables(tables, static_cast<std::size_t>(count_));
  headings_.resize(static_cast<std::size_t>(count_));
}

StepTables& StepWorkspace::Level(int32_t depth) {
  const std::size_t index = static_cast<std::size_t>(std::max(depth, 0));
  while (levels_.size() <= index) {
    levels_.emplace_back();
    SizeTables(levels_.back(), static_cast<std::size_t>(count_));
  }
  return levels_[index];
}

KnownHeading* StepWorkspace::Headings(int32_t count) {
  if (headings_.size() < static_cast<std::size_t>(count)) headings_.resize(static_cast<std::size_t>(count));
  return headings_.data();
}

namespace {

// Phase 4 for one body: move it (unless a contact already did), then turn
// and accelerate it under the limits. The new velocity moves it next step.
// `known`: the body's heading cache, which still holds phase 2's velocity
// when the contacts left it unchanged.
void MoveBody(const MatchParameters& game, GameObject& body, double& heading, KnownHeading& known, bool collided, double dt) {
  if (!collided) {
    body.X = body.X + dt * body.Vx;
    body.Y = body.Y + dt * body.Vy;
  }
  if (body.Vx != 0 || body.Vy != 0) heading = FoldedHeading(known, body.Vx, body.Vy);
  const double squared = body.Vx * body.Vx + body.Vy * body.Vy;
  double speed = std::sqrt(squared);

  if (IsBall(body)) {
    speed = game.BallFriction * speed;
  } else {
    const double maxRobotSpeed = game.MaxRobotSpeed;
    if (speed > maxRobotSpeed) speed = maxRobotSpeed;
    if (speed < -maxRobotSpeed) speed = -maxRobotSpeed;
    if (body.Accel > game.MaxAccel) body.Accel = game.MaxAccel;
    if (body.Accel < -game.MaxAccel) body.Accel = -game.MaxAccel;
    if (body.Omega > game.MaxOmega) body.Omega = game.MaxOmega;
    if (body.Omega < -game.MaxOmega) body.Omega = -game.MaxOmega;

    double target = speed;
    if (body.Accel > 0) target = maxRobotSpeed;
    else if (body.Accel < 0) target = 0;
    heading = heading + dt * body.Omega;
    speed = speed + dt * body.Accel;
    // Accelerating stops at the cap, braking at exactly 0.
    if (target * body.Accel < body.Accel * speed) speed = target;
  }

  body.Vx = ProjectX(heading, speed);
  body.Vy = ProjectY(heading, speed);
  if (speed > game.MaxSpeed) {
    speed = game.MaxSpeed;
    body.Vx = ProjectX(heading, speed);
    body.Vy = ProjectY(heading, speed);
  }
}

// Phase 5: left goal first, then the right on the ball as it now is.
int DetectGoal(const MatchModel& model, World& world) {
  const MatchParameters& game = model.Parameters;
  const FieldGeometry& field = model.Field;
  const GameObject& ball = world.Bodies[0];
  int result = 0;
  if (ball.X <= ball.Radius - game.HalfLength && field.InMouth(ball.Y)) {
    PlaceKickoff(model, world);
    world.State.GoalsLeft += 1;
    result = 2;
  }
  if (ball.X >= game.HalfLength - ball.Radius && field.InMouth(ball.Y)) {
    PlaceKickoff(model, world);
    world.State.GoalsRight += 1;
    result = 1;
  }
  return result;
}

// Leaves an overlapping body exactly touching the post, with the velocity
// along the line of centres reflected and scaled by e.
void BounceOffPost(GameObject& body, PostCentre post, double e) {
  const double px = post.X;
  const double py = post.Y;
  const double c = body.Radius + PostRadius;
  const double dx = body.X - px;
  const double dy = body.Y - py;
  if (SurelyBeyond(dx * dx + dy * dy, c)) return;
  const double d = DistanceTo(body.X, body.Y, px, py);
  if (!(c > d)) return;
  body.X = px - (px - body.X) * c / d;
  body.Y = py - (py - body.Y) * c / d;
  ReflectOffPost(body, post, c, e);
}

// Phase 6: walls right, left, top, bottom, then the posts.
void BounceOffWallsAndPosts(const MatchModel& model, World& world) {
  const MatchParameters& game = model.Parameters;
  const FieldGeometry& field = model.Field;
  const double hl = game.HalfLength;
  const double width = game.Width;
  GameObject* bodies = world.Bodies.data();
  for (int32_t i = 0; i < game.Count; ++i) {
    GameObject& body = bodies[i];
    const double e = OwnElasticity(game, body);
    if (body.X > hl - body.Radius) {
      body.X = hl - body.Radius - 1;
      body.Vx = -e * body.Vx;
    }
    if (body.X < body.Radius - hl) {
      body.X = -hl + body.Radius + 1;
      body.Vx = -e * body.Vx;
    }
    if (body.Y > width - body.Radius) {
      body.Y = width - body.Radius - 1;
      body.Vy = -e * body.Vy;
    }
    if (body.Y < body.Radius) {
      body.Y = body.Radius + 1;
      body.Vy = -e * body.Vy;
    }
    for (const Post post : BouncePostOrder) BounceOffPost(body, field.Centre(post), e);
  }
}

// Phase 7: bodies at rest keep this step's heading; no body exceeds MaxSpeed.
void MarkRestAndLimit(const MatchParameters& game, World& world, const double* heading) {
  GameObject* bodies = world.Bodies.data();
  for (int32_t i = 0; i < game.Count; ++i) {
    GameObject& body = bodies[i];
    if (body.Vx == 0 && body.Vy == 0) {
      body.Vx = heading[i];
      body.Vy = RestMarker;
    } else if (Speed(body.Vx, body.Vy) > game.MaxSpeed) {
      const double h = Heading(body.Vx, body.Vy);
      body.Vx = ProjectX(h, game.MaxSpeed);
      body.Vy = ProjectY(h, game.MaxSpeed);
    }
  }
}

}  // namespace

int StepWorld(const MatchModel& model, World& world, StepWorkspace& workspace, double dt, int32_t depth) {
  const MatchParameters& game = model.Parameters;
  const int32_t count = game.Count;
  if (count <= 0) return 0;  // no ball to move or score with
  RequireModelBodies(model, world);

  StepTables& tables = workspace.Level(depth);
  // Only a workspace reserved for fewer bodies grows here, once.
  if (tables.Heading.size() < static_cast<std::size_t>(count)) {
    SizeTables(tables, static_cast<std::size_t>(count));
  }
  KnownHeading* known = workspace.Headings(count);
  double* heading = tables.Heading.data();
  int32_t* collided = tables.Collided.data();
  GameObject* bodies = world.Bodies.data();

  // Phase 1.
  std::fill_n(collided, count, 0);

  // Phase 2: headings; every rest marker becomes a true zero velocity.
  for (int32_t i = 0; i < count; ++i) {
    GameObject& body = bodies[i];
    heading[i] = FoldedHeading(known[i], body.Vx, body.Vy);
    if (body.Vy == RestMarker) {
      body.Vx = 0;
      body.Vy = 0;
    }
  }

  // Phase 3; a split step has run its half steps and ends here.
  int result = 0;
  if (detail::RunCollisionPhase(model, world, workspace, tables, dt, depth, result)) return result;

  // Phase 4.
  for (int32_t i = 0; i < count; ++i) {
    MoveBody(game, bodies[i], heading[i], known[i], collided[i] != 0, dt);
  }

  // Phases 5 to 7.
  result = DetectGoal(model, world);
  BounceOffWallsAndPosts(model, world);
  MarkRestAndLimit(game, world, heading);
  return result;
}

}  // namespace vfoot
