/*
 * Computes a record's checksum: version 2 and later go to StrongHash, version 1 is worked out here
 * word by word.
 */
#include "record/checksum.h"

#include <cstring>

#include "sim/state_hash.h"

namespace vfoot::record {

uint64_t RecordChecksum(uint32_t version, const char* bytes, std::size_t size) {
  if (version >= 2) return StrongHash(bytes, size);
  uint64_t h = HashStart;
  constexpr uint64_t Prime = HashPrime;
  std::size_t at = 0;
  for (; at + 8 <= size; at += 8) {
    uint64_t word;
    std::memcpy(&word, bytes + at, 8);
    h = (h ^ word) * Prime;
  }
  if (at < size) {
    uint64_t word = 0;
    std::memcpy(&word, bytes + at, size - at);
    h = (h ^ word) * Prime;
  }
  // Mixing in the size tells a tail of 3 bytes from the same 3 bytes followed by a zero.
  return (h ^ size) * Prime;
}

}  // namespace vfoot::record
