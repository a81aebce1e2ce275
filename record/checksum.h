// The checksum of every record of a recording.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vfoot::record {

// FNV-1a's offset and prime applied per 8-byte little-endian word (a last
// partial word padded with zeros), then to the byte count: one multiply per
// word, so checking a record costs little beside compressing it.
uint64_t RecordChecksum(const char* bytes, std::size_t size);

}  // namespace vfoot::record
