/*
 * Builds a seed from the wall clock in nanoseconds, the process ID and a random_device draw,
 * mixing after each addition so that small differences spread over the whole value.
 */
#include "options/time_seed.h"

#include <unistd.h>

#include <chrono>
#include <random>

namespace vfoot::options {
namespace {

// The finaliser of splitmix64: spreads every input bit over the result.
uint64_t Mix(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

}  // namespace

uint32_t TimeDerivedSeed() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  uint64_t z = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
  z = Mix(z ^ (static_cast<uint64_t>(::getpid()) << 32));
  std::random_device entropy;
  z = Mix(z ^ entropy());
  const auto seed = static_cast<uint32_t>(z ^ (z >> 32));
  // 0 is the value that asks for a clock seed, so it becomes 1.
  return seed != 0 ? seed : 1u;
}

}  // namespace vfoot::options
