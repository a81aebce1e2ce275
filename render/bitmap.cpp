/*
 * Loads a picture, keeps it as RGB32 and, for a transparent bitmap, derives a second copy with the
 * key colour cleared. Both ways in end in Assign, which alone rebuilds that copy, so later
 * painting through Image() does not reach it.
 */
#include "render/bitmap.h"

#include <QImageReader>
#include <QString>

#include "config/find_file.h"
#include "config/printable.h"
#include "render/framework_error.h"

namespace vfoot::render {

void Bitmap::LoadFromFile(const std::filesystem::path& file) {
  // The image reader would wait on a FIFO for a writer; refuse it unopened.
  if (const auto kind = IrregularFileKind(file)) {
    throw FrameworkError("Cannot load bitmap " + Printable(file.string()) + ": not a regular file but " + *kind);
  }
  const QString name = QString::fromStdString(file.string());
  QImageReader reader(name);
  QImage picture = reader.read();
  if (picture.isNull()) {
    throw FrameworkError("Cannot load bitmap " + Printable(file.string()) + ": " +
                         reader.errorString().toStdString());
  }
  // Reached only after every check has passed, so a failed load leaves the old picture untouched.
  Assign(picture);
}

void Bitmap::Assign(const QImage& picture) {
  image_ = picture.convertToFormat(QImage::Format_RGB32);
  if (transparent_) MakeKeyed();
}

QColor Bitmap::Pixel(int x, int y) const {
  if (!image_.valid(x, y)) return QColor(0, 0, 0);
  return QColor::fromRgb(image_.pixel(x, y));
}

void Bitmap::MakeKeyed() {
  keyed_ = image_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // A null picture has no bottom-left pixel to take the key from.
  if (keyed_.isNull()) return;
  const QRgb key = image_.pixel(0, image_.height() - 1) | 0xFF000000u;
  for (int y = 0; y < keyed_.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(keyed_.scanLine(y));
    for (int x = 0; x < keyed_.width(); ++x) {
      // Premultiplied colour must be zero where alpha is zero, so the whole pixel is cleared.
      if ((row[x] | 0xFF000000u) == key) row[x] = 0;
    }
  }
}

}  // namespace vfoot::render
