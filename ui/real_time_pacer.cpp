/*
 * Turns wall time into whole match ticks: Take measures the time since the previous call and Due
 * converts it, carrying the unplayed remainder in owed_ to the next call.
 */
#include "ui/real_time_pacer.h"

#include <algorithm>

#include "sim/rules.h"

namespace vfoot::ui {

namespace {

constexpr int64_t TickNanoseconds = static_cast<int64_t>(StepSeconds * 1e9 + 0.5);

}  // namespace

int64_t RealTimePacer::Take(int64_t factor, Clock::time_point now) {
  const auto elapsed = last_ ? now - *last_ : Clock::duration::zero();
  last_ = now;
  return Due(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed), factor);
}

int64_t RealTimePacer::Due(std::chrono::nanoseconds elapsed, int64_t factor) {
  if (factor <= 0) {
    owed_ = 0;
    return 0;
  }
  // At most 250 ms times a 32-bit factor: well inside 64 bits.
  const int64_t wall = std::clamp<int64_t>(elapsed.count(), 0, std::chrono::nanoseconds(MostMadeUp).count());
  factor = std::min<int64_t>(factor, INT32_MAX);
  // With a 50 ms tick, 20 ms at factor 3 adds 60 ms: one tick is due and 10 ms stays owed.
  owed_ += wall * factor;
  const int64_t ticks = owed_ / TickNanoseconds;
  owed_ %= TickNanoseconds;
  if (ticks > MostTicks) {
    owed_ = 0;
    return MostTicks;
  }
  return ticks;
}

void RealTimePacer::Hold(Clock::time_point now) {
  last_ = now;
  owed_ = 0;
}

}  // namespace vfoot::ui
