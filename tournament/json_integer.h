// Integers read from JSON written outside this process: a float, or a value
// outside the field's range, is refused rather than converted (a double
// beyond the range of the integer type has no defined conversion).
#pragma once

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace vfoot::tournament {

struct BadInteger : std::runtime_error {
  using std::runtime_error::runtime_error;
};

template <typename T, typename Json>
T Integer(const Json& value) {
  using Limits = std::numeric_limits<T>;
  if (value.is_number_unsigned()) {
    const auto u = value.template get<uint64_t>();
    if (u <= static_cast<uint64_t>(Limits::max())) return static_cast<T>(u);
  } else if (value.is_number_integer()) {
    const auto i = value.template get<int64_t>();
    const bool fits = i >= 0 ? static_cast<uint64_t>(i) <= static_cast<uint64_t>(Limits::max())
                             : Limits::is_signed && i >= static_cast<int64_t>(Limits::min());
    if (fits) return static_cast<T>(i);
  }
  throw BadInteger("not an integer in range: " + value.dump());
}

}  // namespace vfoot::tournament
