// An agent that fails in every way an agent can, one way per robot number
// (faulty_modes.h); for any other number it gives FaultyGood* commands.
#include <xmmintrin.h>

#include <cfenv>
#include <cstdint>
#include <csignal>
#include <limits>
#include <stdexcept>

#include "faulty_modes.h"
#include "vfoot_agent.h"

namespace {

constexpr unsigned FlushToZeroBits = 0x8040;  // MXCSR flush-to-zero and denormals-are-zero

// The pointer itself is volatile, so the compiler cannot take it for a known null and drop or
// rework the write.
int* volatile nowhere = nullptr;
volatile int zero = 0;
volatile int seven = 7;
volatile bool stop = false;
volatile double sink = 0;  // keeps the faulting divisions from being optimised away

void SetSse(unsigned clear, unsigned set) { _mm_setcsr((_mm_getcsr() & ~clear) | set); }

// Clearing comes before setting, so a field of several bits can be replaced: X87RoundsUpward
// clears 0x0c00 and sets 0x0800, giving upward rounding whatever the two bits held.
void SetX87(uint16_t clear, uint16_t set) {
  uint16_t control = 0;
  asm volatile("fnstcw %0" : "=m"(control));
  control = static_cast<uint16_t>((control & ~clear) | set);
  asm volatile("fldcw %0" : : "m"(control));
}

// Each level holds at least 512 bytes, so an 8 MiB stack is gone within 16384 levels. The read of
// frame[0] after the inner call keeps that call from being a tail call, and the volatile stop,
// which stays false, keeps the compiler from treating the recursion as endless.
int Recurse(int depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  if (stop) return frame[0];
  return Recurse(depth + 1) + frame[0];
}

// Cases that break go on to the good commands at the end; the two that return keep the one bad
// value they wrote.
void Fail(int32_t number, double* turn, double* accel) {
  switch (number) {
    case ThrowsException:
      throw std::runtime_error("agent gave up");
    case WritesThroughNull:
      *nowhere = 1;
      break;
    case ReturnsNanTurn:
      *turn = std::numeric_limits<double>::quiet_NaN();
      *accel = 0.001;
      return;
    case ReturnsInfiniteAccel:
      *turn = 0.001;
      *accel = std::numeric_limits<double>::infinity();
      return;
    case DividesByZero:
      sink = seven / zero;
      break;
    case ExecutesTrap:
      __builtin_trap();
    case OverflowsStack:
      sink = Recurse(0);
      break;
    case RaisesBusError:
      std::raise(SIGBUS);
      break;
    case ChangesFloatEnvironment:
      std::fesetround(FE_UPWARD);
      feenableexcept(FE_DIVBYZERO);
      _mm_setcsr(_mm_getcsr() | FlushToZeroBits);
      break;
    case TrapsFloatDivision: {
      feenableexcept(FE_DIVBYZERO);
      volatile double zeroReal = 0.0;
      sink = 1.0 / zeroReal;
      break;
    }
    case SseRoundsTowardZero:
      SetSse(0, 0x6000);
      break;
    case SseFlushesToZero:
      SetSse(0, 0x8000);
      break;
    case SseDenormalsAreZero:
      SetSse(0, 0x0040);
      break;
    case SseUnmasksUnderflow:
      // Exception mask bits work in reverse: clearing one enables the trap.
      SetSse(0x0800, 0);
      break;
    case X87RoundsUpward:
      SetX87(0x0c00, 0x0800);
      break;
    case X87SinglePrecision:
      SetX87(0x0300, 0);
      break;
    case X87UnmasksUnderflow:
      SetX87(0x0010, 0);
      break;
    case RaisesFlagsOnly:
      // With the traps masked, this only sets sticky status flags.
      std::feraiseexcept(FE_DIVBYZERO | FE_INEXACT);
      break;
    case RaisesFlagsAndRounds:
      std::feraiseexcept(FE_DIVBYZERO | FE_INEXACT);
      std::fesetround(FE_UPWARD);
      break;
    default:
      break;
  }
  *turn = FaultyGoodTurn;
  *accel = FaultyGoodAccel;
}

}  // namespace

VFOOT_AGENT(Team1_Agent) {
  (void)block;
  Fail(number, turn, accel);
}
VFOOT_AGENT(Team2_Agent) {
  (void)block;
  Fail(number, turn, accel);
}
