// A team's agent whose calls are told, as they happen, to a tournament that
// watches the runner: one word of memory they share holds the team's number
// while its agent is called (loaded, unloaded), 0 otherwise. A runner that
// dies, or is killed at the match's bound, then names the team whose agent
// it was waiting for.
#pragma once

#include <atomic>
#include <cstdint>

#include "agents/team_agent.h"

namespace vfoot::sandbox {

class WatchedAgent : public TeamAgent {
 public:
  WatchedAgent(TeamAgent& agent, std::atomic<uint32_t>& word, uint32_t team)
      : agent_(agent), word_(word), team_(team) {}
  void PlayTeam(WorldSnapshot& view, int32_t first, int32_t last, int32_t keep, WorldSnapshot& kept,
                AgentAnswer* answers) override;
  bool Stopped() const override { return agent_.Stopped(); }
  double CpuSeconds() const override { return agent_.CpuSeconds(); }

 private:
  TeamAgent& agent_;
  std::atomic<uint32_t>& word_;
  uint32_t team_;
};

// While it lives, the word says `team` is being waited for.
class WatchScope {
 public:
  WatchScope(std::atomic<uint32_t>* word, uint32_t team) : word_(word) {
    if (word_ != nullptr) word_->store(team, std::memory_order_release);
  }
  ~WatchScope() {
    if (word_ != nullptr) word_->store(0, std::memory_order_release);
  }
  WatchScope(const WatchScope&) = delete;
  WatchScope& operator=(const WatchScope&) = delete;

 private:
  std::atomic<uint32_t>* word_;
};

// The word of the watching tournament's System V segment `id`, or nullptr
// when it cannot be attached (the match is then played unwatched).
std::atomic<uint32_t>* AttachWatch(int id);

}  // namespace vfoot::sandbox
