// The checksum of every record of a recording, as its format version has
// it: version 2 XXH3-64 of the record's type, length and payload bytes;
// version 1 FNV-1a's offset and prime applied per 8-byte little-endian word
// (a last partial word padded with zeros), then to the byte count.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vfoot::record {

uint64_t RecordChecksum(uint32_t version, const char* bytes, std::size_t size);

}  // namespace vfoot::record
