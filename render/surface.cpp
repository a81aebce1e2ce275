/*
 * Keeps one painter open on the target image from construction to destruction. Setters store their
 * value, and those for pen and font also pass it to the painter. A change of font, brush or font
 * colour only marks the character strip stale; the next TextOut rebuilds it before copying cells.
 * With a null image the painter never starts and nothing is painted, though the pen position still
 * moves.
 */
#include "render/surface.h"

#include <cmath>
#include <numbers>

#include "render/bitmap.h"

namespace vfoot::render {

namespace {

QPen SolidPen(int width, const QColor& color) {
  QPen pen(color);
  pen.setWidth(width);
  // Wide lines end round, as a geometric pen does.
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

// Direction of (x, y) seen from (cx, cy), in degrees counter-clockwise on the
// screen (y grows downwards).
double ScreenAngle(double cx, double cy, int x, int y) {
  // cy - y flips the downward axis: a point straight above the centre gives 90, not -90.
  return std::atan2(cy - y, x - cx) * 180.0 / std::numbers::pi;
}

}  // namespace

Surface::Surface(QImage& target)
    : target_(target),
      pen_(SolidPen(1, Qt::black)),
      textPen_(QColor(Qt::black)),
      brush_(Qt::white),
      metrics_(font_) {
  if (!target_.isNull()) {
    painter_.begin(&target_);
    painter_.setPen(pen_);
    painter_.setFont(font_);
  }
}

Surface::~Surface() {
  if (painter_.isActive()) painter_.end();
}

void Surface::SetPen(int width, const QColor& color) {
  pen_ = SolidPen(width, color);
  if (painter_.isActive()) painter_.setPen(pen_);
}

void Surface::SetBrushColor(const QColor& color) {
  brush_ = QBrush(color);
  cellsStale_ = true;
}

void Surface::SetFontColor(const QColor& color) {
  textPen_ = QPen(color);
  cellsStale_ = true;
}

void Surface::SetFont(const QFont& font) {
  font_ = font;
  metrics_ = QFontMetrics(font_);
  if (painter_.isActive()) painter_.setFont(font_);
  cellsStale_ = true;
}

void Surface::RenderCells() {
  // Running sum of advances: widths 5 and 7 put the cells at 0 and 5 and the next at 12. The last
  // entry is the strip's whole width.
  cellLeft_[0] = 0;
  for (int c = 0; c < 256; ++c) {
    cellLeft_[c + 1] = cellLeft_[c] + metrics_.horizontalAdvance(QChar(static_cast<char16_t>(c)));
  }
  // At least one pixel wide, since an image of zero width is null and cannot be painted on.
  cells_ = QImage(cellLeft_[256] > 0 ? cellLeft_[256] : 1, metrics_.height(), QImage::Format_RGB32);
  cells_.fill(brush_.color());
  QPainter cellPainter(&cells_);
  cellPainter.setFont(font_);
  cellPainter.setPen(textPen_);
  for (int c = 0; c < 256; ++c) {
    if (cellLeft_[c + 1] == cellLeft_[c]) continue;
    // Each character clipped to its own cell, as it shows when drawn alone.
    cellPainter.setClipRect(cellLeft_[c], 0, cellLeft_[c + 1] - cellLeft_[c], cells_.height());
    cellPainter.drawText(cellLeft_[c], metrics_.ascent(), QString(QChar(static_cast<char16_t>(c))));
  }
  cellsStale_ = false;
}

void Surface::MoveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
}

void Surface::LineTo(int x, int y) {
  if (painter_.isActive()) painter_.drawLine(penX_, penY_, x, y);
  MoveTo(x, y);
}

void Surface::Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
  if (!painter_.isActive()) return;
  const double cx = (left + right) / 2.0;
  const double cy = (top + bottom) / 2.0;
  const double start = ScreenAngle(cx, cy, x1, y1);
  double span = ScreenAngle(cx, cy, x2, y2) - start;
  // From 90 to -90 the difference is -180, which becomes 180; equal rays give 0, which becomes the
  // full 360.
  if (span <= 0) span += 360.0;
  const QRectF box(left, top, right - left - 1, bottom - top - 1);
  // Qt counts arc angles in sixteenths of a degree, so 90 is passed as 1440.
  painter_.drawArc(box, static_cast<int>(std::lround(start * 16)),
                   static_cast<int>(std::lround(span * 16)));
}

void Surface::TextOut(int x, int y, std::string_view bytes) {
  if (!painter_.isActive()) return;
  if (cellsStale_) RenderCells();
  for (const char byte : bytes) {
    // Through unsigned char, because where char is signed a byte such as 0xE9 would give a
    // negative index.
    const int c = static_cast<unsigned char>(byte);
    const int width = cellLeft_[c + 1] - cellLeft_[c];
    painter_.drawImage(QRect(x, y, width, cells_.height()), cells_, QRect(cellLeft_[c], 0, width, cells_.height()));
    x += width;
  }
}

void Surface::Draw(int x, int y, const Bitmap& bitmap) {
  if (painter_.isActive()) painter_.drawImage(x, y, bitmap.Drawable());
}

void Surface::Unlock() {
  // After two Locks the first Unlock is silent and the second reports; an Unlock without a Lock
  // does nothing.
  if (locks_ > 0 && --locks_ == 0 && onChanged_) onChanged_();
}

}  // namespace vfoot::render
