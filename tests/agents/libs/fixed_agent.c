/* Gives every robot commands derived from its number and labels it "Fxnn "
 * (nn the number), so a test can tell which call produced what. */
#include "fixed_commands.h"
#include "vfoot_agent.h"

static void fixed(void* block, int32_t number, double* turn, double* accel) {
  char label[6] = {'F', 'x', (char)('0' + number / 10 % 10), (char)('0' + number % 10), ' ', 0};
  *turn = FIXED_TURN(number);
  *accel = FIXED_ACCEL(number);
  vfoot_set_label(block, number, label);
}

VFOOT_AGENT(Team1_Agent) { fixed(block, number, turn, accel); }
VFOOT_AGENT(Team2_Agent) { fixed(block, number, turn, accel); }
