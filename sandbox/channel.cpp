#include "sandbox/channel.h"

#include <linux/futex.h>
#include <sched.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "protocol/snapshot.h"

namespace vfoot::sandbox {
namespace {

constexpr std::size_t RoundUp(std::size_t n) { return (n + 63) / 64 * 64; }

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_pause();
#endif
}

static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t) && std::atomic<uint32_t>::is_always_lock_free,
              "futex words must be plain 32-bit words");

}  // namespace

int64_t Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

ChannelLayout::ChannelLayout(int32_t count) {
  const std::size_t bodies = count > 0 ? static_cast<std::size_t>(count) : 0;
  BlockBytes = static_cast<std::size_t>(SnapshotHeaderBytes) + static_cast<std::size_t>(SnapshotRecordBytes) * bodies;
  Answers = RoundUp(sizeof(HostControl));
  View = RoundUp(Answers + sizeof(AnswerSlot) * bodies);
  Kept = RoundUp(View + BlockBytes);
  Total = RoundUp(Kept + BlockBytes);
}

void WaitWord(std::atomic<uint32_t>& word, uint32_t expected, int64_t nanoseconds) {
  timespec limit{};
  if (nanoseconds >= 0) {
    limit.tv_sec = static_cast<time_t>(nanoseconds / 1000000000);
    limit.tv_nsec = static_cast<long>(nanoseconds % 1000000000);
  }
  syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAIT, expected,
          nanoseconds >= 0 ? &limit : nullptr, nullptr, 0);
}

void WakeWord(std::atomic<uint32_t>& word) {
  syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAKE, 1, nullptr, nullptr, 0);
}

bool SpinWhile(const std::atomic<uint32_t>& word, uint32_t expected, int64_t nanoseconds) {
  // No spinning at all: even one yield would hand the processor to the
  // other side only to have it handed back.
  if (nanoseconds <= 0) return word.load(std::memory_order_acquire) != expected;
  const int64_t end = Now() + nanoseconds;
  for (;;) {
    for (int k = 0; k < 64; ++k) {
      if (word.load(std::memory_order_acquire) != expected) return true;
      Pause();
    }
    // Hand the processor over when someone else wants it: on a machine with
    // more runnable processes than cores (matches in parallel) a pure spin
    // would burn the time slice the other side needs to answer.
    sched_yield();
    if (Now() >= end) return word.load(std::memory_order_acquire) != expected;
  }
}

}  // namespace vfoot::sandbox
