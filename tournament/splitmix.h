// SplitMix64: a tiny generator whose draws are the same on every platform,
// for seeds and resampling that must be reproducible from the master seed.
#pragma once

#include <cstdint>

namespace vfoot::tournament {

inline uint64_t SplitMix64(uint64_t& state) {
  uint64_t z = (state += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

}  // namespace vfoot::tournament
