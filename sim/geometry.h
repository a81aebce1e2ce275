// Geometric helpers shared by the physics, the snapshot and hand steering.
#pragma once

#include <cstdint>

namespace vfoot {

// The physics uses these rounded values of pi, not the full double value.
inline constexpr double Pi = 3.14159265358;
inline constexpr double HalfPi = 1.57079632679;
inline constexpr double TwoPi = 6.28318530716;

// Direction of (vx, vy); the stored heading vx under the rest marker.
// Result in [-pi/2, 3pi/2) when not at rest; not folded.
double Heading(double vx, double vy);
// Length of (vx, vy); 0 under the rest marker.
double Speed(double vx, double vy);
// A folded heading, NormalizeAngle(Heading(vx, vy)), with the bits of the
// velocity it was taken from: while a body's velocity keeps its bits, its
// heading is known without computing it again.
struct KnownHeading {
  uint64_t Vx = 0;
  uint64_t Vy = 0;
  double Heading = 0;
  bool Known = false;
};
// NormalizeAngle(Heading(vx, vy)), from `known` when it holds these bits;
// `known` then holds them.
double FoldedHeading(KnownHeading& known, double vx, double vy);

// Truncation toward zero to 32 bits as the x86 conversion does it: a value
// that does not fit (or is NaN) gives INT32_MIN, the "integer indefinite".
int32_t TruncateToInt32(double value);
// Folds an angle into (0, 2pi]; 0 folds to 2pi.
double NormalizeAngle(double angle);
double ProjectX(double angle, double length);
double ProjectY(double angle, double length);
// a if a >= b, otherwise b.
double MaxOf(double a, double b);

// True only when sqrt(squared) > reach is certain from the squares alone: the
// square exceeds reach squared by a margin far above the rounding of either
// side. False means "compare the square root", so a caller that skips the
// root only on true decides exactly as the root would.
inline bool SurelyBeyond(double squared, double reach) {
  return reach > 1e-100 && reach < 1e100 && squared > reach * reach * 1.000001;
}

}  // namespace vfoot
