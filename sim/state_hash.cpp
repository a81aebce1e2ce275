#include "sim/state_hash.h"

#include <bit>
#include <cstring>
#include <type_traits>

#include "sim/state_fields.h"

namespace vfoot {

uint64_t HashBytes(uint64_t hash, const unsigned char* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= HashPrime;
  }
  return hash;
}

uint64_t StateHash(const MatchModel& model, const World& world) {
  uint64_t hash = HashStart;
  const StateLayoutExtras extras = ExtrasOf(model.Parameters);
  VisitStateFields(model.Parameters, world, extras, [&hash](const auto& field) {
    using T = std::remove_cvref_t<decltype(field)>;
    // The same bytes on every host: unsigned bits, least significant first.
    using Bits = std::conditional_t<sizeof(T) == 8, uint64_t,
                                    std::conditional_t<sizeof(T) == 4, uint32_t,
                                                       std::conditional_t<sizeof(T) == 2, uint16_t, uint8_t>>>;
    const Bits bits = std::bit_cast<Bits>(field);
    unsigned char bytes[sizeof(T)];
    for (std::size_t k = 0; k < sizeof(T); ++k) bytes[k] = static_cast<unsigned char>(bits >> (8 * k));
    hash = HashBytes(hash, bytes, sizeof(T));
  });
  return hash;
}

}  // namespace vfoot
