// A world together with its start formation, for tests, fuzzers and
// benchmarks that build bodies by hand rather than loading a match folder.
#pragma once

#include <cstdint>

#include "sim/records.h"

namespace vfoot::testing {

struct ModelWorld : World {
  explicit ModelWorld(int32_t count) : World(count), Face(count) {}
  vfoot::Face Face;
};

}  // namespace vfoot::testing
