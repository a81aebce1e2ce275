#include "python/thread_pool.h"

#include <sched.h>

#include <algorithm>

namespace vfoot::python {

namespace {

// How long a free worker watches for the next run before it sleeps: a
// batch is stepped again within microseconds, and a wake-up from sleep
// costs more than that.
constexpr int SpinRounds = 20000;

}  // namespace

int UsableProcessors() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

ThreadPool::ThreadPool(int threads) {
  for (int t = 1; t < threads; ++t) workers_.emplace_back([this] { Work(); });
}

ThreadPool::~ThreadPool() {
  stopping_.store(true);
  round_.fetch_add(1);
  round_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void ThreadPool::Share() {
  for (;;) {
    const int64_t first = next_.fetch_add(chunk_, std::memory_order_relaxed);
    if (first >= count_) return;
    const int64_t end = std::min(count_, first + chunk_);
    for (int64_t i = first; i < end; ++i) (*item_)(i);
  }
}

void ThreadPool::Work() {
  uint64_t seen = 0;
  for (;;) {
    uint64_t now = round_.load(std::memory_order_acquire);
    for (int spin = 0; now == seen && spin < SpinRounds; ++spin) {
      now = round_.load(std::memory_order_acquire);
    }
    if (now == seen) {
      round_.wait(seen, std::memory_order_acquire);
      now = round_.load(std::memory_order_acquire);
    }
    seen = now;
    if (stopping_.load()) return;
    Share();
    if (busy_.fetch_sub(1, std::memory_order_acq_rel) == 1) busy_.notify_one();
  }
}

void ThreadPool::Run(int64_t count, const std::function<void(int64_t)>& item) {
  if (count <= 0) return;
  item_ = &item;
  count_ = count;
  // Small chunks balance the threads; big enough that handing them out is cheap.
  chunk_ = std::max<int64_t>(1, count / (static_cast<int64_t>(Threads()) * 8));
  next_.store(0, std::memory_order_relaxed);
  if (workers_.empty() || count == 1) {
    Share();
    return;
  }
  busy_.store(static_cast<int>(workers_.size()), std::memory_order_relaxed);
  round_.fetch_add(1, std::memory_order_release);
  round_.notify_all();
  Share();
  for (int left = busy_.load(std::memory_order_acquire); left != 0; left = busy_.load(std::memory_order_acquire)) {
    busy_.wait(left, std::memory_order_acquire);
  }
}

}  // namespace vfoot::python
