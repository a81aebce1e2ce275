// Playing at a multiple of real time: each timer event asks how many ticks
// the wall clock has made due since the last one, so that late or
// coalesced timer events do not slow the match down.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace vfoot::ui {

class RealTimePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // How often a paced window's timer fires.
  static constexpr int EventMilliseconds = 10;
  // Wall time one event may make up for: after a longer stall (a machine
  // too slow for the factor, a window being dragged) play goes on from
  // now rather than racing to catch up.
  static constexpr std::chrono::milliseconds MostMadeUp{250};
  // The most ticks one event runs: a factor beyond what the machine plays
  // in time is as fast as it goes, and the window still answers.
  static constexpr int64_t MostTicks = 1000;

  // The ticks due at `factor` ticks per 0.05 s for the wall time since the
  // previous Take or Hold (none on the first call), at most MostTicks; a
  // factor of 0 or less runs none.
  int64_t Take(int64_t factor, Clock::time_point now = Clock::now());
  // The same for a given stretch of wall time.
  int64_t Due(std::chrono::nanoseconds elapsed, int64_t factor);
  // The wall time up to now is not played (a pause, a change of speed).
  void Hold(Clock::time_point now = Clock::now());

 private:
  std::optional<Clock::time_point> last_;
  int64_t owed_ = 0;  // nanoseconds times factor not yet played as a tick
};

}  // namespace vfoot::ui
