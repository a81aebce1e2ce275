// The shared memory between the simulator and one team's host process: a
// small control header, one answer slot per body, the block the team's calls
// start from and the block as the hand-steered robot's call left it.
//
// The host runs foreign code, so everything the simulator reads back from
// here is untrusted: it takes only fixed-size values at fixed places, and
// checks every one of them.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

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

// Each side writes its own cache line, so that one side spinning on a word
// of the other does not take the line away from it on every write of its own.
struct HostControl {
  // Written by the simulator.
  alignas(64) std::atomic<uint32_t> Request{0};  // bumped to start a batch
  int32_t First = 0, Last = 0, Keep = 0;
  std::atomic<uint32_t> Quit{0};
  std::atomic<uint32_t> SimulatorWaiting{0};  // asleep on Done: wake it
  // Written by the host.
  alignas(64) std::atomic<uint32_t> State{0};
  std::atomic<uint32_t> Done{0};          // calls completed over the host's life
  std::atomic<uint32_t> HostWaiting{0};   // asleep on Request: wake it
  uint32_t Entries = 0;
  char Error[512] = {};
};

// One robot's answer, as the host's in-process call gave it, and the label
// its call left in its record.
struct AnswerSlot {
  double Turn;
  double Accel;
  uint8_t Faulted;
  uint8_t Fault;  // a FaultKind
  char Label[5];
};

// Byte offsets of the parts for a block of `count` bodies.
struct ChannelLayout {
  explicit ChannelLayout(int32_t count);
  std::size_t Answers, View, Kept, Total;
  std::size_t BlockBytes;
};

inline HostControl& Control(void* channel) { return *static_cast<HostControl*>(channel); }
inline AnswerSlot* Slots(void* channel, const ChannelLayout& layout) {
  return reinterpret_cast<AnswerSlot*>(static_cast<unsigned char*>(channel) + layout.Answers);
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

// Spins briefly while *word == expected; true when it changed. Cheaper than
// sleeping when the other side answers within microseconds, as it does
// between the ticks of a headless match.
bool SpinWhile(const std::atomic<uint32_t>& word, uint32_t expected, int64_t nanoseconds);

// The monotonic clock in nanoseconds, the time base of every wait here.
int64_t Now();

}  // namespace vfoot::sandbox
