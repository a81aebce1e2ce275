/*
 * Wraps Qt widgets and timers for the windows. An ImageView paints one image, which comes either
 * from SetPicture or from drawing on the Canvas() surface, and using one discards what the other
 * had put there. Changes through either route end in update(), which schedules the repaint.
 */
#include "ui/controls.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace vfoot::ui {

void Place(QWidget* control, int left, int top, int width, int height) {
  control->setGeometry(left, top, width, height);
}

void SetAutoSizeCaption(QLabel* label, const QString& caption) {
  label->setText(caption);
  label->adjustSize();
}

ImageView::ImageView(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);  // pointer moves without a pressed button count too
  // Qt no longer clears the background, so paintEvent has to fill the whole exposed area itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

ImageView::~ImageView() = default;

void ImageView::SetPicture(const render::Bitmap& bitmap) {
  // The surface was made for the old picture, so it goes first; references obtained from Canvas()
  // end here.
  canvas_.reset();
  picture_ = bitmap.Image();
  update();
}

render::Surface& ImageView::Canvas() {
  if (!canvas_) {
    // Starts white at the control's current size, dropping any picture set before; a later resize
    // does not enlarge it.
    picture_ = QImage(width(), height(), QImage::Format_RGB32);
    picture_.fill(Qt::white);
    canvas_ = std::make_unique<render::Surface>(picture_);
    canvas_->SetOnChanged([this] { update(); });
  }
  return *canvas_;
}

void ImageView::SetOnMouseMove(MouseMoveHandler handler) { onMouseMove_ = std::move(handler); }

void ImageView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), palette().window());
  painter.drawImage(0, 0, picture_);
}

void ImageView::mouseMoveEvent(QMouseEvent* event) {
  if (onMouseMove_) {
    const QPoint at = event->position().toPoint();
    onMouseMove_(event->modifiers(), event->buttons(), at.x(), at.y());
  }
  QWidget::mouseMoveEvent(event);
}

Timer::Timer(int intervalMs, bool enabled, std::function<void()> onTimer) {
  SetInterval(intervalMs);
  if (onTimer) QObject::connect(&timer_, &QTimer::timeout, std::move(onTimer));
  if (enabled) timer_.start();
}

void Timer::SetInterval(int intervalMs) {
  timer_.setInterval(intervalMs);
  // Coarse timers may be off by about 5 %, so short intervals ask for millisecond accuracy.
  timer_.setTimerType(intervalMs < 20 ? Qt::PreciseTimer : Qt::CoarseTimer);
}

void Timer::SetEnabled(bool enabled) {
  // Calling start() on a running QTimer would begin its interval anew and delay the next tick.
  if (enabled == timer_.isActive()) return;
  if (enabled) {
    timer_.start();
  } else {
    timer_.stop();
  }
}

}  // namespace vfoot::ui
