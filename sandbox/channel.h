// The shared memory between the simulator and one team's host process: a
// small control header, the labels of the batch's block, one answer slot per
// body, the block the team's calls start from and the block as the
// hand-steered robot's call left it.
//
// A batch crosses between the two processes as few cache lines as it can:
// the simulator posts the block ahead of the batch when it can (the host
// copies it while the other team plays), and then only the labels and the
// request; the host answers the whole batch with one word. Neither side
// writes a line the other is spinning on more than once a batch.
//
// The host runs foreign code, so everything the simulator reads back from
// here is untrusted: it takes only fixed-size values at fixed places, and
// checks every one of them.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "protocol/snapshot.h"

namespace vfoot::sandbox {

// Where the host stands; written by the host.
enum class HostState : uint32_t {
  Loading = 0,
  Ready = 1,       // loaded, locked down, waiting for batches
  LoadFailed = 2,  // Error says why; the host ends
};

// Entry points the library exports (HostControl::Entries).
inline constexpr uint32_t HasTeam1Entry = 1;
inline constexpr uint32_t HasTeam2Entry = 2;

// Labels that travel in the request's own cache line: a batch of team 2
// sends the labels team 1's calls just wrote, five robots of them here.
inline constexpr int32_t InlineLabels = 7;
// HostControl::LabelCount for labels in the channel's Labels part instead.
inline constexpr int32_t LabelsApart = -1;

// Each side writes its own cache lines, so that one side spinning on a word
// of the other does not take the line away from it on every write of its own.
struct HostControl {
  // Written by the simulator: what the host waits on, and all a batch
  // needs beyond the block, in one line.
  alignas(64) std::atomic<uint32_t> Request{0};  // bumped to start a batch
  std::atomic<uint32_t> ViewPosted{0};           // bumped when a new block lies in View
  int32_t First = 0, Last = 0, Keep = 0;
  // The labels changed since the block the host holds: of bodies
  // LabelFirst .. LabelFirst + LabelCount - 1, in Labels here; or, when
  // LabelCount is LabelsApart, every body's in the channel's Labels part.
  int32_t LabelFirst = 0, LabelCount = 0;
  char Labels[InlineLabels * LabelBytes] = {};
  // Written by the simulator, seldom.
  alignas(64) std::atomic<uint32_t> Quit{0};
  std::atomic<uint32_t> SimulatorWaiting{0};  // asleep on Done: wake it
  // Written by the host once a batch: what the simulator waits on.
  alignas(64) std::atomic<uint32_t> Done{0};  // the last request answered whole
  std::atomic<uint32_t> HostWaiting{0};       // asleep on Request: wake it
  std::atomic<uint32_t> State{0};
  uint32_t Entries = 0;
  // Written by the host after every call, read by the simulator only once
  // it waits long: how the calls of a slow batch advance.
  alignas(64) std::atomic<uint32_t> Calls{0};  // calls completed over the host's life
  char Error[512] = {};
};
static_assert(offsetof(HostControl, Labels) + sizeof(HostControl::Labels) <= 64, "the request is one cache line");

// One robot's answer, as the host's in-process call gave it, and the label
// its call left in its record.
struct AnswerSlot {
  double Turn;
  double Accel;
  uint8_t Faulted;
  uint8_t Fault;  // a FaultKind
  char Label[5];
};

// Byte offsets of the parts for a block of `count` bodies. Labels holds the
// five label bytes of every body, when a batch's changed labels do not fit
// in the request.
struct ChannelLayout {
  explicit ChannelLayout(int32_t count);
  std::size_t Labels, Answers, View, Kept, Total;
  std::size_t BlockBytes;
};

inline HostControl& Control(void* channel) { return *static_cast<HostControl*>(channel); }
inline AnswerSlot* Slots(void* channel, const ChannelLayout& layout) {
  return reinterpret_cast<AnswerSlot*>(static_cast<unsigned char*>(channel) + layout.Answers);
}
inline char* LabelBytesOf(void* channel, const ChannelLayout& layout) {
  return reinterpret_cast<char*>(channel) + layout.Labels;
}
inline unsigned char* ViewBytes(void* channel, const ChannelLayout& layout) {
  return static_cast<unsigned char*>(channel) + layout.View;
}
inline unsigned char* KeptBytes(void* channel, const ChannelLayout& layout) {
  return static_cast<unsigned char*>(channel) + layout.Kept;
}

// Futex operations on a word of the shared mapping (process-shared).
// Waits while *word == expected, at most `nanoseconds` (< 0: no limit).
void WaitWord(std::atomic<uint32_t>& word, uint32_t expected, int64_t nanoseconds);
void WakeWord(std::atomic<uint32_t>& word);

// The monotonic clock in nanoseconds, the time base of every wait here.
int64_t Now();

// One short pause of a busy wait (the processor's spin-loop hint).
inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}
// Asks for the cache lines of bytes [from, from + bytes) to be owned for
// writing ahead of time, so that the writes of the next post do not wait
// for them to be taken from the other side.
inline void PrefetchForWriting(const void* from, std::size_t bytes) {
#if defined(__x86_64__) || defined(__i386__)
  const auto* p = static_cast<const unsigned char*>(from);
  for (std::size_t at = 0; at < bytes; at += 64) asm volatile("prefetchw %0" : : "m"(p[at]));
#else
  (void)from, (void)bytes;
#endif
}

// Gives the processor to another runnable process, if there is one.
void Yield();

// Spins until ready() (a few loads of shared words), for about
// `nanoseconds`; true once it is ready. Cheaper than sleeping when the
// other side answers within microseconds, as it does between the ticks of a
// headless match: an answer that comes within a few microseconds costs no
// system call and no reading of the clock. Beyond that it reads the clock
// now and then, and gives the processor away every few microseconds, so
// that the other side gets it when both share one.
template <typename Ready>
bool SpinFor(Ready ready, int64_t nanoseconds) {
  if (nanoseconds <= 0) return ready();
  // Some 2 to 5 microseconds, by the processor's pause.
  for (int k = 0; k < 128; ++k) {
    if (ready()) return true;
    Pause();
  }
  constexpr int64_t YieldEvery = 8000;
  int64_t now = Now();
  const int64_t end = now + nanoseconds;
  int64_t yieldAt = now + YieldEvery;
  for (;;) {
    for (int k = 0; k < 64; ++k) {
      if (ready()) return true;
      Pause();
    }
    now = Now();
    if (now >= end) return ready();
    if (now >= yieldAt) {
      Yield();
      yieldAt = now + YieldEvery;
    }
  }
}

// Spins while *word == expected, as SpinFor; true when it changed.
inline bool SpinWhile(const std::atomic<uint32_t>& word, uint32_t expected, int64_t nanoseconds) {
  return SpinFor([&] { return word.load(std::memory_order_acquire) != expected; }, nanoseconds);
}

}  // namespace vfoot::sandbox
