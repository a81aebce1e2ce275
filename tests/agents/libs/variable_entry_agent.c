/* A library whose Team1_Agent is a variable, as a slip in an agent's source
 * can make it (called, it would fault on every call); its Team2_Agent is a
 * function. Without the SDK header, which declares both as functions. */
#include <stdint.h>

__attribute__((visibility("default"))) int Team1_Agent = 5;

__attribute__((visibility("default"))) void Team2_Agent(void* block, int32_t number, double* turn, double* accel) {
  (void)block, (void)number;
  *turn = 0.0;
  *accel = 0.0;
}
