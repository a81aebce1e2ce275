// A team steered by the caller: its robots' commands come from arrays the
// caller fills before each tick, answered as an agent would answer them,
// so that the tick treats a steered team exactly as one played by a library.
#pragma once

#include <cstdint>

#include "agents/team_agent.h"

namespace vfoot::python {

class SteeredTeam : public TeamAgent {
 public:
  // The commands of the team's robots first..first+count-1 for the next
  // tick (per-step units), and optionally five label bytes per robot.
  void Give(const double* turn, const double* accel, const char* labels) {
    turn_ = turn;
    accel_ = accel;
    labels_ = labels;
  }
  // Robots whose command was NaN or infinite in the last PlayTeam.
  int32_t NonFinite() const { return nonFinite_; }

  void PlayTeam(WorldSnapshot& view, int32_t first, int32_t last, int32_t keep, WorldSnapshot& kept,
                AgentAnswer* answers) override;

 private:
  const double* turn_ = nullptr;
  const double* accel_ = nullptr;
  const char* labels_ = nullptr;
  int32_t nonFinite_ = 0;
};

}  // namespace vfoot::python
