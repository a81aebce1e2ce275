/*
 * Example team: a starting point for agent authors.
 *
 * One library exporting both Team1_Agent and Team2_Agent: the same file
 * serves as "Team1.dll" and "Team2.dll". Team 1 attacks the right goal
 * (x = FieldMaxX), team 2 the left one; a robot knows its team from its
 * number.
 *
 * Roles, worked out afresh at every call from the block alone:
 *   keeper    the team's first robot: stays just in front of its goal, on
 *             the line from the goal centre to the ball
 *   striker   the field player best placed behind the ball: gets behind it
 *             and pushes it toward the open part of the opponent goal
 *   others    one defender between the ball and the own goal, one forward
 *             running ahead of the ball to pick up rebounds, the rest in
 *             support lanes behind the ball
 */
#include <math.h>

#include "vfoot_agent.h"

#define PI 3.141592653589793

typedef struct {
  double x, y;
} Vec;

static Vec vec(double x, double y) {
  Vec v;
  v.x = x;
  v.y = y;
  return v;
}
static Vec add(Vec a, Vec b) { return vec(a.x + b.x, a.y + b.y); }
static Vec sub(Vec a, Vec b) { return vec(a.x - b.x, a.y - b.y); }
static Vec scale(Vec a, double k) { return vec(a.x * k, a.y * k); }
static double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
static double cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
static double len(Vec a) { return sqrt(dot(a, a)); }
static Vec unit(Vec a) { return len(a) > 1e-9 ? scale(a, 1.0 / len(a)) : vec(1, 0); }
static double clamp(double v, double lo, double hi) { return v < lo ? lo : v > hi ? hi : v; }
static Vec pos(const void* b, int i) { return vec(vfoot_x(b, i), vfoot_y(b, i)); }

/* Everything one call needs to know about the match. */
typedef struct {
  const void* b;
  int me, first, k, robots;
  double dir; /* +1: we attack the right goal, -1: the left one */
  Vec ball, own_goal, their_goal;
  Vec to_goal; /* unit vector from the ball to the opponent goal centre */
  double reach; /* centre distance of a robot touching the ball */
} Play;

/* Turns toward `t` and drives there, arriving with speed `arrive`. */
static void drive(const Play* p, Vec t, double arrive, double* turn, double* accel) {
  const void* b = p->b;
  Vec d = sub(t, pos(b, p->me));
  double err = remainder(atan2(d.y, d.x) - vfoot_heading(b, p->me), 2 * PI); /* in [-pi, pi] */
  double vmax = vfoot_max_speed(b);
  double want = sqrt(arrive * arrive + 2.0 * vfoot_max_brake(b) * len(d));
  want = fabs(err) > PI / 3 ? 0.0 : (want < vmax ? want : vmax) * cos(err);
  *turn = clamp(err, -vfoot_max_turn(b), vfoot_max_turn(b));
  *accel = clamp(want - vfoot_speed(b, p->me), -vfoot_max_brake(b), vfoot_max_accel(b));
}

/* Distance from point q to the segment a-b. */
static double segment_distance(Vec q, Vec a, Vec b) {
  Vec ab = sub(b, a);
  double t = clamp(dot(sub(q, a), ab) / (dot(ab, ab) + 1e-9), 0.0, 1.0);
  return len(sub(q, add(a, scale(ab, t))));
}

/* The point of the opponent goal mouth whose path from the ball is clearest. */
static Vec aim_point(const Play* p) {
  double lo = vfoot_goal_min_y(p->b) + 12, hi = vfoot_goal_max_y(p->b) - 12;
  Vec best = p->their_goal;
  double best_clearance = -1;
  int s, i;
  for (s = 0; s <= 4; ++s) {
    Vec aim = vec(p->their_goal.x, lo + (hi - lo) * s / 4);
    double clearance = 1e9;
    for (i = 1; i <= p->robots; ++i) {
      if (i == p->me) continue;
      double c = segment_distance(pos(p->b, i), p->ball, aim);
      if (c < clearance) clearance = c;
    }
    if (clearance > best_clearance + 1) {
      best_clearance = clearance;
      best = aim;
    }
  }
  return best;
}

/* Where a robot stands to push the ball along `u`, `extra` clear of it. */
static Vec behind_ball(const Play* p, Vec u, double extra) { return sub(p->ball, scale(u, p->reach + extra)); }

static void strike(const Play* p, double* turn, double* accel) {
  Vec u = unit(sub(aim_point(p), p->ball));
  Vec rel = sub(pos(p->b, p->me), p->ball);
  double along = dot(rel, u), side = cross(u, rel);
  if (along < -0.5 * p->reach && fabs(side) < 0.15 * p->reach) {
    /* Push, steering back onto the line whenever the ball drifts off it. */
    Vec n = vec(-u.y, u.x);
    drive(p, sub(add(p->ball, scale(u, p->reach)), scale(n, 3 * side)), vfoot_max_speed(p->b), turn, accel);
  } else if (along > -p->reach) {
    Vec n = vec(-u.y, u.x); /* go round the ball on the side we are on */
    drive(p, add(behind_ball(p, u, 8), scale(n, side >= 0 ? 2 * p->reach : -2 * p->reach)), 0.1, turn, accel);
  } else {
    drive(p, behind_ball(p, u, 4), 0.05, turn, accel);
  }
}

/* Stands `out` in front of its goal line, on the line from the goal centre
 * to the ball: there it covers both posts equally. It comes across to the
 * ball's side only as the ball comes close, so a quick attack down a side
 * can still beat it at the near post. */
static void keep_goal(const Play* p, double* turn, double* accel) {
  double out = vfoot_radius(p->b, p->me) + 8, d = fabs(p->ball.x - p->own_goal.x);
  double y = p->own_goal.y + (p->ball.y - p->own_goal.y) * (d > out ? out / d : 1.0);
  y = clamp(y, vfoot_goal_min_y(p->b), vfoot_goal_max_y(p->b));
  drive(p, vec(p->own_goal.x + p->dir * out, y), 0.0, turn, accel);
}

/* How far robot `i` is from taking the ball toward the opponent goal. */
static double striker_cost(const Play* p, int i) {
  Vec at = pos(p->b, i);
  return len(sub(at, behind_ball(p, p->to_goal, 4))) + (dot(sub(at, p->ball), p->to_goal) > 0 ? 60 : 0);
}

/* Steers robot `number`; returns the name of the role it played. */
static const char* play(const void* b, int32_t number, double* turn, double* accel) {
  Play p;
  int i, striker = -1, rank = 0;
  double best = 0;
  p.b = b;
  p.me = number;
  p.robots = vfoot_robot_count(b);
  p.k = p.robots / 2;
  p.first = number <= p.k ? 1 : p.k + 1;
  p.dir = number <= p.k ? 1.0 : -1.0;
  p.ball = pos(b, 0);
  p.own_goal = vec(p.dir > 0 ? vfoot_field_min_x(b) : vfoot_field_max_x(b), vfoot_field_max_y(b) / 2);
  p.their_goal = vec(p.dir > 0 ? vfoot_field_max_x(b) : vfoot_field_min_x(b), vfoot_field_max_y(b) / 2);
  p.to_goal = unit(sub(p.their_goal, p.ball));
  p.reach = vfoot_radius(b, 0) + vfoot_radius(b, number);

  if (number == p.first && p.k > 1) {
    keep_goal(&p, turn, accel);
    return "Keep ";
  }
  for (i = p.first + (p.k > 1); i < p.first + p.k; ++i) {
    double cost = striker_cost(&p, i);
    if (striker < 0 || cost < best) {
      striker = i;
      best = cost;
    }
  }
  if (number == striker) {
    strike(&p, turn, accel);
    return "Strik";
  }
  for (i = p.first + 1; i < number; ++i) rank += i != striker;
  if (rank == 0) { /* defender: between the ball and the own goal */
    drive(&p, add(p.own_goal, scale(sub(p.ball, p.own_goal), 0.4)), 0.0, turn, accel);
    return "Back ";
  } else { /* support lanes: the first just ahead of the ball, the rest behind it */
    double lane = vfoot_field_max_y(b) * (rank % 2 ? 0.25 : 0.75);
    double ahead = rank == 1 ? 20 : -60;
    double x = clamp(p.ball.x + p.dir * ahead, vfoot_field_min_x(b) + 40, vfoot_field_max_x(b) - 40);
    drive(&p, vec(x, lane), 0.0, turn, accel);
    return rank == 1 ? "Fwd  " : "Wing ";
  }
}

/* One library for both sides; the label shows each robot's role in the
 * field view's label mode. */
VFOOT_AGENT_BOTH(example_team) { vfoot_set_label(block, number, play(block, number, turn, accel)); }
