/* A still team that needs a library of its own (libvfoot_test_dependency.so,
 * beside it) to load. */
#include "vfoot_agent.h"

int vfoot_test_dependency(void);

VFOOT_AGENT_BOTH(Play) {
  (void)block, (void)number, (void)turn;
  *accel = vfoot_test_dependency();
}
