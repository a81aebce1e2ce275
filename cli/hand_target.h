// Hand steering from the command line: a target in field coordinates rather
// than a pointer position over the window's view.
#pragma once

#include <cstdint>

#include "match/match.h"

namespace vfoot::cli {

// Steers robot `number` toward field point (x, y) for the rest of the match:
// sets the pointer position that the hand steering converts back to (x, y).
void AimHand(Match& match, int32_t number, double x, double y);

}  // namespace vfoot::cli
