/*
 * Answers for robots first to last from the arrays last given: robot i uses entry i - first, so
 * with first 6, robot 8 reads turn_[2]. Without a turn array the default answers stand.
 */
#include "python/steered_team.h"

#include <cmath>
#include <cstring>

#include "protocol/snapshot.h"

namespace vfoot::python {

void SteeredTeam::PlayTeam(WorldSnapshot& view, int32_t first, int32_t last, int32_t keep, WorldSnapshot& kept,
                           AgentAnswer* answers) {
  nonFinite_ = 0;
  for (int32_t i = first; i <= last; ++i) {
    const int32_t j = i - first;
    AgentAnswer& answer = answers[j];
    answer = AgentAnswer{};
    if (turn_ != nullptr) {
      answer.Turn = turn_[j];
      answer.Accel = accel_[j];
    }
    if (!std::isfinite(answer.Turn) || !std::isfinite(answer.Accel)) {
      answer = AgentAnswer{};
      answer.Fault = FaultKind::NonFinite;
      ++nonFinite_;
    }
    if (labels_ != nullptr) std::memcpy(view.Label(i), labels_ + 5 * j, LabelBytes);
    // Copied after this robot's label is written, so the kept view includes it.
    if (i == keep) std::memcpy(kept.Data(), view.Data(), view.Size());
  }
}

}  // namespace vfoot::python
