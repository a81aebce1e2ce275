/* The example team as one library that plays either side: it tells its
 * team from the robot's number, so one entry serves both. */
#define VFOOT_TEAM 1
#include "examples/example_team.c"

VFOOT_AGENT(Team2_Agent) { Team1_Agent(block, number, turn, accel); }
