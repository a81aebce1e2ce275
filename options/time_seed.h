// A seed for "0 takes the clock" in a program that starts a fresh process
// for every match: milliseconds since the process started would be about 0
// every time, so the real time is mixed with the process identity instead.
#pragma once

#include <cstdint>

namespace vfoot::options {

// Nonzero, different from run to run.
uint32_t TimeDerivedSeed();

}  // namespace vfoot::options
