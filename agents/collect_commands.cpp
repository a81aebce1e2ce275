#include "agents/collect_commands.h"

#include <cstring>

namespace vfoot {

void CommandCollector::Reserve(int32_t count) {
  View.Allocate(count);
  Kept.Allocate(count);
  Answers.resize(static_cast<std::size_t>(count > 0 ? count : 0));
}

void CollectCommands(const WorldSnapshot& published, const std::array<TeamAgent*, 2>& agents,
                     const HandControl& hand, int64_t tick, CommandCollector& work,
                     RobotCommand* commands, std::array<TeamFaults, 2>& faults) {
  if (work.View.Count() != published.Count()) work.Reserve(published.Count());
  std::memcpy(work.View.Data(), published.Data(), published.Size());
  const int32_t k = (published.Count() - 1) / 2;

  for (int team = 0; team < 2; ++team) {
    const int32_t first = team == 0 ? 1 : k + 1;
    const int32_t last = team == 0 ? k : 2 * k;
    if (first > last) continue;
    const bool steered = hand.HandNumber >= first && hand.HandNumber <= last;
    AgentAnswer* answers = work.Answers.data();
    if (TeamAgent* agent = agents[team]) {
      agent->PlayTeam(work.View, first, last, hand.HandNumber, work.Kept, answers);
    } else {
      for (int32_t i = first; i <= last; ++i) answers[i - first] = AgentAnswer{};
      if (steered) std::memcpy(work.Kept.Data(), work.View.Data(), work.View.Size());
    }
    for (int32_t i = first; i <= last; ++i) {
      const AgentAnswer& answer = answers[i - first];
      RobotCommand& command = commands[i];
      command.Turn = 0.0;
      command.Accel = 0.0;
      std::memcpy(command.Label, work.View.Label(i), sizeof command.Label);
      if (answer.Fault) {
        // A failed call is not rescued by hand steering.
        faults[team].Note(*answer.Fault, tick, i);
        continue;
      }
      command.Turn = answer.Turn;
      command.Accel = answer.Accel;
      ApplyHandSteering(hand, work.Kept, i, command.Turn, command.Accel);
    }
  }
}

}  // namespace vfoot
