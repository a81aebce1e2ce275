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

ThreadPool::ThreadPool(int threads, WorkerScope scope)
    : ranges_(new Range[static_cast<std::size_t>(std::max(threads, 1))]) {
  for (int t = 1; t < threads; ++t) {
    workers_.emplace_back([this, t, scope] {
      if (scope == nullptr) return Work(t);
      scope([this, t] { Work(t); });
    });
  }
}

ThreadPool::~ThreadPool() {
  stopping_.store(true);
  run_.fetch_add(1, std::memory_order_release);
  WakeAll(run_);
  for (std::thread& worker : workers_) worker.join();
}

bool ThreadPool::Drain(Range& r, uint32_t run) {
  const uint64_t tag = uint64_t{run} & (~uint64_t{0} >> IndexBits);
  uint64_t ticket = r.Next.load(std::memory_order_acquire);
  for (;;) {
    // A claim succeeds only while its run is the current one, and the run
    // stays current until every claimed item is done: item_ and the
    // range's end are that run's.
    if ((ticket >> IndexBits) != tag) return false;
    const auto first = static_cast<int64_t>(ticket & IndexMask);
    const int64_t end = r.End.load(std::memory_order_relaxed);
    if (first >= end) return true;
    if (!r.Next.compare_exchange_weak(ticket, ticket + static_cast<uint64_t>(chunk_),
                                      std::memory_order_acq_rel)) {
      continue;
    }
    const int64_t last = std::min(end, first + chunk_);
    for (int64_t i = first; i < last; ++i) (*item_)(i);
    const auto finished = static_cast<uint32_t>(last - first);
    if (done_.fetch_add(finished, std::memory_order_acq_rel) + finished == count_) WakeAll(done_);
    ticket = r.Next.load(std::memory_order_acquire);
  }
}

void ThreadPool::Share(uint32_t run, int self) {
  const int threads = Threads();
  for (int k = 0; k < threads; ++k) {
    if (!Drain(ranges_[static_cast<std::size_t>((self + k) % threads)], run)) return;
  }
}

void ThreadPool::Work(int self) {
  // From the pool's start: a worker that starts late still sees every
  // change, the last (stopping) one included.
  uint32_t seen = 0;
  for (;;) {
    seen = AwaitChange(run_, seen);
    if (stopping_.load()) return;
    Share(seen, self);
  }
}

void ThreadPool::Run(int64_t count, const std::function<void(int64_t)>& item) {
  if (count <= 0) return;
  const int threads = Threads();
  item_ = &item;
  count_ = static_cast<uint32_t>(count);
  // Chunks small enough that the threads that finish first can take over
  // part of a slow one's range; few enough that claiming costs little.
  chunk_ = std::max<int64_t>(1, count / (static_cast<int64_t>(threads) * 4));
  done_.store(0, std::memory_order_relaxed);
  const uint32_t run = run_.load(std::memory_order_relaxed) + 1;
  for (int t = 0; t < threads; ++t) {
    Range& r = ranges_[static_cast<std::size_t>(t)];
    r.End.store(count * (t + 1) / threads, std::memory_order_relaxed);
    r.Next.store((uint64_t{run} << IndexBits) | static_cast<uint64_t>(count * t / threads), std::memory_order_release);
  }
  run_.store(run, std::memory_order_release);
  if (!workers_.empty()) WakeAll(run_);
  Share(run, 0);
  for (uint32_t finished = done_.load(std::memory_order_acquire); finished != count_;) {
    finished = AwaitChange(done_, finished);
  }
}

}  // namespace vfoot::python
