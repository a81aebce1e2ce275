/*
 * Writes a picture as an uncompressed 24-bit BMP. The whole file is built in memory, headers first
 * and then the pixel rows, with multi-byte numbers stored low byte first whatever the host's byte
 * order.
 */
#include "ui/art/bmp_writer.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace vfoot::art {

namespace {

// The cast keeps the low 8 bits, so 0x1234 is stored as 34 12.
void Put16(std::vector<unsigned char>& out, uint16_t v) {
  out.push_back(static_cast<unsigned char>(v));
  out.push_back(static_cast<unsigned char>(v >> 8));
}

void Put32(std::vector<unsigned char>& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

}  // namespace

bool WriteBmp24(const QImage& picture, const std::string& file) {
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
  const uint32_t width = static_cast<uint32_t>(rgb.width());
  const uint32_t height = static_cast<uint32_t>(rgb.height());
  // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and are stored in 16.
  const uint32_t rowBytes = (width * 3 + 3) / 4 * 4;
  const uint32_t pixelBytes = rowBytes * height;

  std::vector<unsigned char> out;
  out.reserve(54 + pixelBytes);
  out.push_back('B');
  out.push_back('M');
  // 54 is the 14-byte file header plus the 40-byte info header.
  Put32(out, 54 + pixelBytes);  // file size
  Put32(out, 0);                // reserved
  Put32(out, 54);               // offset of the pixels
  Put32(out, 40);               // info header size
  Put32(out, width);
  Put32(out, height);           // positive: bottom row first
  Put16(out, 1);                // planes
  Put16(out, 24);               // bits per pixel
  Put32(out, 0);                // no compression
  Put32(out, pixelBytes);
  Put32(out, 2835);             // 72 dpi
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  for (int y = rgb.height() - 1; y >= 0; --y) {
    const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (uint32_t x = 0; x < width; ++x) {
      // BMP stores blue, green, red, the reverse of the usual naming.
      out.push_back(static_cast<unsigned char>(qBlue(row[x])));
      out.push_back(static_cast<unsigned char>(qGreen(row[x])));
      out.push_back(static_cast<unsigned char>(qRed(row[x])));
    }
    for (uint32_t pad = width * 3; pad < rowBytes; ++pad) out.push_back(0);
  }
  std::ofstream stream(file, std::ios::binary);
  // If the file could not be opened, this writes nothing and the result is false.
  stream.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(stream);
}

}  // namespace vfoot::art
