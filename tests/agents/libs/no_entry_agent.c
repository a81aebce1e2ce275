/* A library that loads but exports neither Team1_Agent nor Team2_Agent. */
#include "vfoot_agent.h"

VFOOT_AGENT(Team3_Agent) {
  (void)block, (void)number;
  *turn = 1.0;
  *accel = 1.0;
}
