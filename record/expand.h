// The compressed part of a recording expanded, keeping everything that
// decodes before any damage: a file damaged in its middle, or in the zstd
// checksum at its end, still gives every record written before it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace vfoot::record {

// A bound on what one file may expand to, so that a hostile file cannot
// exhaust memory (a default match expands to about 12 MB); the compressed
// bytes read are held to the same bound.
inline constexpr std::size_t MaxExpandedBytes = std::size_t{1} << 29;

// Fills up to `size` bytes at `into` with the next compressed bytes and
// returns how many; 0 at the end. May throw RecordError.
using CompressedSource = std::function<std::size_t(char* into, std::size_t size)>;

// Why a file whose compressed data ends before its end record stops.
inline constexpr const char* FileEndsEarly = "the file ends early (the writer stopped before closing it)";

struct Expanded {
  std::string Bytes;
  std::string Problem;  // why the stream stops early; empty when it ended properly
};

Expanded Expand(const CompressedSource& source);

}  // namespace vfoot::record
