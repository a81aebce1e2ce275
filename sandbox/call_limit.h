// The wall time one agent call, or the loading of a library, may take: one
// range for every program that takes it on its command line.
#pragma once

#include <cstdint>

namespace vfoot::sandbox {

inline constexpr int64_t DefaultCallLimitMilliseconds = 1000;
inline constexpr int64_t MaxCallLimitMilliseconds = int64_t{3600} * 1000;  // an hour

}  // namespace vfoot::sandbox
