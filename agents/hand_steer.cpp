// Hand steering: turn toward a target point and drive at it while it lies
// ahead, brake while it is abeam or behind.
#include <cmath>
#include <cstdint>

#include "agents/agents.h"

namespace vfoot {
namespace {

// Hand steering works with the full double-precision pi, unlike the physics.
constexpr double FullPi = 3.141592653589793;
constexpr double FullTwoPi = 6.283185307179586;

// A number that is no 16-bit record index reads as no record at all.
int16_t RecordIndex(int32_t number) {
  return number >= INT16_MIN && number <= INT16_MAX ? static_cast<int16_t>(number) : int16_t{-1};
}

}  // namespace

void HandSteer(const WorldSnapshot& block, double tx, double ty, int32_t number, double& turn,
               double& accel) {
  const int16_t i = RecordIndex(number);
  const double x = SnapshotX(block, i);
  const double y = SnapshotY(block, i);
  const double h = SnapshotHeading(block, i);
  const double maxTurn = SnapshotMaxTurn(block);
  if (y == ty && x == tx) return;

  const double bearing = std::atan2(y - ty, x - tx) + FullPi;
  double ccw;
  double cw;
  if (bearing > h) {
    ccw = bearing - h;
    cw = h + FullTwoPi - bearing;
  } else {
    cw = h - bearing;
    ccw = bearing + FullTwoPi - h;
  }
  turn = ccw < cw ? ccw : -cw;
  if (turn > maxTurn) turn = maxTurn;
  if (turn < -maxTurn) turn = -maxTurn;

  const double ahead = std::cos(h) * (tx - x) + std::sin(h) * (ty - y);
  accel = ahead > 0 ? SnapshotMaxAccel(block) : -SnapshotMaxBrake(block);
}

}  // namespace vfoot
