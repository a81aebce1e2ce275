/*
 * Checks a BMP's headers and the extent of its pixel data without decoding it, and reads bitmap
 * files that must pass this check. BitmapProblem returns the first fault found as text, and
 * ReadBitmapFile turns it into a PageError naming the full path.
 */
#include "web/bitmap_file.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "config/find_file.h"
#include "config/regular_file.h"
#include "config/printable.h"
#include "web/match_page.h"

namespace vfoot::web {

namespace {

template <typename T>
T At(std::string_view bytes, std::size_t offset) {
  // Copied out because a field may lie at an unaligned offset; the caller has to make sure the
  // bytes are there.
  T value{};
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

}  // namespace

std::optional<std::string> BitmapProblem(std::string_view bytes) {
  constexpr std::size_t FileHeader = 14;
  // 26 bytes cover the file header and the smallest header, whose last field ends at offset 26.
  if (bytes.size() < FileHeader + 12 || bytes.substr(0, 2) != "BM") return "it is not a BMP picture";
  const auto pixels = At<uint32_t>(bytes, 10);
  const auto header = At<uint32_t>(bytes, 14);
  int64_t width = 0, height = 0;
  uint16_t planes = 0, depth = 0;
  uint32_t compression = 0;
  if (header == 12) {  // the oldest header: 16-bit sizes, never compressed
    width = At<uint16_t>(bytes, 18);
    height = At<uint16_t>(bytes, 20);
    planes = At<uint16_t>(bytes, 22);
    depth = At<uint16_t>(bytes, 24);
  } else if (header == 40 || header == 52 || header == 56 || header == 108 || header == 124) {
    // The fields below reach up to offset 34, so the declared header has to be present before they
    // are read.
    if (bytes.size() < FileHeader + header) return "its header is cut short";
    width = At<int32_t>(bytes, 18);
    height = At<int32_t>(bytes, 22);
    planes = At<uint16_t>(bytes, 26);
    depth = At<uint16_t>(bytes, 28);
    compression = At<uint32_t>(bytes, 30);
  } else {
    return "its header (" + std::to_string(header) + " bytes) is of no BMP kind a browser reads";
  }
  // A negative height is valid and means rows stored from the top down. The bounds also keep the
  // size computed below far within 64 bits.
  if (width < 1 || height == 0 || width > 1 << 15 || std::abs(height) > 1 << 15) {
    return "its size " + std::to_string(width) + " x " + std::to_string(height) + " is no picture's";
  }
  if (planes != 1) return "it has " + std::to_string(planes) + " planes, not 1";
  if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32) {
    return "its depth of " + std::to_string(depth) + " bits per pixel is no BMP depth";
  }
  // A compression is accepted only with the depths it is defined for.
  const bool rle = (compression == 1 && depth == 8) || (compression == 2 && depth == 4);
  const bool plain = compression == 0 || (compression == 3 && (depth == 16 || depth == 32));
  if (!rle && !plain) {
    return "its compression " + std::to_string(compression) + " does not go with " + std::to_string(depth) +
           " bits per pixel";
  }
  // Every row padded to 4 bytes but the last, which some writers leave short.
  const uint64_t row = (static_cast<uint64_t>(width) * depth + 31) / 32 * 4;
  // A picture 3 pixels wide at 24 bits has 9 bytes of data in a row, padded to 12; with 2 rows it
  // needs 12 + 9 = 21 bytes.
  const uint64_t last = (static_cast<uint64_t>(width) * depth + 7) / 8;
  // The length of run-length data does not follow from the picture's size, so just one byte is
  // asked for.
  const uint64_t needed = plain ? row * static_cast<uint64_t>(std::abs(height) - 1) + last : 1;
  // The offset is compared with the size before the subtraction, which is unsigned and would wrap
  // around for an offset past the end.
  if (pixels < FileHeader + header || pixels > bytes.size() || bytes.size() - pixels < needed) {
    return "its pixels are cut short";
  }
  return std::nullopt;
}

std::vector<unsigned char> ReadBitmapFile(const std::filesystem::path& file) {
  const std::filesystem::path full = FullPath(file);
  // Builds the exception without throwing it, so that each failure below names the file in the
  // same way.
  const auto refused = [&full](const std::string& why) {
    return PageError("cannot load the bitmap " + Printable(full.string()) + ": " + why);
  };
  RegularFile in(full);
  if (!in.IsOpen()) throw refused(in.Problem());
  std::string bytes;
  if (!in.ReadRest(bytes, MaxBitmapBytes)) throw refused(in.Problem());
  if (bytes.size() > MaxBitmapBytes) throw refused("larger than any bitmap of a match (" + std::to_string(MaxBitmapBytes >> 20) + " MiB)");
  if (const auto problem = BitmapProblem(bytes)) throw refused(*problem);
  return {bytes.begin(), bytes.end()};
}

}  // namespace vfoot::web
