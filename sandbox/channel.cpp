/*
 * Computes where each section of the shared channel starts and wraps the futex calls its processes
 * sleep and wake with. Processes sharing a channel must use the same count, or their offsets
 * differ.
 */
#include "sandbox/channel.h"

#include <linux/futex.h>
#include <sched.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include "protocol/snapshot.h"

namespace vfoot::sandbox {
namespace {

// Next multiple of 64: 1 gives 64, 64 stays, 65 gives 128.
constexpr std::size_t RoundUp(std::size_t n) { return (n + 63) / 64 * 64; }

static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t) && std::atomic<uint32_t>::is_always_lock_free,
              "futex words must be plain 32-bit words");

}  // namespace

int64_t Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

void Yield() { sched_yield(); }

ChannelLayout::ChannelLayout(int32_t count) {
  // A negative count is laid out as zero bodies.
  const std::size_t bodies = count > 0 ? static_cast<std::size_t>(count) : 0;
  BlockBytes = static_cast<std::size_t>(SnapshotHeaderBytes) + static_cast<std::size_t>(SnapshotRecordBytes) * bodies;
  Labels = RoundUp(sizeof(HostControl));
  Answers = RoundUp(Labels + LabelBytes * bodies);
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
  // Sleeps only while the word still equals expected, so a change just before the call is not
  // missed. It can return early, so callers check the word again.
  syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAIT, expected,
          nanoseconds >= 0 ? &limit : nullptr, nullptr, 0);
}

void WakeWord(std::atomic<uint32_t>& word) {
  syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAKE, 1, nullptr, nullptr, 0);
}

}  // namespace vfoot::sandbox
