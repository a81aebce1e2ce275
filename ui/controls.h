// The controls the windows are built from, as thin helpers over Qt widgets:
// placement, fonts, self-sizing captions, an image control with its drawing
// surface, and timers that keep their interval while disabled.
#pragma once

#include <QFont>
#include <QImage>
#include <QLabel>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <memory>

#include "render/bitmap.h"
#include "render/surface.h"

namespace vfoot::ui {

void Place(QWidget* control, int left, int top, int width, int height);

// A label that sizes itself to its caption.
void SetAutoSizeCaption(QLabel* label, const QString& caption);

// An image control: shows its picture unscaled from the top-left corner.
// Its drawing surface is a bitmap of the control's size at the moment the
// surface is first used.
class ImageView : public QWidget {
 public:
  using MouseMoveHandler = std::function<void(Qt::KeyboardModifiers, Qt::MouseButtons, int x, int y)>;

  explicit ImageView(QWidget* parent);
  ~ImageView() override;

  // Shows a copy of the bitmap's picture (no surface is made).
  void SetPicture(const render::Bitmap& bitmap);
  const QImage& Picture() const { return picture_; }
  render::Surface& Canvas();
  bool HasCanvas() const { return canvas_ != nullptr; }
  void SetOnMouseMove(MouseMoveHandler handler);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QImage picture_;
  std::unique_ptr<render::Surface> canvas_;
  MouseMoveHandler onMouseMove_;
};

// A timer: `onTimer` (may be empty) runs every `intervalMs` while enabled.
// Enabling an enabled timer changes nothing.
class Timer {
 public:
  Timer(int intervalMs, bool enabled, std::function<void()> onTimer);
  void SetEnabled(bool enabled);
  void SetInterval(int intervalMs);
  bool Enabled() const { return timer_.isActive(); }
  int Interval() const { return timer_.interval(); }

 private:
  QTimer timer_;
};

}  // namespace vfoot::ui
