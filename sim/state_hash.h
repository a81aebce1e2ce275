// A hash of a whole match state: every field, doubles by their bits, so two
// states hash alike only when they are the same to the last bit.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sim/model.h"
#include "sim/records.h"

namespace vfoot {

// FNV-1a, 64 bits: the hash every part of vfoot uses for states and blocks.
inline constexpr uint64_t HashStart = 14695981039346656037ull;
inline constexpr uint64_t HashPrime = 1099511628211ull;
uint64_t HashBytes(uint64_t hash, const unsigned char* bytes, std::size_t size);

// Every field of the full-state layout of `world` under `model` (the
// parameters, the bodies, the match state, the random state, the tick
// count), each as its little-endian bytes, in VisitStateFields order.
uint64_t StateHash(const MatchModel& model, const World& world);

}  // namespace vfoot
