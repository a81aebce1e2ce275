/*
 * Converts velocities to headings and speeds and back, treating a Vy equal to RestMarker as a body
 * at rest whose Vx holds its heading. FoldedHeading chains Heading and NormalizeAngle, and skips
 * both while the velocity bits match its cache. NormalizeAngle takes its turn count from
 * TruncateToInt32.
 */
#include "sim/geometry.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "sim/records.h"

namespace vfoot {

double Heading(double vx, double vy) {
  if (vy == RestMarker) return vx;
  if (vx == 0) return vy >= 0 ? HalfPi : -HalfPi;
  const double quotient = vy / vx;
  double angle = std::atan(quotient);
  // atan covers only the right half-plane: (-1, -1) gives pi/4, and adding pi yields 5pi/4.
  if (vx < 0) angle = angle + Pi;
  return angle;
}

double Speed(double vx, double vy) {
  if (vy == RestMarker) return 0;
  const double squared = vx * vx + vy * vy;
  return std::sqrt(squared);
}

double FoldedHeading(KnownHeading& known, double vx, double vy) {
  const uint64_t x = std::bit_cast<uint64_t>(vx);
  const uint64_t y = std::bit_cast<uint64_t>(vy);
  if (!known.Known || known.Vx != x || known.Vy != y) known = {x, y, NormalizeAngle(Heading(vx, vy)), true};
  return known.Heading;
}

int32_t TruncateToInt32(double value) {
  // NaN fails both comparisons; -2147483648.5 passes, since it truncates to INT32_MIN.
  if (value > -2147483649.0 && value < 2147483648.0) return static_cast<int32_t>(value);
  return INT32_MIN;
}

double NormalizeAngle(double angle) {
  // Inside (0, 2pi) the turn count is 0 and the angle comes back unchanged
  // (2pi itself also comes back as 2pi): skip the division.
  if (angle > 0 && angle <= TwoPi) return angle;
  const int32_t turns = TruncateToInt32(angle / TwoPi);
  const double folded = angle - turns * TwoPi;
  if (folded > 0) return folded;
  // For -7, turns is -1, folded about -0.717 and the result about 5.566.
  return folded + TwoPi;
}

double ProjectX(double angle, double length) { return std::cos(angle) * length; }

double ProjectY(double angle, double length) { return std::sin(angle) * length; }

double MaxOf(double a, double b) { return a >= b ? a : b; }

}  // namespace vfoot
