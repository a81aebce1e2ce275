// Hashes of a match state and of bytes. A state's hash is XXH3 (64 bits) of
// every field of it, doubles by their bits, so two states hash alike only
// when they are the same to the last bit, and changing any field, or
// swapping two, changes it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sim/records.h"

namespace vfoot {

// FNV-1a, 64 bits: the chained hash of the published snapshot block (the
// runner's "snapshot hash"), kept as it always was.
inline constexpr uint64_t HashStart = 14695981039346656037ull;
inline constexpr uint64_t HashPrime = 1099511628211ull;
uint64_t HashBytes(uint64_t hash, const unsigned char* bytes, std::size_t size);

// XXH3-64 of `size` bytes.
uint64_t StrongHash(const void* bytes, std::size_t size);

// XXH3-64 of the bytes of every field of `world` (StateFieldBytes): the same
// value as StrongHash over the state as a recording saves it. Allocates
// nothing.
uint64_t StateHash(const World& world);

}  // namespace vfoot
