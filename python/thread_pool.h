// A fixed set of worker threads that run one loop over many independent
// items together with the calling thread. Each thread has a home range of
// the items, the same one run after run, so that an item's memory stays in
// the cache of the processor that used it last; it runs its own range chunk
// by chunk, then helps with whatever the others have not claimed yet. Since
// no item depends on another, what each item computes does not depend on
// the number of threads or on who ran it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace vfoot::python {

class ThreadPool {
 public:
  // What a worker keeps set up for every item it will ever run: it calls
  // life() once, and the worker's whole life runs inside that call.
  using WorkerScope = void (*)(const std::function<void()>& life);

  // `threads` threads in all, the caller's included (at least 1); each
  // worker inside `scope`, when given.
  explicit ThreadPool(int threads, WorkerScope scope = nullptr);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  int Threads() const { return static_cast<int>(workers_.size()) + 1; }

  // Calls item(i) for every i in [0, count), spread over the threads, and
  // returns when all are done. `item` must not throw; count < 2^31.
  void Run(int64_t count, const std::function<void(int64_t)>& item);

 private:
  // One thread's home range, on a cache line of its own.
  struct alignas(64) Range {
    // The run's number in the high bits, the next unclaimed item in the
    // low ones: a thread that comes late claims nothing of a later run.
    std::atomic<uint64_t> Next{0};
    std::atomic<int64_t> End{0};
  };

  void Work(int self);
  // Runs chunks of the current run, its own range's first, while there
  // are any to claim.
  void Share(uint32_t run, int self);
  // Claims and runs chunks of range r while it has any; false once the run
  // is no longer `run`.
  bool Drain(Range& r, uint32_t run);

  std::vector<std::thread> workers_;
  std::unique_ptr<Range[]> ranges_;  // Threads() of them; the caller's is 0
  const std::function<void(int64_t)>* item_ = nullptr;
  int64_t chunk_ = 1;
  uint32_t count_ = 0;
  // Futex words (32 bits), waited on when spinning has not seen a change.
  alignas(64) std::atomic<uint32_t> done_{0};  // items of the current run finished
  alignas(64) std::atomic<uint32_t> run_{0};   // raised to start a run; a free worker waits on it
  std::atomic<bool> stopping_{false};
};

// The processors this process may run on (as taskset or a container allows).
int UsableProcessors();

}  // namespace vfoot::python
