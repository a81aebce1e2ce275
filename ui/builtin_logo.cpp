/*
 * Paints the fallback logo in code, back to front: background, grass panel, field markings, ball
 * and two lines of text. Later shapes cover earlier ones, so the order of the steps matters.
 */
#include "ui/builtin_logo.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace vfoot::ui {

QImage BuiltinLogo() {
  QImage picture(BuiltinLogoWidth, BuiltinLogoHeight, QImage::Format_RGB32);
  // A new QImage holds uninitialised pixels, so all of it is filled first.
  picture.fill(QColor(240, 240, 240));
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);

  // Only the top-left 305 x 97 shows in the logo control; keep it all there.
  const QRectF panel(2, 2, 301, 93);
  QLinearGradient grass(panel.topLeft(), panel.bottomLeft());
  grass.setColorAt(0, QColor(58, 140, 62));
  grass.setColorAt(1, QColor(34, 100, 40));
  painter.setPen(QPen(QColor(20, 60, 24), 2));
  painter.setBrush(grass);
  // The 2-pixel pen reaches 1 beyond the panel on each side, covering 1 to 304 across and 1 to 96
  // down, still inside the visible area.
  painter.drawRoundedRect(panel, 10, 10);

  painter.setPen(QPen(Qt::white, 2));
  // Without this the circle would be filled with the grass gradient.
  painter.setBrush(Qt::NoBrush);
  painter.drawLine(QPointF(92, 8), QPointF(92, 89));
  painter.drawEllipse(QPointF(48, 48), 30, 30);

  painter.setPen(QPen(QColor(30, 30, 30), 1.5));
  painter.setBrush(Qt::white);
  painter.drawEllipse(QPointF(48, 48), 16, 16);
  painter.setBrush(QColor(30, 30, 30));
  painter.drawEllipse(QPointF(48, 48), 5, 5);

  QFont title(QStringLiteral("DejaVu Sans"));
  title.setPixelSize(46);
  title.setBold(true);
  painter.setFont(title);
  painter.setPen(Qt::white);
  painter.drawText(QRectF(100, 6, 200, 60), Qt::AlignCenter, QStringLiteral("vfoot"));

  QFont subtitle(QStringLiteral("DejaVu Sans"));
  subtitle.setPixelSize(13);
  painter.setFont(subtitle);
  painter.setPen(QColor(220, 240, 220));
  painter.drawText(QRectF(100, 62, 200, 24), Qt::AlignCenter, QStringLiteral("virtual football"));
  return picture;
}

}  // namespace vfoot::ui
