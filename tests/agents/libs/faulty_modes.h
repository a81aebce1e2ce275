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
  // Every other number: the commands below.
};

inline constexpr double FaultyGoodTurn = 0.0625;
inline constexpr double FaultyGoodAccel = -0.001953125;
