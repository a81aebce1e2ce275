#include "python/thread_pool.h"

#include <linux/futex.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace vfoot::python {

namespace {

// How long a free thread watches for what it waits for before it sleeps: a
// batch is stepped again within microseconds, and a wake-up costs about as
// much; but on a machine with more threads than processors a spinning
// thread takes the processor from the one it waits for, so not long.
constexpr auto SpinTime = std::chrono::microseconds(200);

constexpr int IndexBits = 40;
constexpr uint64_t IndexMask = (uint64_t{1} << IndexBits) - 1;

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

static_assert(sizeof(std::atomic<uint32_t>) == 4 && std::atomic<uint32_t>::is_always_lock_free);

// Sleeps while `word` still holds `old` (the kernel checks, so a change
// made before the sleep begins is never missed).
void Sleep(std::atomic<uint32_t>& word, uint32_t old) {
  syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAIT_PRIVATE, old, nullptr, nullptr, 0);
}

void WakeAll(std::atomic<uint32_t>& word) {
  syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAKE_PRIVATE, INT32_MAX, nullptr, nullptr, 0);
}

// Waits until `word` differs from `old`: spinning first, then asleep.
uint32_t AwaitChange(std::atomic<uint32_t>& word, uint32_t old) {
  const auto until = std::chrono::steady_clock::now() + SpinTime;
  uint32_t now = word.load(std::memory_order_acquire);
  for (int spin = 1; now == old; ++spin) {
    Pause();
    if (spin % 256 == 0 && std::chrono::steady_clock::now() > until) Sleep(word, old);
    now = word.load(std::memory_order_acquire);
  }
  return now;
}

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
  run_.fetch_add(1, std::memory_order_release);
  WakeAll(run_);
  for (std::thread& worker : workers_) worker.join();
}

void ThreadPool::Share(uint32_t run) {
  uint64_t ticket = next_.load(std::memory_order_acquire);
  for (;;) {
    // A claim succeeds only while its run is the current one, and the run
    // stays current until every claimed item is done: item_ and count_ are
    // that run's.
    if ((ticket >> IndexBits) != (uint64_t{run} & (~uint64_t{0} >> IndexBits))) return;
    const auto first = static_cast<int64_t>(ticket & IndexMask);
    if (first >= count_) return;
    if (!next_.compare_exchange_weak(ticket, ticket + static_cast<uint64_t>(chunk_), std::memory_order_acq_rel)) {
      continue;
    }
    const int64_t end = std::min(count_, first + chunk_);
    for (int64_t i = first; i < end; ++i) (*item_)(i);
    const auto finished = static_cast<uint32_t>(end - first);
    if (done_.fetch_add(finished, std::memory_order_acq_rel) + finished == count_) WakeAll(done_);
    ticket = next_.load(std::memory_order_acquire);
  }
}

void ThreadPool::Work() {
  // From the pool's start: a worker that starts late still sees every
  // change, the last (stopping) one included.
  uint32_t seen = 0;
  for (;;) {
    seen = AwaitChange(run_, seen);
    if (stopping_.load()) return;
    Share(seen);
  }
}

void ThreadPool::Run(int64_t count, const std::function<void(int64_t)>& item) {
  if (count <= 0) return;
  item_ = &item;
  count_ = count;
  // Small chunks balance the threads; few enough that claiming them (one
  // shared counter) costs little.
  chunk_ = std::max<int64_t>(1, count / (static_cast<int64_t>(Threads()) * 4));
  done_.store(0, std::memory_order_relaxed);
  const uint32_t run = run_.load(std::memory_order_relaxed) + 1;
  next_.store(uint64_t{run} << IndexBits, std::memory_order_release);
  run_.store(run, std::memory_order_release);
  if (!workers_.empty()) WakeAll(run_);
  Share(run);
  for (uint32_t finished = done_.load(std::memory_order_acquire); finished != count;) {
    finished = AwaitChange(done_, finished);
  }
}

}  // namespace vfoot::python
