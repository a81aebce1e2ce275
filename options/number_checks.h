// Numbers on the command line: decimal only, with refusals that say what is
// wanted (CLI11 alone reads "010" as octal, takes "nan" as a number, and
// words its range errors with the limits of a double).
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <limits>

namespace vfoot::options {

// For ->transform(): a whole decimal number (optional sign, digits) from
// `low` to `high`; leading zeros are dropped, so "010" is ten. Refusals read
// "must be a whole number from 1 to 240" (or "... of 0 or more").
CLI::Validator WholeNumber(int64_t low, int64_t high = std::numeric_limits<int64_t>::max());

// For ->check(): a finite number above zero ("must be a number above 0").
CLI::Validator PositiveNumber();

}  // namespace vfoot::options
