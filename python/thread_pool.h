// A fixed set of worker threads that run one loop over many independent
// items together with the calling thread. Items are handed out in chunks
// as threads come free; since no item depends on another, what each item
// computes does not depend on the number of threads or on who ran it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace vfoot::python {

class ThreadPool {
 public:
  // `threads` threads in all, the caller's included (at least 1).
  explicit ThreadPool(int threads);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  int Threads() const { return static_cast<int>(workers_.size()) + 1; }

  // Calls item(i) for every i in [0, count), spread over the threads, and
  // returns when all are done. `item` must not throw; count < 2^31.
  void Run(int64_t count, const std::function<void(int64_t)>& item);

 private:
  void Work();
  // Runs chunks of the current run while there are any to claim.
  void Share(uint32_t run);

  std::vector<std::thread> workers_;
  const std::function<void(int64_t)>* item_ = nullptr;
  int64_t count_ = 0;
  int64_t chunk_ = 1;
  // The run's number in the high bits, the next unclaimed item in the low
  // ones: a worker that comes late claims nothing of a later run.
  std::atomic<uint64_t> next_{0};
  // Futex words (32 bits), waited on when spinning has not seen a change.
  std::atomic<uint32_t> done_{0};     // items of the current run finished
  std::atomic<uint32_t> run_{0};      // raised to start a run; a free worker waits on it
  std::atomic<bool> stopping_{false};
};

// The processors this process may run on (as taskset or a container allows).
int UsableProcessors();

}  // namespace vfoot::python
