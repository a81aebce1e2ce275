/*
 * Each call runs on a private copy of the view, and only that robot's label bytes return to it, so
 * later robots see no other writes.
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
  // block_ starts empty, so the first call sizes it; equal sizes keep the copies below in bounds.
  if (block_.Size() != view.Size()) block_.Allocate(view.Count());
  std::memcpy(block_.Data(), view.Data(), view.Size());
  answer = CallRobot(entry_, block_, i);
  // The label the agent left becomes what every later call of this tick sees.
  std::memcpy(view.Label(i), block_.Label(i), LabelBytes);
  // kept is not resized here: the caller must provide at least view.Size() bytes.
  if (i == keep) std::memcpy(kept.Data(), block_.Data(), block_.Size());
}

InProcessTeams::InProcessTeams(const AgentTable& table)
    : teams_{LibraryAgent(table.Teams[0].Entry), LibraryAgent(table.Teams[1].Entry)} {}

// The pointers lead into teams_ and stay valid only while this object lives.
std::array<TeamAgent*, 2> InProcessTeams::Seats() {
  std::array<TeamAgent*, 2> seats{};
  for (std::size_t t = 0; t < 2; ++t) seats[t] = teams_[t].HasEntry() ? &teams_[t] : nullptr;
  return seats;
}

}  // namespace vfoot
