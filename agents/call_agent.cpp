// One agent call for one robot, then hand steering when the operator
// steers that robot.
#include <cmath>

#include "agents/agents.h"
#include "agents/contained_call.h"

namespace vfoot {
namespace {

struct AgentCall {
  AgentEntry Entry;
  void* Block;
  int32_t Number;
  double* Turn;
  double* Accel;
};

void InvokeAgent(void* context) {
  const auto* call = static_cast<const AgentCall*>(context);
  call->Entry(call->Block, call->Number, call->Turn, call->Accel);
}

bool Finite(double turn, double accel) { return std::isfinite(turn) && std::isfinite(accel); }

}  // namespace

CallOutcome CallEntry(AgentEntry entry, WorldSnapshot& block, int32_t number, double& turn,
                      double& accel) {
  AgentCall call{entry, block.Data(), number, &turn, &accel};
  const ContainedResult result = CallContained(InvokeAgent, &call);
  CallOutcome outcome = CallOutcome::Completed;
  if (result == ContainedResult::Threw) outcome = CallOutcome::Threw;
  else if (result == ContainedResult::Faulted) outcome = CallOutcome::Faulted;
  else if (!Finite(turn, accel)) outcome = CallOutcome::NonFinite;
  if (outcome != CallOutcome::Completed) {
    turn = 0.0;
    accel = 0.0;
  }
  return outcome;
}

void CallAgent(const AgentTable& agents, const HandControl& hand, WorldSnapshot& block,
               int16_t team, int32_t number, double& turn, double& accel) {
  const AgentEntry entry = team == 1 ? agents.Team1Entry : team == 2 ? agents.Team2Entry : nullptr;
  // A failed call ends here, before hand steering, as a thrown exception would.
  if (entry != nullptr && CallEntry(entry, block, number, turn, accel) != CallOutcome::Completed) return;
  ApplyHandSteering(hand, block, number, turn, accel);
}

void ApplyHandSteering(const HandControl& hand, const WorldSnapshot& block, int32_t number, double& turn,
                       double& accel) {
  if (number == hand.HandNumber) {
    // The block as the agent left it: the pointer is converted with whatever
    // field size the header now holds.
    HandSteer(block, hand.MouseX - SnapshotHalfLength(block), SnapshotWidth(block) - hand.MouseY,
              number, turn, accel);
    if (!Finite(turn, accel)) {
      turn = 0.0;
      accel = 0.0;
    }
  }
}

}  // namespace vfoot
