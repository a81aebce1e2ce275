/*
 * Packs raw bytes for embedding in a text page: one function shrinks them with zlib, the other
 * spells bytes as ASCII, and neither keeps state.
 */
#include "web/page_encoding.h"

#include <zlib.h>

#include <stdexcept>

namespace vfoot::web {

std::vector<unsigned char> Deflate(std::span<const unsigned char> bytes, int level) {
  // compressBound gives the worst-case length, so the buffer cannot be too small; compress2 then
  // overwrites size with the length really written.
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::vector<unsigned char> out(size);
  if (compress2(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), level) != Z_OK) {
    throw std::runtime_error("zlib could not compress the page data");
  }
  out.resize(size);
  return out;
}

std::string Base64(std::span<const unsigned char> bytes) {
  static constexpr char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out += Digits[v >> 18];
    out += Digits[(v >> 12) & 63];
    out += Digits[(v >> 6) & 63];
    out += Digits[v & 63];
  }
  // One byte left over gives two digits and "==", two give three digits and "=": 0x4D alone
  // becomes 19, 16, hence "TQ==".
  if (i < bytes.size()) {
    const bool two = i + 1 < bytes.size();
    const uint32_t v = (uint32_t{bytes[i]} << 16) | (two ? uint32_t{bytes[i + 1]} << 8 : 0);
    out += Digits[v >> 18];
    out += Digits[(v >> 12) & 63];
    out += two ? Digits[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

}  // namespace vfoot::web
