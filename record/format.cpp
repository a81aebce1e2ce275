#include "record/format.h"

#include <cstring>

#include "record/bytes.h"
#include "record/checksum.h"
#include "record/world_bytes.h"

namespace vfoot::record {

void AppendUnsealed(std::string& out, RecordType type, std::string_view payload) {
  Put(out, static_cast<uint8_t>(type));
  Put(out, static_cast<uint32_t>(payload.size()));
  out.append(payload);
  Put(out, uint64_t{0});
}

void SealRecords(char* records, std::size_t size, uint32_t version) {
  std::size_t at = 0;
  while (size - at >= RecordFrameBytes) {
    char* record = records + at;
    uint32_t length = 0;
    std::memcpy(&length, record + 1, 4);
    char* payload = record + 5;
    // A keyframe's hash is that of its field bytes: all but the leading
    // body count and the hash itself.
    if (static_cast<RecordType>(record[0]) == RecordType::Keyframe && length >= 12) {
      const uint64_t hash = KeyframeHash(version, std::string_view(payload + 4, length - 12));
      std::memcpy(payload + length - 8, &hash, 8);
    }
    const uint64_t sum = RecordChecksum(version, record, 5 + length);
    std::memcpy(payload + length, &sum, 8);
    at += RecordFrameBytes + length;
  }
}

}  // namespace vfoot::record
