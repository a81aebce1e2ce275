#include "sim/state_hash.h"

// The streaming state on the stack rather than allocated.
#define XXH_STATIC_LINKING_ONLY
#include <xxhash.h>

#include <cstring>

#include "sim/state_fields.h"

namespace vfoot {

uint64_t HashBytes(uint64_t hash, const unsigned char* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= HashPrime;
  }
  return hash;
}

uint64_t StrongHash(const void* bytes, std::size_t size) { return XXH3_64bits(bytes, size); }

uint64_t StateHash(const World& world) {
  // The fields gathered a body's worth at a time: one streaming update per
  // buffer, not per field.
  XXH3_state_t state;
  XXH3_INITSTATE(&state);
  XXH3_64bits_reset(&state);
  unsigned char buffer[512];
  std::size_t used = 0;
  StateFieldBytes(world, [&](const unsigned char* bytes, std::size_t size) {
    if (used + size > sizeof buffer) {
      XXH3_64bits_update(&state, buffer, used);
      used = 0;
    }
    std::memcpy(buffer + used, bytes, size);
    used += size;
  });
  XXH3_64bits_update(&state, buffer, used);
  return XXH3_64bits_digest(&state);
}

}  // namespace vfoot
