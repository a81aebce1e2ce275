/* The commands fixed_agent gives robot n, shared with the tests that check
 * them: small enough to stay inside the default match's limits, with bits in
 * every place so that a changed value shows. */
#ifndef FIXED_COMMANDS_H
#define FIXED_COMMANDS_H

#define FIXED_TURN(n) (0.0012345678901234567 * (double)(n))
#define FIXED_ACCEL(n) (-0.00030517578125 + 0.000123456789 * (double)(n))

#endif
