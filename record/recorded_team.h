// A team that plays back its recorded commands and labels instead of
// calling an agent: for playing on from a recording with one team kept.
#pragma once

#include <cstdint>

#include "agents/team_agent.h"
#include "record/recording.h"

namespace vfoot::record {

class RecordedTeam : public TeamAgent {
 public:
  // The first call plays tick `firstTick` of `recording`; each call the
  // next. After the recorded ticks every command is 0.0 and labels stay.
  RecordedTeam(const Recording& recording, int64_t firstTick) : recording_(recording), tick_(firstTick) {}

  void PlayTeam(WorldSnapshot& view, int32_t first, int32_t last, int32_t keep, WorldSnapshot& kept,
                AgentAnswer* answers) override;

 private:
  const Recording& recording_;
  int64_t tick_;
};

}  // namespace vfoot::record
