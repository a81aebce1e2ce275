// A recording taken apart into its records and put back together, for tests
// that change what it holds: a command forged with its record's checksum
// made to fit (only the re-simulation can tell), or a byte changed under a
// checksum left as it was (only the checksum can).
#pragma once

#include <zstd.h>

#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "record/bytes.h"
#include "record/checksum.h"
#include "record/expand.h"
#include "record/format.h"

namespace vfoot::testing {

struct RecordSpan {
  record::RecordType Type;
  std::size_t At;      // of the record in the expanded bytes
  uint32_t Length;     // of its payload, which starts at At + 5
};

// The records of `expanded`, in order.
inline std::vector<RecordSpan> Records(const std::string& expanded) {
  std::vector<RecordSpan> records;
  for (std::size_t at = 0; at + record::RecordFrameBytes <= expanded.size();) {
    uint32_t length = 0;
    std::memcpy(&length, expanded.data() + at + 1, 4);
    records.push_back({static_cast<record::RecordType>(expanded[at]), at, length});
    at += record::RecordFrameBytes + length;
  }
  return records;
}

// `file` (a whole recording of this program's version) with its expanded
// records changed by `change` (given the bytes and their records), and
// compressed again whole: a file no reader can tell from one written so,
// but for what `change` did.
inline std::string Rewritten(const std::string& file,
                             const std::function<void(std::string&, const std::vector<RecordSpan>&)>& change) {
  std::string_view rest = std::string_view(file).substr(record::FileHeaderBytes);
  record::Expanded expanded = record::Expand([&rest](char* into, std::size_t size) {
    const std::size_t n = std::min(size, rest.size());
    std::memcpy(into, rest.data(), n);
    rest.remove_prefix(n);
    return n;
  });
  change(expanded.Bytes, Records(expanded.Bytes));
  std::string compressed(ZSTD_compressBound(expanded.Bytes.size()), '\0');
  ZSTD_CCtx* zstd = ZSTD_createCCtx();
  ZSTD_CCtx_setParameter(zstd, ZSTD_c_checksumFlag, 1);
  const std::size_t size = ZSTD_compress2(zstd, compressed.data(), compressed.size(), expanded.Bytes.data(),
                                          expanded.Bytes.size());
  ZSTD_freeCCtx(zstd);
  compressed.resize(size);
  return file.substr(0, record::FileHeaderBytes) + compressed;
}

// Seals the record `r` of `bytes` again: its checksum made to fit what it holds.
inline void Reseal(std::string& bytes, const RecordSpan& r) {
  const uint64_t sum = record::RecordChecksum(record::FormatVersion, bytes.data() + r.At, 5 + r.Length);
  std::memcpy(bytes.data() + r.At + 5 + r.Length, &sum, 8);
}

// Where the turn command of robot `robot` at tick `tick` lies in `bytes`,
// or npos (batch payload: first tick, ticks, robots, then the turns).
inline std::size_t TurnAt(const std::string& bytes, const std::vector<RecordSpan>& records, int64_t tick, int robot,
                          const RecordSpan** in = nullptr) {
  for (const RecordSpan& r : records) {
    if (r.Type != record::RecordType::Ticks) continue;
    record::ByteReader head(std::string_view(bytes).substr(r.At + 5, 16));
    const auto first = head.Get<int64_t>();
    const auto ticks = head.Get<uint32_t>();
    const auto robots = head.Get<uint32_t>();
    if (tick < first || tick >= first + ticks) continue;
    if (in) *in = &r;
    return r.At + 5 + 16 + (static_cast<std::size_t>(tick - first) * robots + static_cast<std::size_t>(robot - 1)) * 8;
  }
  return std::string::npos;
}

}  // namespace vfoot::testing
