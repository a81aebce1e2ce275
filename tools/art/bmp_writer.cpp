#include "tools/art/bmp_writer.h"

#include <QString>

namespace vfoot::art {

bool WriteBmp24(const QImage& picture, const std::string& file) {
  // Qt writes an image without alpha as a plain 24-bit bitmap.
  QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
  rgb.setDotsPerMeterX(2835);  // 72 dpi, as the committed bitmaps say
  rgb.setDotsPerMeterY(2835);
  return rgb.save(QString::fromStdString(file), "BMP");
}

}  // namespace vfoot::art
