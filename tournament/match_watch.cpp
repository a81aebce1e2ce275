#include "tournament/match_watch.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <new>

namespace vfoot::tournament {

MatchWatch::MatchWatch() {
  // A System V segment: it counts against no file size limit, and marked
  // for removal at once it ends with the last process attached to it.
  const int id = shmget(IPC_PRIVATE, sizeof(uint32_t), IPC_CREAT | 0600);
  if (id < 0) return;
  void* mapped = shmat(id, nullptr, 0);
  shmctl(id, IPC_RMID, nullptr);
  if (mapped == reinterpret_cast<void*>(-1)) return;
  id_ = id;
  word_ = new (mapped) std::atomic<uint32_t>(0);
}

MatchWatch::~MatchWatch() {
  if (word_ != nullptr) shmdt(word_);
}

int32_t MatchWatch::Team() const {
  if (word_ == nullptr) return 0;
  const uint32_t team = word_->load(std::memory_order_acquire);
  return team == 1 || team == 2 ? static_cast<int32_t>(team) : 0;
}

}  // namespace vfoot::tournament
