// Phase 3 of the motion step: overlap separation, impact times, the split
// into half steps near third bodies, walls and posts, and the two ways of
// resolving contacts (one pair after another below the depth limit, all at
// once with predictive bounces at it).
#include "sim/collisions.h"

#include <cmath>

#include "sim/geometry.h"

namespace vfoot {

using detail::DistanceTo;
using detail::IsBall;
using detail::OwnElasticity;
using detail::PairElasticity;

namespace {

// Inlined into the pair loops, which call it for every pair of every step.
inline bool ImpactTime(const GameObject& p, const GameObject& q, double dt, double& t) {
  const double relVx = q.Vx - p.Vx;
  const double relVy = q.Vy - p.Vy;
  const double b = relVx * (p.X - q.X) + relVy * (p.Y - q.Y);
  const double a = relVx * relVx + relVy * relVy;
  const double dx = q.X - p.X;
  const double dy = q.Y - p.Y;
  const double reach = p.Radius + q.Radius;
  const double c = dx * dx + dy * dy - reach * reach;
  const double disc = b * b - c * a;
  if (disc < 0 || (a > -0.001 && a < 0.001)) return false;
  const double root = std::sqrt(disc);
  const double time = (b - root) / a;
  if (time > dt || time < 0) return false;
  t = time;
  return true;
}

// Impulse factor k of a contact of P and Q found at positions pP and pQ; the
// velocity change of P is -k * Q.Mass * (pP - pQ), that of Q -k * P.Mass * (pQ - pP).
double ImpulseFactor(const GameObject& p, const GameObject& q, double pPx, double pPy, double pQx,
                     double pQy, double e) {
  const double reach = p.Radius + q.Radius;
  return ((p.Vx - q.Vx) * (pPx - pQx) + (pPy - pQy) * (p.Vy - q.Vy)) * (e + 1) / (p.Mass + q.Mass) /
         reach / reach;
}

// True when `body` is within `margin` of a wall or a post.
bool NearBoundary(const MatchParameters& game, const FieldGeometry& field, const GameObject& body,
                  double margin) {
  if (game.HalfLength - body.X - body.Radius < margin) return true;
  if (game.HalfLength + body.X - body.Radius < margin) return true;
  if (game.Width - body.Y - body.Radius < margin) return true;
  if (body.Y - body.Radius < margin) return true;
  const double reach = body.Radius + PostRadius + margin;
  for (const Post post : SplitScanPostOrder) {
    const PostCentre c = field.Centre(post);
    const double dx = body.X - c.X;
    const double dy = body.Y - c.Y;
    if (SurelyBeyond(dx * dx + dy * dy, reach)) continue;
    if (reach > DistanceTo(body.X, body.Y, c.X, c.Y)) return true;
  }
  return false;
}

bool Near(const GameObject& k, const GameObject& body, double margin) {
  const double dx = k.X - body.X;
  const double dy = k.Y - body.Y;
  const double reach = margin + body.Radius + k.Radius;
  return dx * dx + dy * dy < reach * reach;
}

// Whether some contact of this step lies close to a third body, a wall or a
// post. Every test is a pure comparison and any one of them splits, so the
// wall and post tests of a pair (the same for every third body) are made
// once per pair, and only when a third body exists. `firstMeeting` receives
// the first pair in pair order that meets within dt ({count, count} when
// none does, {0, 1} when not searched): every pair before it meets nothing.
struct PairIndex {
  int32_t I;
  int32_t J;
};

bool ContactNeedsSplit(const MatchModel& model, const World& world, double dt, PairIndex& firstMeeting) {
  const MatchParameters& game = model.Parameters;
  const int32_t count = game.Count;
  firstMeeting = {0, 1};
  if (count < 3) return false;
  firstMeeting = {count, count};
  bool met = false;
  const GameObject* bodies = world.Bodies.data();
  const FieldGeometry& field = model.Field;
  for (int32_t i = 0; i < count; ++i) {
    const GameObject& p = bodies[i];
    for (int32_t j = i + 1; j < count; ++j) {
      const GameObject& q = bodies[j];
      double t;
      if (!ImpactTime(p, q, dt, t)) continue;
      if (!met) firstMeeting = {i, j};
      met = true;

      const double faster = MaxOf(Speed(p.Vx, p.Vy), Speed(q.Vx, q.Vy));
      const double wallMargin = faster * 2 * dt;
      if (NearBoundary(game, field, p, wallMargin) || NearBoundary(game, field, q, wallMargin)) {
        return true;
      }
      for (int32_t k = 0; k < count; ++k) {
        if (k == i || k == j) continue;
        const GameObject& other = bodies[k];
        const double bodyMargin = dt * (Speed(other.Vx, other.Vy) + 2 * faster);
        if (Near(other, p, bodyMargin) || Near(other, q, bodyMargin)) return true;
      }
    }
  }
  return false;
}

// Runs the step as two half steps; a goal in the first ends it.
int SplitStep(const MatchModel& model, World& world, StepWorkspace& workspace, const StepTables& tables,
              double dt, int32_t depth) {
  GameObject* bodies = world.Bodies.data();
  // The half steps must start from this call's headings.
  for (int32_t i = 0; i < model.Parameters.Count; ++i) {
    GameObject& body = bodies[i];
    if (body.Vx == 0 && body.Vy == 0) {
      body.Vx = tables.Heading[i];
      body.Vy = RestMarker;
    }
  }
  const double half = dt * 0.5;
  int result = StepWorld(model, world, workspace, half, depth + 1);
  if (result == 0) result = StepWorld(model, world, workspace, half, depth + 1);
  return result;
}

// Below the depth limit: each contact in pair order moves its two bodies to
// the end of the step. Pairs before `from` are known to meet nothing (the
// bodies are as they were when that was found), so the pass starts there.
void SequentialImpacts(const MatchParameters& game, World& world, StepTables& tables, double dt, PairIndex from) {
  const int32_t count = game.Count;
  GameObject* bodies = world.Bodies.data();
  int32_t* collided = tables.Collided.data();
  for (int32_t i = from.I; i < count; ++i) {
    GameObject& p = bodies[i];
    for (int32_t j = i == from.I ? from.J : i + 1; j < count; ++j) {
      GameObject& q = bodies[j];
      double t;
      if (!ImpactTime(p, q, dt, t)) continue;

      p.X = p.X + t * p.Vx;
      p.Y = p.Y + t * p.Vy;
      q.X = q.X + t * q.Vx;
      q.Y = q.Y + t * q.Vy;

      const double k = ImpulseFactor(p, q, p.X, p.Y, q.X, q.Y, PairElasticity(game, p, q));
      const double dPx = -k * q.Mass * (p.X - q.X);
      const double dPy = -k * q.Mass * (p.Y - q.Y);
      const double dQx = -k * p.Mass * (q.X - p.X);
      const double dQy = -k * p.Mass * (q.Y - p.Y);
      p.Vx = p.Vx + dPx;
      p.Vy = p.Vy + dPy;
      q.Vx = q.Vx + dQx;
      q.Vy = q.Vy + dQy;

      const double remaining = dt - t;
      p.X = p.X + remaining * p.Vx;
      p.Y = p.Y + remaining * p.Vy;
      q.X = q.X + remaining * q.Vx;
      q.Y = q.Y + remaining * q.Vy;
      collided[i] = 1;
      collided[j] = 1;
    }
  }
}

// At the depth limit: every contact of the step from the velocities at its
// start, summed per body. Each unordered pair is met once from each side,
// so every body's sum is built in ascending order of its partners.
void SimultaneousImpacts(const MatchParameters& game, World& world, StepTables& tables, double dt) {
  const int32_t count = game.Count;
  GameObject* bodies = world.Bodies.data();
  double* sumX = tables.ImpulseX.data();
  double* sumY = tables.ImpulseY.data();
  for (int32_t i = 0; i < count; ++i) {
    sumX[i] = 0;
    sumY[i] = 0;
  }
  for (int32_t i = 0; i < count; ++i) {
    const GameObject& p = bodies[i];
    for (int32_t j = 0; j < count; ++j) {
      if (j == i) continue;
      const GameObject& q = bodies[j];
      double t;
      if (!ImpactTime(p, q, dt, t)) continue;
      const double pPx = p.X + t * p.Vx;
      const double pPy = p.Y + t * p.Vy;
      const double pQx = q.X + t * q.Vx;
      const double pQy = q.Y + t * q.Vy;
      const double k = ImpulseFactor(p, q, pPx, pPy, pQx, pQy, PairElasticity(game, p, q));
      sumX[i] = sumX[i] + -k * q.Mass * (pPx - pQx);
      sumY[i] = sumY[i] + -k * q.Mass * (pPy - pQy);
    }
  }
  for (int32_t i = 0; i < count; ++i) {
    bodies[i].Vx = bodies[i].Vx + sumX[i];
    bodies[i].Vy = bodies[i].Vy + sumY[i];
  }
}

// Turns the velocity back at a post the body would overlap after dt; the
// normal comes from the present position.
void PredictPost(GameObject& body, PostCentre post, double e, double dt) {
  const double px = post.X;
  const double py = post.Y;
  const double c = body.Radius + PostRadius;
  const double aheadX = body.X + dt * body.Vx - px;
  const double aheadY = body.Y + dt * body.Vy - py;
  if (SurelyBeyond(aheadX * aheadX + aheadY * aheadY, c)) return;
  const double d = DistanceTo(body.X + dt * body.Vx, body.Y + dt * body.Vy, px, py);
  if (!(c > d)) return;
  ReflectOffPost(body, post, c, e);
}

// At the depth limit: velocities turned back at walls and posts the body
// would cross within dt. The ball is not turned at the goal lines.
void PredictiveBounces(const MatchModel& model, World& world, double dt) {
  const MatchParameters& game = model.Parameters;
  const FieldGeometry& field = model.Field;
  const double hl = game.HalfLength;
  const double width = game.Width;
  GameObject* bodies = world.Bodies.data();
  for (int32_t i = 0; i < game.Count; ++i) {
    GameObject& body = bodies[i];
    const double e = OwnElasticity(game, body);
    const bool robot = !IsBall(body);
    for (int pass = 0; pass < 2; ++pass) {
      if (robot && body.X + dt * body.Vx > hl - body.Radius) body.Vx = -e * body.Vx;
      if (robot && body.X + dt * body.Vx < body.Radius - hl) body.Vx = -e * body.Vx;
      if (body.Y + dt * body.Vy > width - body.Radius) body.Vy = -e * body.Vy;
      if (body.Y + dt * body.Vy < body.Radius) body.Vy = -e * body.Vy;
    }
    for (const Post post : PredictivePostOrder) PredictPost(body, field.Centre(post), e, dt);
  }
}

}  // namespace

void SeparateOverlaps(std::vector<GameObject>& all) {
  const auto count = static_cast<int32_t>(all.size());
  GameObject* bodies = all.data();
  for (int32_t i = 0; i < count; ++i) {
    GameObject& p = bodies[i];
    for (int32_t j = i + 1; j < count; ++j) {
      GameObject& q = bodies[j];
      // Most pairs are far apart: their squares settle it without a root.
      const double apartX = p.X - q.X;
      const double apartY = p.Y - q.Y;
      if (SurelyBeyond(apartX * apartX + apartY * apartY, p.Radius + q.Radius)) continue;
      const double distance = DistanceTo(p.X, p.Y, q.X, q.Y);
      const double overlap = p.Radius + q.Radius - distance;
      if (overlap < 0) continue;

      const double dx = p.X - q.X;
      const double dy = p.Y - q.Y;
      // Centres this close give no usable direction: push along +y.
      const bool coincident = dx > -0.001 && dx < 0.001 && dy > -0.001 && dy < 0.001;
      const double angle = coincident ? HalfPi : std::atan2(dy, dx);
      const double cosA = std::cos(angle);
      const double sinA = std::sin(angle);

      const double shareP = overlap * q.Mass / (p.Mass + q.Mass);
      p.X = p.X + cosA * shareP;
      p.Y = p.Y + sinA * shareP;
      const double shareQ = overlap * p.Mass / (p.Mass + q.Mass);
      q.X = q.X - cosA * shareQ;
      q.Y = q.Y - sinA * shareQ;
    }
  }
}

bool TimeOfImpact(const GameObject& p, const GameObject& q, double dt, double& t) {
  return ImpactTime(p, q, dt, t);
}

namespace detail {

bool RunCollisionPhase(const MatchModel& model, World& world, StepWorkspace& workspace, StepTables& tables,
                       double dt, int32_t depth, int& result) {
  const MatchParameters& game = model.Parameters;
  SeparateOverlaps(world.Bodies);
  if (depth < game.MaxDepth) {
    PairIndex firstMeeting;
    if (ContactNeedsSplit(model, world, dt, firstMeeting)) {
      result = SplitStep(model, world, workspace, tables, dt, depth);
      return true;
    }
    SequentialImpacts(game, world, tables, dt, firstMeeting);
  } else {
    SimultaneousImpacts(game, world, tables, dt);
    PredictiveBounces(model, world, dt);
  }
  return false;
}

}  // namespace detail

}  // namespace vfoot
