/* A team that does nothing, as a library: the bench's baseline for what an
 * agent costs whatever it thinks. */
#include "vfoot_agent.h"

VFOOT_AGENT_BOTH(do_nothing) {
  (void)block;
  (void)number;
  (void)turn;
  (void)accel;
}
