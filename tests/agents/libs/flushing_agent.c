/* An agent as a fast-math build makes it: loading the library switches the
 * processor to flush denormals to zero. Otherwise it stands still. */
#include <xmmintrin.h>

#include "vfoot_agent.h"

__attribute__((constructor)) static void flush_denormals(void) { _mm_setcsr(_mm_getcsr() | 0x8040); }

VFOOT_AGENT(Team1_Agent) {
  (void)block, (void)number, (void)turn, (void)accel;
}
