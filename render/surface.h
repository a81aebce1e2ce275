// A drawing surface over an image: pen, brush and font colour, lines,
// elliptic arcs, opaque text and bitmaps. It paints straight into the image
// for its whole lifetime, so a frame costs no painter set-up, and once set up
// it draws without allocating: text is copied from a strip of pre-rendered
// character cells (redrawn after a change of font or colours) instead of
// being laid out anew on every call.
#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QString>
#include <functional>
#include <string_view>

namespace vfoot::render {

class Bitmap;

class Surface {
 public:
  // `target` must outlive the surface and keep its size.
  explicit Surface(QImage& target);
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  ~Surface();

  int Width() const { return target_.width(); }
  int Height() const { return target_.height(); }

  void SetPen(int width, const QColor& color);
  int PenWidth() const { return pen_.width(); }
  QColor PenColor() const { return pen_.color(); }
  void SetBrushColor(const QColor& color);
  QColor BrushColor() const { return brush_.color(); }
  void SetFontColor(const QColor& color);
  QColor FontColor() const { return textPen_.color(); }
  void SetFont(const QFont& font);
  const QFont& Font() const { return font_; }

  void MoveTo(int x, int y);
  // A line from the pen position to (x, y), which becomes the pen position.
  void LineTo(int x, int y);
  // The part of the ellipse in the box (right and bottom edges excluded) that
  // runs counter-clockwise from the ray through (x1, y1) to the ray through
  // (x2, y2), both rays from the box's centre; equal rays give the whole
  // ellipse.
  void Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
  // Text with its top-left corner at (x, y) in the font colour on a rectangle
  // of the brush colour; each byte is one Latin-1 character.
  void TextOut(int x, int y, std::string_view bytes);
  // The bitmap unscaled with its top-left corner at (x, y); a transparent
  // bitmap leaves out its key colour.
  void Draw(int x, int y, const Bitmap& bitmap);

  // Brackets a redraw; the last Unlock reports that the picture changed.
  void Lock() { ++locks_; }
  void Unlock();
  bool Locked() const { return locks_ > 0; }
  void SetOnChanged(std::function<void()> onChanged) { onChanged_ = std::move(onChanged); }

 private:
  QImage& target_;
  QPainter painter_;
  QPen pen_;
  QPen textPen_;
  QBrush brush_;
  QFont font_;
  QFontMetrics metrics_;

  // The 256 Latin-1 characters in the font colour on the brush colour, side
  // by side; cell c starts at cellLeft_[c] and is cellLeft_[c + 1] - cellLeft_[c] wide.
  void RenderCells();
  QImage cells_;
  int cellLeft_[257] = {};
  bool cellsStale_ = true;
  int penX_ = 0;
  int penY_ = 0;
  int locks_ = 0;
  std::function<void()> onChanged_;
};

}  // namespace vfoot::render
