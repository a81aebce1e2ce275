// Reading and writing fields of a snapshot block by byte offset, spelled out
// little-endian so the tests check the layout, not the host's byte order.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "protocol/snapshot.h"

namespace vfoot::testing {

inline constexpr std::size_t RecordAt(int32_t i) { return 90 + static_cast<std::size_t>(i) * 53; }

inline int16_t ReadInt16(const WorldSnapshot& block, std::size_t offset) {
  const unsigned char* p = block.Data() + offset;
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

inline double ReadDouble(const WorldSnapshot& block, std::size_t offset) {
  const unsigned char* p = block.Data() + offset;
  uint64_t bits = 0;
  for (int k = 7; k >= 0; --k) bits = (bits << 8) | p[k];
  return std::bit_cast<double>(bits);
}

inline void WriteInt16(WorldSnapshot& block, std::size_t offset, int16_t value) {
  const auto bits = static_cast<uint16_t>(value);
  block.Data()[offset] = static_cast<unsigned char>(bits & 0xFF);
  block.Data()[offset + 1] = static_cast<unsigned char>(bits >> 8);
}

inline void WriteDouble(WorldSnapshot& block, std::size_t offset, double value) {
  const auto bits = std::bit_cast<uint64_t>(value);
  for (int k = 0; k < 8; ++k) block.Data()[offset + k] = static_cast<unsigned char>(bits >> (8 * k));
}

}  // namespace vfoot::testing
