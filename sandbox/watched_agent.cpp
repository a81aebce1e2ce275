/*
 * Forwards an agent's team call while a shared word names the team, and attaches that word from a
 * System V segment.
 */
#include "sandbox/watched_agent.h"

#include <sys/shm.h>

namespace vfoot::sandbox {

void WatchedAgent::PlayTeam(WorldSnapshot& view, int32_t first, int32_t last, int32_t keep, WorldSnapshot& kept,
                            AgentAnswer* answers) {
  // Must outlive the call below: its destructor puts the word back to 0 on return or unwinding.
  const WatchScope watched(&word_, team_);
  agent_.PlayTeam(view, first, last, keep, kept, answers);
}

std::atomic<uint32_t>* AttachWatch(int id) {
  shmid_ds about{};
  // A segment too small for the word is refused before it is attached.
  if (shmctl(id, IPC_STAT, &about) != 0 || about.shm_segsz < sizeof(uint32_t)) return nullptr;
  void* mapped = shmat(id, nullptr, 0);
  if (mapped == reinterpret_cast<void*>(-1)) return nullptr;
  return static_cast<std::atomic<uint32_t>*>(mapped);
}

}  // namespace vfoot::sandbox
