// A picture loaded from a bitmap file. When transparent it draws with colour
// keying: every pixel of the colour of its own bottom-left pixel is left out.
// The keyed copy is made once, at load, so drawing it is a single blit.
#pragma once

#include <QColor>
#include <QImage>
#include <filesystem>

namespace vfoot::render {

class Bitmap {
 public:
  Bitmap() = default;
  explicit Bitmap(bool transparent) : transparent_(transparent) {}

  // Throws FrameworkError naming the file when it is missing or unreadable;
  // the bitmap is left as it was.
  void LoadFromFile(const std::filesystem::path& file);
  // Takes a picture made in code (a built-in picture).
  void Assign(const QImage& picture);

  bool Empty() const { return image_.isNull(); }
  int Width() const { return image_.width(); }
  int Height() const { return image_.height(); }
  bool Transparent() const { return transparent_; }
  // Black outside the picture.
  QColor Pixel(int x, int y) const;

  // The opaque picture; painting into it is how a bitmap gets drawn on.
  const QImage& Image() const { return image_; }
  QImage& Image() { return image_; }
  // The picture as it is drawn: keyed when transparent, else the picture.
  const QImage& Drawable() const { return transparent_ ? keyed_ : image_; }

 private:
  void MakeKeyed();

  bool transparent_ = false;
  QImage image_;  // Format_RGB32
  QImage keyed_;  // Format_ARGB32_Premultiplied, key colour at alpha 0
};

}  // namespace vfoot::render
