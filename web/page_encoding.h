// The byte encodings a self-contained page needs for its inline data.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace vfoot::web {

// zlib stream (RFC 1950), what the browser's DecompressionStream("deflate")
// reads, at zlib's `level` (1 fastest to 9 smallest).
std::vector<unsigned char> Deflate(std::span<const unsigned char> bytes, int level = 9);

std::string Base64(std::span<const unsigned char> bytes);

}  // namespace vfoot::web
