/*
 * Answers from a recording, moving on one tick per PlayTeam call, so each tick needs exactly one
 * call.
 */
#include "record/recorded_team.h"

#include <cstring>

namespace vfoot::record {

void RecordedTeam::PlayTeam(WorldSnapshot& view, int32_t first, int32_t last, int32_t keep, WorldSnapshot& kept,
                            AgentAnswer* answers) {
  const bool recorded = tick_ >= 1 && tick_ <= recording_.Ticks;
  for (int32_t i = first; i <= last; ++i) {
    AgentAnswer& answer = answers[i - first];
    answer = AgentAnswer{};
    if (recorded && i < recording_.Count) {
      const RobotCommand& c = recording_.TickCommands(tick_)[i];
      answer.Turn = c.Turn;
      answer.Accel = c.Accel;
      std::memcpy(view.Label(i), c.Label, sizeof c.Label);
    }
    // Copied inside the loop so that `kept` holds the labels of robots up to `keep`, but not those
    // written after it.
    if (i == keep) std::memcpy(kept.Data(), view.Data(), view.Size());
  }
  ++tick_;
}

}  // namespace vfoot::record
