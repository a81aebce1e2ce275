/*
 * A team as a program of its own, speaking the agent protocol's binary form
 * on standard input and output (docs/agent-protocol.md): build it with
 *
 *   cc -O2 -I sdk -o stdio_team sdk/examples/stdio_team.c -lm
 *
 * and give it as a team (vfoot-match --team2 ./stdio_team). Each step it
 * reads one request for its whole team and writes one answer. The block in
 * the request is the one a library gets, read with the same accessors.
 * Policy: every robot gets behind the ball on the line to the opponent goal
 * and pushes; the first one keeps goal.
 */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "vfoot_agent.h"

#define PI 3.141592653589793

static int read_all(void* to, size_t n) { return fread(to, 1, n, stdin) == n; }

static unsigned u32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | (unsigned)p[3] << 24; }

static void put(unsigned char** at, const void* value, size_t n) {
  memcpy(*at, value, n); /* little-endian hosts; see the header for others */
  *at += n;
}

/* Turns robot `me` toward (x, y) and drives there at `speed`. */
static void drive(const void* b, int me, double x, double y, double speed, double* turn, double* accel) {
  double err = remainder(atan2(y - vfoot_y(b, me), x - vfoot_x(b, me)) - vfoot_heading(b, me), 2 * PI);
  double want = fabs(err) > PI / 3 ? 0.0 : speed;
  *turn = fmax(-vfoot_max_turn(b), fmin(vfoot_max_turn(b), err));
  *accel = fmax(-vfoot_max_brake(b), fmin(vfoot_max_accel(b), want - vfoot_speed(b, me)));
}

static void steer(const void* b, int me, double* turn, double* accel) {
  int k = vfoot_team_size(b), first = me <= k ? 1 : k + 1;
  double goal_x = me <= k ? vfoot_field_max_x(b) : vfoot_field_min_x(b), mid = vfoot_field_max_y(b) / 2;
  double bx = vfoot_x(b, 0), by = vfoot_y(b, 0), reach = vfoot_radius(b, 0) + vfoot_radius(b, me);
  double ux = goal_x - bx, uy = mid - by, n = hypot(ux, uy) + 1e-9, rx, ry;
  if (me == first && k > 1) { /* keeper: just in front of its own goal, level with the ball */
    double own_x = -goal_x, y = fmax(vfoot_goal_min_y(b), fmin(vfoot_goal_max_y(b), by));
    drive(b, me, own_x + (own_x < 0 ? 20 : -20), y, fabs(vfoot_y(b, me) - y) > 3 ? 0.5 * vfoot_max_speed(b) : 0, turn,
          accel);
    return;
  }
  ux /= n;
  uy /= n;
  rx = vfoot_x(b, me) - bx;
  ry = vfoot_y(b, me) - by;
  if (rx * ux + ry * uy < -0.5 * reach && fabs(ux * ry - uy * rx) < 0.3 * reach)
    drive(b, me, bx + ux * reach, by + uy * reach, vfoot_max_speed(b), turn, accel); /* push */
  else
    drive(b, me, bx - ux * (reach + 6), by - uy * (reach + 6), 0.6 * vfoot_max_speed(b), turn, accel);
}

int main(void) {
  unsigned char head[4], *request = NULL, *answer = NULL;
  fputs("vfoot-agent 1 binary\n", stdout);
  fflush(stdout);
  while (read_all(head, 4)) {
    unsigned length = u32(head), n, j, kind = 2;
    request = realloc(request, length);
    if (request == NULL || !read_all(request, length)) break;
    n = u32(request + 16);
    { /* request: kind, step, team, n, robot numbers, block size, block */
      const unsigned char* numbers = request + 20;
      const void* block = request + 24 + 4 * n;
      unsigned size = 16 + 25 * n;
      unsigned char* at;
      answer = realloc(answer, 4 + size);
      if (answer == NULL) break;
      at = answer;
      put(&at, &size, 4);
      put(&at, &kind, 4);
      put(&at, request + 4, 8); /* the step, as asked */
      put(&at, &n, 4);
      for (j = 0; j < n; ++j) {
        int32_t me = (int32_t)u32(numbers + 4 * j);
        double turn = 0, accel = 0;
        steer(block, me, &turn, &accel);
        put(&at, &me, 4);
        put(&at, &turn, 8);
        put(&at, &accel, 8);
        put(&at, me == (me <= vfoot_team_size(block) ? 1 : vfoot_team_size(block) + 1) ? "Keep " : "Go   ", 5);
      }
      if (fwrite(answer, 1, 4 + size, stdout) != 4 + size || fflush(stdout) != 0) break;
    }
  }
  free(request);
  free(answer);
  return 0;
}
