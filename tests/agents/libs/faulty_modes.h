// How faulty_agent fails, chosen by the robot number it is called for.
#pragma once

enum FaultyMode {
  ThrowsException = 1,
  WritesThroughNull = 2,
  ReturnsNanTurn = 3,
  ReturnsInfiniteAccel = 4,
  DividesByZero = 5,         // integer division: SIGFPE
  ExecutesTrap = 6,          // illegal instruction: SIGILL
  OverflowsStack = 7,
  RaisesBusError = 8,
  ChangesFloatEnvironment = 9,  // rounding upward, trapping, flush to zero; then fine
  TrapsFloatDivision = 10,   // enables the trap and divides: SIGFPE
  // One control bit each, then fine:
  SseRoundsTowardZero = 11,
  SseFlushesToZero = 12,
  SseDenormalsAreZero = 13,
  SseUnmasksUnderflow = 14,
  X87RoundsUpward = 15,
  X87SinglePrecision = 16,
  X87UnmasksUnderflow = 17,
  RaisesFlagsOnly = 18,         // division by zero and inexact flags, no control bit; then fine
  RaisesFlagsAndRounds = 19,    // the same flags and upward rounding; then fine
  // Every other number: the commands below.
};

inline constexpr double FaultyGoodTurn = 0.0625;
inline constexpr double FaultyGoodAccel = -0.001953125;
