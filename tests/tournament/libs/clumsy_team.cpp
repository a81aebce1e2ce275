// A team whose first robot's call throws every time; the others stand still.
#include <stdexcept>

#include "vfoot_agent.h"

VFOOT_AGENT_BOTH(clumsy) {
  (void)turn, (void)accel;
  const int first = number <= vfoot_team_size(block) ? 1 : vfoot_team_size(block) + 1;
  if (number == first) throw std::runtime_error("clumsy");
}
