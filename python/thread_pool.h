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
  // returns when all are done. `item` must not throw.
  void Run(int64_t count, const std::function<void(int64_t)>& item);

 private:
  void Work();
  void Share();

  std::vector<std::thread> workers_;
  const std::function<void(int64_t)>* item_ = nullptr;
  int64_t count_ = 0;
  int64_t chunk_ = 1;
  std::atomic<int64_t> next_{0};
  std::atomic<uint64_t> round_{0};    // raised to start a run; a worker waits on it
  std::atomic<int> busy_{0};          // workers still in the current run
  std::atomic<bool> stopping_{false};
};

// The processors this process may run on (as taskset or a container allows).
int UsableProcessors();

}  // namespace vfoot::python
