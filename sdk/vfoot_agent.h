/*
 * vfoot agent interface: everything an agent library needs, in one header.
 * Standalone C99 (also valid C++); include it and build a shared library.
 *
 * THE CALL
 *   The simulator loads "Team1.dll" (or "Team1.so") for team 1 and
 *   "Team2.dll" (or "Team2.so") for team 2 and calls the exported function
 *   Team1_Agent or Team2_Agent once per robot of that team in every step:
 *
 *     void Team1_Agent(void* block, int32_t number, double* turn, double* accel);
 *
 *   block   the world snapshot described below (read it; you may write your
 *           own robot's label, anything else you write is discarded)
 *   number  the robot to steer: its record index in the block. With k robots
 *           per team (k = robot count / 2), team 1 is 1..k, team 2 k+1..2k;
 *           record 0 is the ball.
 *   turn    turn command, radians per step, positive counter-clockwise;
 *           limited to +-MaxTurnStep
 *   accel   acceleration command along the robot's heading, field units per
 *           step per step; limited to +-MaxAccelStep. A positive command
 *           speeds the robot up to MaxSpeedStep; a negative one brakes it to
 *           a stop and never drives it backwards.
 *   Both commands hold 0.0 on entry; leave one unchanged to give 0.
 *   A command that is NaN or infinite, an exception or a crash in the agent
 *   costs the robot both commands for that step.
 *
 *   One library can play either side: VFOOT_AGENT_BOTH (below) exports one
 *   function as both entry points, and the function tells its team from
 *   the number (vfoot_team_of).
 *
 * THE RULES
 *   (rules begin: sdk/rules.txt, the text the Python module shares)
 *   1. Ends: team 1 (robots 1..k) attacks the right goal, x = FieldMaxX;
 *      team 2 (robots k+1..2k) attacks the left goal, x = FieldMinX. The
 *      score reads "goals in the right goal : goals in the left goal", that
 *      is team 1 : team 2.
 *   2. There is no change of ends: at half time both teams keep their ends
 *      and their start formation, the score stays, and play restarts from
 *      the kickoff.
 *   3. A goal counts as soon as the ball's edge reaches a goal line (its
 *      centre at x >= FieldMaxX - ball radius, or x <= FieldMinX + ball
 *      radius) while its centre is level with the mouth (GoalMinY <= y <=
 *      GoalMaxY, the ends included). Who touched the ball last does not
 *      matter: a ball in the right goal is team 1's goal, an own goal too.
 *   4. After a goal every body is put back in the kickoff formation at once
 *      (rule 5); the scoring step is the last one of that attack.
 *   5. A kickoff puts every robot at its line-up start point, heading and
 *      velocity, sets every label back to "Robot", and puts the ball at rest
 *      at its start point (the centre spot in the default match) moved by a
 *      random whole number of units from -25 to +26 in x and, drawn anew,
 *      in y. The draws come from the match's seeded generator, so a match
 *      with a fixed seed repeats them.
 *   6. Stalled ball: each step the ball ends within 5 ball radii of a
 *      corner adds 2 to a stall counter; each step it ends slower than a
 *      third of MaxSpeedStep within ball radius + 2 of a touch line, or of
 *      an end line more than 12 units beside the goal mouth, adds 1; any
 *      other step sets the counter back to 0, and a scoring step leaves it.
 *      When the counter reaches the stall limit x 40 (the limit is line 3
 *      of arg.cfg, 5 in the default match, not in the block) play restarts
 *      from the kickoff: after limit seconds held in a corner, after 2 x
 *      limit seconds crawling along a wall.
 *   7. A match is two halves, each as long as line 22 of arg.cfg says
 *      (1200 s in the default match). The clock adds 0.05 s per step, in
 *      floating point, and a half ends on the first step that takes it past
 *      the half length: the sum falls a hair short at exactly 1200 s, so a
 *      default half is 24001 steps and the match 48002. The clock and the
 *      score are not in the block.
 *   8. Units are per step of 0.05 s: speeds in units per step, the
 *      acceleration command in units per step per step, the turn command in
 *      radians per step. A step moves every body with the velocity it had
 *      and then applies the commands to that velocity: a command first
 *      moves the robot in the next step.
 *   9. Limits: the turn command is clamped to +-MaxTurnStep and the
 *      acceleration command to +-MaxAccelStep (MaxBrakeStep is the same
 *      value). A robot never goes faster than MaxSpeedStep and never drives
 *      backwards; the ball slows by friction every step and no body exceeds
 *      the general speed limit of arg.cfg (line 14).
 *  10. Order of calls: in every step all robots of team 1 in ascending
 *      number, then all of team 2, each call on a freshly written block of
 *      the state before the step. Only your own robot's label survives what
 *      an agent writes into the block. An agent is loaded once and kept
 *      for the whole match, so what it keeps between calls lives that long
 *      (a sandboxed agent started afresh after a crash or an overrun call
 *      starts with nothing kept).
 *   (rules end)
 *
 * UNITS
 *   One step is 0.05 s. Lengths are field units; x runs from FieldMinX (left
 *   goal line) to FieldMaxX (right goal line), y from FieldMinY (0, bottom
 *   touch line) to FieldMaxY (top touch line). Angles are radians,
 *   counter-clockwise from +x; headings lie in (0, 2pi]. Speeds are units per
 *   step, accelerations units per step per step, turn rates radians per step.
 *
 * THE BLOCK
 *   A 90-byte header, then one 53-byte record per body (ball first, then the
 *   robots of team 1, then team 2). Packed, little-endian: 16-bit integers and
 *   IEEE 754 64-bit doubles, mostly unaligned, so read them through the
 *   accessors below rather than by casting pointers.
 */
#ifndef VFOOT_AGENT_H
#define VFOOT_AGENT_H

#include <stdint.h>
#include <string.h>

#ifdef __cplusplus
#define VFOOT_EXTERN_C extern "C"
#else
#define VFOOT_EXTERN_C
#endif

#if defined(_WIN32)
#define VFOOT_EXPORT VFOOT_EXTERN_C __declspec(dllexport)
#else
#define VFOOT_EXPORT VFOOT_EXTERN_C __attribute__((visibility("default")))
#endif

/* Defines an entry point: VFOOT_AGENT(Team1_Agent) { ... body ... } */
#define VFOOT_AGENT(name) VFOOT_EXPORT void name(void* block, int32_t number, double* turn, double* accel)

/* Defines one function `fn` and exports it as both entry points, so one
 * build plays either side (copy or name it Team1.dll and Team2.dll):
 *
 *   VFOOT_AGENT_BOTH(steer) {
 *     int team = vfoot_team_of(block, number);   1 or 2, from the number
 *     ...
 *   }
 *
 * `fn` learns its team from the robot number: team 1 is 1..k, team 2
 * k+1..2k, k = robot count / 2 (vfoot_team_of, vfoot_team_size). When both
 * sides load the same file, both call into one copy of the library, so
 * state kept between calls must be kept per team. */
#define VFOOT_AGENT_BOTH(fn)                                                   \
  static void fn(void* block, int32_t number, double* turn, double* accel);   \
  VFOOT_AGENT(Team1_Agent) { fn(block, number, turn, accel); }               \
  VFOOT_AGENT(Team2_Agent) { fn(block, number, turn, accel); }               \
  static void fn(void* block, int32_t number, double* turn, double* accel)

VFOOT_EXPORT void Team1_Agent(void* block, int32_t number, double* turn, double* accel);
VFOOT_EXPORT void Team2_Agent(void* block, int32_t number, double* turn, double* accel);

#define VFOOT_STEP_SECONDS 0.05

/* Header: byte offsets from the start of the block (..._OFFSET) and sizes
 * (..._BYTES). The values stored there are described beside each one. */
enum {
  VFOOT_HEADER_SIZE_OFFSET = 0,     /* int16: 90, the header's size */
  VFOOT_RECORD_SIZE_OFFSET = 2,     /* int16: 53, one record's size */
  VFOOT_VERSION_OFFSET = 4,         /* int16: 256 */
  VFOOT_REVISION_OFFSET = 6,        /* int16: 259 */
  VFOOT_ROBOT_COUNT_OFFSET = 8,     /* int16: robots of both teams */
  VFOOT_MAX_SPEED_STEP_OFFSET = 10, /* double: a robot's top speed, units/step */
  VFOOT_MAX_ACCEL_STEP_OFFSET = 18, /* double: largest accel command, units/step^2 */
  VFOOT_MAX_BRAKE_STEP_OFFSET = 26, /* double: largest braking command (magnitude) */
  VFOOT_MAX_TURN_STEP_OFFSET = 34,  /* double: largest turn command, radians/step */
  VFOOT_FIELD_MAX_X_OFFSET = 42,    /* double: x of the right goal line */
  VFOOT_FIELD_MAX_Y_OFFSET = 50,    /* double: y of the top touch line */
  VFOOT_FIELD_MIN_X_OFFSET = 58,    /* double: x of the left goal line */
  VFOOT_FIELD_MIN_Y_OFFSET = 66,    /* double: y of the bottom touch line (0) */
  VFOOT_GOAL_MIN_Y_OFFSET = 74,     /* double: y of the lower post of both goals */
  VFOOT_GOAL_MAX_Y_OFFSET = 82,     /* double: y of the upper post of both goals */
  VFOOT_HEADER_BYTES = 90
};

/* Values the simulator writes into the header. */
enum { VFOOT_BLOCK_VERSION = 256, VFOOT_BLOCK_REVISION = 259 };

/* Record i starts at byte VFOOT_HEADER_BYTES + i * VFOOT_RECORD_BYTES. */
enum {
  VFOOT_REC_X_OFFSET = 0,           /* double */
  VFOOT_REC_Y_OFFSET = 8,           /* double */
  VFOOT_REC_SPEED_STEP_OFFSET = 16, /* double: speed, units/step (0 at rest) */
  VFOOT_REC_HEADING_OFFSET = 24,    /* double: direction of motion or kept heading, (0, 2pi] */
  VFOOT_REC_MASS_OFFSET = 32,       /* double */
  VFOOT_REC_RADIUS_OFFSET = 40,     /* double */
  VFOOT_REC_LABEL_OFFSET = 48,      /* 5 characters, no terminating zero */
  VFOOT_LABEL_BYTES = 5,
  VFOOT_RECORD_BYTES = 53
};

#ifdef VFOOT_OLD_NAMES
/* The names of earlier versions of this header, for sources written against
 * them. Each is a byte offset, not a value. */
enum {
  VFOOT_HEADER_SIZE = VFOOT_HEADER_SIZE_OFFSET,
  VFOOT_RECORD_SIZE = VFOOT_RECORD_SIZE_OFFSET,
  VFOOT_VERSION = VFOOT_VERSION_OFFSET,
  VFOOT_REVISION = VFOOT_REVISION_OFFSET,
  VFOOT_ROBOT_COUNT = VFOOT_ROBOT_COUNT_OFFSET,
  VFOOT_MAX_SPEED_STEP = VFOOT_MAX_SPEED_STEP_OFFSET,
  VFOOT_MAX_ACCEL_STEP = VFOOT_MAX_ACCEL_STEP_OFFSET,
  VFOOT_MAX_BRAKE_STEP = VFOOT_MAX_BRAKE_STEP_OFFSET,
  VFOOT_MAX_TURN_STEP = VFOOT_MAX_TURN_STEP_OFFSET,
  VFOOT_FIELD_MAX_X = VFOOT_FIELD_MAX_X_OFFSET,
  VFOOT_FIELD_MAX_Y = VFOOT_FIELD_MAX_Y_OFFSET,
  VFOOT_FIELD_MIN_X = VFOOT_FIELD_MIN_X_OFFSET,
  VFOOT_FIELD_MIN_Y = VFOOT_FIELD_MIN_Y_OFFSET,
  VFOOT_GOAL_MIN_Y = VFOOT_GOAL_MIN_Y_OFFSET,
  VFOOT_GOAL_MAX_Y = VFOOT_GOAL_MAX_Y_OFFSET,
  VFOOT_REC_X = VFOOT_REC_X_OFFSET,
  VFOOT_REC_Y = VFOOT_REC_Y_OFFSET,
  VFOOT_REC_SPEED_STEP = VFOOT_REC_SPEED_STEP_OFFSET,
  VFOOT_REC_HEADING = VFOOT_REC_HEADING_OFFSET,
  VFOOT_REC_MASS = VFOOT_REC_MASS_OFFSET,
  VFOOT_REC_RADIUS = VFOOT_REC_RADIUS_OFFSET,
  VFOOT_REC_LABEL = VFOOT_REC_LABEL_OFFSET
};
#endif

static inline const unsigned char* vfoot_at(const void* block, long offset) {
  return (const unsigned char*)block + offset;
}

/* Fields are little-endian: copied as they are on a little-endian machine,
 * assembled byte by byte elsewhere. memcpy also copes with the alignment. */
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ || defined(_M_X64) || defined(_M_IX86)
#define VFOOT_HOST_LITTLE_ENDIAN 1
#else
#define VFOOT_HOST_LITTLE_ENDIAN 0
#endif

static inline int16_t vfoot_read_i16(const void* block, long offset) {
  const unsigned char* p = vfoot_at(block, offset);
  uint16_t bits;
  int16_t value;
  if (VFOOT_HOST_LITTLE_ENDIAN) {
    memcpy(&bits, p, sizeof bits);
  } else {
    bits = (uint16_t)(p[0] | (p[1] << 8));
  }
  memcpy(&value, &bits, sizeof value);
  return value;
}

static inline double vfoot_read_f64(const void* block, long offset) {
  const unsigned char* p = vfoot_at(block, offset);
  uint64_t bits = 0;
  double value;
  int k;
  if (VFOOT_HOST_LITTLE_ENDIAN) {
    memcpy(&bits, p, sizeof bits);
  } else {
    for (k = 7; k >= 0; --k) bits = (bits << 8) | p[k];
  }
  memcpy(&value, &bits, sizeof value);
  return value;
}

static inline long vfoot_record(int32_t i) { return VFOOT_HEADER_BYTES + (long)i * VFOOT_RECORD_BYTES; }

/* Header values. */
static inline int vfoot_robot_count(const void* b) { return vfoot_read_i16(b, VFOOT_ROBOT_COUNT_OFFSET); }
static inline int vfoot_team_size(const void* b) { return vfoot_robot_count(b) / 2; }
static inline double vfoot_max_speed(const void* b) { return vfoot_read_f64(b, VFOOT_MAX_SPEED_STEP_OFFSET); }
static inline double vfoot_max_accel(const void* b) { return vfoot_read_f64(b, VFOOT_MAX_ACCEL_STEP_OFFSET); }
static inline double vfoot_max_brake(const void* b) { return vfoot_read_f64(b, VFOOT_MAX_BRAKE_STEP_OFFSET); }
static inline double vfoot_max_turn(const void* b) { return vfoot_read_f64(b, VFOOT_MAX_TURN_STEP_OFFSET); }
static inline double vfoot_field_max_x(const void* b) { return vfoot_read_f64(b, VFOOT_FIELD_MAX_X_OFFSET); }
static inline double vfoot_field_max_y(const void* b) { return vfoot_read_f64(b, VFOOT_FIELD_MAX_Y_OFFSET); }
static inline double vfoot_field_min_x(const void* b) { return vfoot_read_f64(b, VFOOT_FIELD_MIN_X_OFFSET); }
static inline double vfoot_field_min_y(const void* b) { return vfoot_read_f64(b, VFOOT_FIELD_MIN_Y_OFFSET); }
static inline double vfoot_goal_min_y(const void* b) { return vfoot_read_f64(b, VFOOT_GOAL_MIN_Y_OFFSET); }
static inline double vfoot_goal_max_y(const void* b) { return vfoot_read_f64(b, VFOOT_GOAL_MAX_Y_OFFSET); }

/* Body i: 0 the ball, 1..robot count the robots. */
static inline double vfoot_x(const void* b, int32_t i) { return vfoot_read_f64(b, vfoot_record(i) + VFOOT_REC_X_OFFSET); }
static inline double vfoot_y(const void* b, int32_t i) { return vfoot_read_f64(b, vfoot_record(i) + VFOOT_REC_Y_OFFSET); }
static inline double vfoot_speed(const void* b, int32_t i) {
  return vfoot_read_f64(b, vfoot_record(i) + VFOOT_REC_SPEED_STEP_OFFSET);
}
static inline double vfoot_heading(const void* b, int32_t i) {
  return vfoot_read_f64(b, vfoot_record(i) + VFOOT_REC_HEADING_OFFSET);
}
static inline double vfoot_mass(const void* b, int32_t i) { return vfoot_read_f64(b, vfoot_record(i) + VFOOT_REC_MASS_OFFSET); }
static inline double vfoot_radius(const void* b, int32_t i) {
  return vfoot_read_f64(b, vfoot_record(i) + VFOOT_REC_RADIUS_OFFSET);
}

/* Team 1 is numbers 1..k, team 2 k+1..2k. */
static inline int vfoot_team_of(const void* b, int32_t number) { return number <= vfoot_team_size(b) ? 1 : 2; }

/* Writes up to five characters of `text` as robot `number`'s label (padded
 * with spaces); the field view shows it in its label mode. */
static inline void vfoot_set_label(void* block, int32_t number, const char* text) {
  unsigned char* label = (unsigned char*)block + vfoot_record(number) + VFOOT_REC_LABEL_OFFSET;
  int k;
  for (k = 0; k < VFOOT_LABEL_BYTES; ++k) {
    label[k] = (unsigned char)(*text != '\0' ? *text : ' ');
    if (*text != '\0') ++text;
  }
}

#endif /* VFOOT_AGENT_H */
