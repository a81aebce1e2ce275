// What a match's runner is waiting for, told to the tournament as it plays:
// one word of memory the two share, the team whose agent the runner is
// calling (or loading, or unloading) or 0. When the runner dies or runs
// past the match's bound, that word says whose agent it was.
#pragma once

#include <atomic>
#include <cstdint>

namespace vfoot::tournament {

class MatchWatch {
 public:
  // A fresh word (0), for one runner; without shared memory (Id() < 0) a
  // match simply has no one to blame.
  MatchWatch();
  ~MatchWatch();
  MatchWatch(const MatchWatch&) = delete;
  MatchWatch& operator=(const MatchWatch&) = delete;

  // What the runner is given (vfoot-match --watch ID); -1 when none.
  int Id() const { return id_; }
  // 1 or 2 while the runner waits for that team's agent; 0 otherwise.
  int32_t Team() const;

 private:
  int id_ = -1;
  std::atomic<uint32_t>* word_ = nullptr;
};

}  // namespace vfoot::tournament
