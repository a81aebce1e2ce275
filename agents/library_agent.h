// A team's agent called in this process, under the fault containment of
// CallContained: the documented way, and the one a debugger can follow.
#pragma once

#include <array>
#include <cstdint>

#include "agents/agents.h"
#include "agents/team_agent.h"

namespace vfoot {

class LibraryAgent : public TeamAgent {
 public:
  explicit LibraryAgent(AgentEntry entry) : entry_(entry) {}
  bool HasEntry() const { return entry_ != nullptr; }
  void PlayTeam(WorldSnapshot& view, int32_t first, int32_t last, int32_t keep, WorldSnapshot& kept,
                AgentAnswer* answers) override;

  // The call of PlayTeam for robot i alone: the same copy, call and label
  // copy-back, so that a host process playing the team robot by robot gives
  // exactly PlayTeam's results.
  void PlayRobot(WorldSnapshot& view, int32_t i, int32_t keep, WorldSnapshot& kept, AgentAnswer& answer);

 private:
  AgentEntry entry_;
  WorldSnapshot block_;  // the agent's copy of the view, reused call after call
};

// Both teams' in-process agents over a loaded table; a team whose library or
// entry point is missing has none.
class InProcessTeams {
 public:
  explicit InProcessTeams(const AgentTable& table);
  InProcessTeams(const InProcessTeams&) = delete;
  InProcessTeams& operator=(const InProcessTeams&) = delete;

  // Team 1's and team 2's agents, nullptr for a team without one.
  std::array<TeamAgent*, 2> Seats();

 private:
  std::array<LibraryAgent, 2> teams_;  // team 1, team 2
};

}  // namespace vfoot
