#include "cli/hand_target.h"

#include "protocol/snapshot.h"

namespace vfoot::cli {

void AimHand(Match& match, int32_t number, double x, double y) {
  // The view's pixels run from the left wall rightwards and from the top
  // wall downwards; field y runs upwards from the bottom wall.
  match.Hand.HandNumber = number;
  match.Hand.MouseX = x + SnapshotHalfLength(match.Snapshot);
  match.Hand.MouseY = SnapshotWidth(match.Snapshot) - y;
}

}  // namespace vfoot::cli
