// The agent phase of a tick: every robot's commands, collected from its
// team's agent in the documented order (team 1 ascending, then team 2), with
// each call's label copied back for the calls after it, and the operator's
// hand steering applied. The result is plain data for the match step.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "agents/agents.h"
#include "agents/team_agent.h"
#include "agents/team_faults.h"
#include "protocol/snapshot.h"
#include "sim/rules.h"

namespace vfoot {

// Reusable buffers of the agent phase, sized once so that a tick allocates nothing.
struct CommandCollector {
  void Reserve(int32_t count);

  WorldSnapshot View;  // the published block, labels copied back so far
  WorldSnapshot Kept;  // the block as the hand-steered robot's call left it
  std::vector<AgentAnswer> Answers;
};

// Fills commands[1..2k] (k robots per team) for the tick about to be played
// from `published`, the block of the state it starts from (`tick`, counted
// from 1, is where faults are noted). agents[0] and agents[1] are team 1's
// and team 2's; nullptr gives a team 0.0 commands.
void CollectCommands(const WorldSnapshot& published, const std::array<TeamAgent*, 2>& agents,
                     const HandControl& hand, int64_t tick, CommandCollector& work,
                     RobotCommand* commands, std::array<TeamFaults, 2>& faults);

}  // namespace vfoot
