// Counting a team's failed agent calls: how many of each kind, and where
// each kind first happened, so that a contestant whose agent crashed learns
// it instead of seeing only a score.
#pragma once

#include <array>
#include <cstdint>

#include "agents/team_agent.h"

namespace vfoot {

struct TeamFaults {
  struct FirstFault {
    int64_t Tick = 0;  // 1 for the first tick of the match; 0: never
    int32_t Robot = 0;
  };
  std::array<int64_t, FaultKindCount> Count{};
  std::array<FirstFault, FaultKindCount> First{};

  void Note(FaultKind kind, int64_t tick, int32_t robot);
  int64_t Total() const;
};

}  // namespace vfoot
