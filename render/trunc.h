// Reals to integers for drawing: truncated toward zero, a value outside the
// 32-bit range (or not a number) giving INT32_MIN, as the physics truncates.
#pragma once

#include <cstdint>

#include "sim/geometry.h"

namespace vfoot::render {

inline int32_t Trunc(double value) { return TruncateToInt32(value); }

}  // namespace vfoot::render
