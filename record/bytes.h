// Little-endian bytes in and out of a buffer: the recording's encoding of
// every number, and a bounded reader that never reads past its end.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace vfoot::record {

static_assert(std::endian::native == std::endian::little, "the recording is written as the machine holds numbers");

template <typename T>
void Put(std::string& out, T value) {
  static_assert(std::is_arithmetic_v<T>);
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  out.append(bytes, sizeof(T));
}

inline void PutText(std::string& out, std::string_view text) {
  Put(out, static_cast<uint32_t>(text.size()));
  out.append(text);
}

// Reads from a span of bytes; any read past the end sets Failed and yields
// zeros, so that a caller checks once after a group of reads.
class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

  template <typename T>
  T Get() {
    static_assert(std::is_arithmetic_v<T>);
    T value{};
    if (!Take(sizeof(T))) return value;
    std::memcpy(&value, bytes_.data() + at_ - sizeof(T), sizeof(T));
    return value;
  }

  std::string_view Bytes(std::size_t size) {
    if (!Take(size)) return {};
    return bytes_.substr(at_ - size, size);
  }

  std::string Text() { return std::string(Bytes(Get<uint32_t>())); }

  bool Failed() const { return failed_; }
  std::size_t Left() const { return bytes_.size() - at_; }

 private:
  bool Take(std::size_t size) {
    if (failed_ || size > bytes_.size() - at_) {
      failed_ = true;
      return false;
    }
    at_ += size;
    return true;
  }

  std::string_view bytes_;
  std::size_t at_ = 0;
  bool failed_ = false;
};

}  // namespace vfoot::record
