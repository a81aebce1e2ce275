// Reals to integers for drawing: truncated toward zero; a value outside the
// 32-bit range (or not a number) gives INT32_MIN, as the processor's own
// truncating conversion does.
#pragma once

#include <cmath>
#include <cstdint>

namespace vfoot::ui {

inline int32_t Trunc(double value) {
  if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(value);
}

}  // namespace vfoot::ui
