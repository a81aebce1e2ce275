/* The fixed agent's commands, and at the tick VFOOT_TEST_END_AT (counted by
 * its calls for robot 1) the process it runs in ends as VFOOT_TEST_END_BY
 * says: "abort", "kill" (SIGKILL), "interrupt" (SIGINT, as Ctrl-C sends
 * it) or "terminate" (SIGTERM twice, as `timeout` sends it: to the program
 * and to its process group). Played in-process, it ends the program that
 * plays the match there. */
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "fixed_commands.h"
#include "vfoot_agent.h"

static long calls;

static void end_now(void) {
  const char* by = getenv("VFOOT_TEST_END_BY");
  if (by == NULL) return;
  if (strcmp(by, "abort") == 0) abort();
  if (strcmp(by, "kill") == 0) raise(SIGKILL);
  if (strcmp(by, "interrupt") == 0) raise(SIGINT);
  if (strcmp(by, "terminate") == 0) {
    kill(getpid(), SIGTERM);
    kill(getpid(), SIGTERM);
  }
}

VFOOT_AGENT(Team1_Agent) {
  (void)block;
  const char* at = getenv("VFOOT_TEST_END_AT");
  if (number == 1 && at != NULL && ++calls == atol(at)) end_now();
  *turn = FIXED_TURN(number);
  *accel = FIXED_ACCEL(number);
}
