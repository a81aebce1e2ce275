// One agent call for one robot, and hand steering for the robot the
// operator steers.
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

AgentAnswer CallRobot(AgentEntry entry, WorldSnapshot& block, int32_t number) {
  AgentAnswer answer;
  AgentCall call{entry, block.Data(), number, &answer.Turn, &answer.Accel};
  answer.Fault = CallContained(InvokeAgent, &call);
  if (!answer.Fault && !Finite(answer.Turn, answer.Accel)) answer.Fault = FaultKind::NonFinite;
  if (answer.Fault) {
    answer.Turn = 0.0;
    answer.Accel = 0.0;
  }
  return answer;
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
