/*
 * Plays a team by calling its entry point once per robot, each time on a fresh copy of the view.
 * Of what an agent writes into that copy, only the robot's label goes back to the view. A failed
 * call becomes a fault in that robot's answer, and the loop goes on.
 */
#include "agents/library_agent.h"

#include <cstring>

namespace vfoot {

void LibraryAgent::PlayTeam(WorldSnapshot& view, int32_t first, int32_t last, int32_t keep,
                            WorldSnapshot& kept, AgentAnswer* answers) {
  const AgentCallScope scope;  // containment installed once for the team's calls
  for (int32_t i = first; i <= last; ++i) PlayRobot(view, i, keep, kept, answers[i - first]);
}

void LibraryAgent::PlayRobot(WorldSnapshot& view, int32_t i, int32_t keep, WorldSnapshot& kept,
                             AgentAnswer& answer) {
  if (block_.Size() != view.Size()) block_.Allocate(view.Count());
  std::memcpy(block_.Data(), view.Data(), view.Size());
  answer = AgentAnswer{};
  const CallOutcome outcome = CallEntry(entry_, block_, i, answer.Turn, answer.Accel);
  if (outcome != CallOutcome::Completed) {
    answer.Faulted = true;
    answer.Fault = outcome == CallOutcome::Threw       ? FaultKind::Exception
                   : outcome == CallOutcome::Faulted   ? FaultKind::ProcessorFault
                                                       : FaultKind::NonFinite;
  }
  // The label the agent left becomes what every later call of this tick sees.
  std::memcpy(view.Label(i), block_.Label(i), LabelBytes);
  // The copy is unchecked, so the caller must have sized kept for as many bodies as view.
  if (i == keep) std::memcpy(kept.Data(), block_.Data(), block_.Size());
}

InProcessTeams::InProcessTeams(const AgentTable& table)
    : team1_(table.Team1Entry),
      team2_(table.Team2Entry) {}

// The pointers lead into this object's own members, so it must outlive their use.
std::array<TeamAgent*, 2> InProcessTeams::Seats() {
  return {team1_.HasEntry() ? &team1_ : nullptr, team2_.HasEntry() ? &team2_ : nullptr};
}

}  // namespace vfoot
