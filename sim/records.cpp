/*
 * Sizes the start formation and the world's bodies by the match's count and steps the random
 * generator, whose arithmetic wraps modulo 2^32.
 */
#include "sim/records.h"

namespace vfoot {

Face::Face(int32_t count)
    : Side(count), Mass(count), Radius(count), Tag(count),
      StartX(count), StartY(count), StartVx(count), StartVy(count) {}

// A negative count gives no bodies instead of a huge unsigned size.
World::World(int32_t count) : Bodies(static_cast<std::size_t>(count > 0 ? count : 0)) {}

void RandomSeed(MatchRandom& random, uint32_t seed) {
  random.State = seed;
  RandomNext(random);
}

int32_t RandomNext(MatchRandom& random) {
  random.State = random.State * 22695477u + 1u;
  return static_cast<int32_t>((random.State >> 16) & 0x7FFFu);
}

}  // namespace vfoot
