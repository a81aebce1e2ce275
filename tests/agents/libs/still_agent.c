/* A team that stands still: both commands stay 0.0. */
#include "vfoot_agent.h"

VFOOT_AGENT(Team1_Agent) {
  (void)block, (void)number, (void)turn, (void)accel;
}
VFOOT_AGENT(Team2_Agent) {
  (void)block, (void)number, (void)turn, (void)accel;
}
